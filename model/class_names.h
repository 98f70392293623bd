// Class names: the names of class definitions and of the classes that
// objects name, the bases that a class lists, and the class-name table
// that finds a class by name through 73 hash buckets.
#pragma once

#include <string>

#include "model/item.h"

constexpr int kClsNameBuckets = 73;

// The own value text of an item (empty when it has none).
std::string ClsOwnText(HITEM item);
// The name of a class definition; empty for any other item.
std::string ClsDefName(HITEM item);
// The text of an object's ClassName property (its field, else its
// ClassName child); empty when it has none.
std::string ClsClassNameOf(HITEM item);

// Application / Global Declarations / Class Definitions, 0 when missing.
HITEM ClsClassDefinesSection();
// The class definition named by an object's ClassName: with byName the
// class of that name, else the HITEM record kept with the property.
HITEM ClsClassOf(HITEM item, BOOL byName);
// The class that a DerivedFrom entry names (by its text, or its HITEM
// record); 0 when none.
HITEM ClsBaseOf(HITEM ref, BOOL byName);
// The first real child of the class's DerivedFrom section, 0 when none;
// the next base entry is ItemNextRealSibling.
HITEM ClsFirstBaseRef(HITEM classDef);
// The base that a DerivedFrom entry of classDef names when it is an
// existing class of classDef's own type; 0 for an entry that names none.
HITEM ClsBaseOfType(HITEM classDef, HITEM ref);

// The bucket of a name: the low word of the CRC-32 register after its
// bytes, modulo 73.
WORD ClsNameBucket(LPCSTR name);
// Builds the table or adds a reference; TRUE when a table exists.
BOOL ClsBuildNameTable();
// Drops one reference; at 0 the table is freed. Answers the count left.
int ClsReleaseNameTable();
BOOL ClsNameTableExists();
// The first class definition (in outline order) named exactly name; 0.
HITEM ClsFindClassByName(LPCSTR name);
