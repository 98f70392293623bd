// Queries over the class structure: message tables of classes, the search
// of a class and its bases, and the message actions of class children.
#pragma once

#include "model/derivation_guard.h"
#include "model/item.h"

// A class message table (data kind CLASS_MSGS): a word count, then count
// entries {word message, word offset, dword action, byte flags}.
constexpr int kClsMsgEntryBytes = 9;
constexpr WORD kClsMsgCacheBytes = 250;

// The first entry of the table for the message; offset and flags may be
// null. FALSE when the table has none (or is shorter than it claims: only
// whole entries inside length are read).
BOOL ClsMsgTableFind(const BYTE* table, WORD length, WORD message, DWORD* action, WORD* offset, WORD* flags);
// The class action of an item: a class reference looks at its class.
BOOL ClsLookupMessageAction(HITEM item, WORD message, DWORD* action, WORD* offset, WORD* flags);
// The same for a window, through a one-window copy of its table.
BOOL ClsLookupMessageCached(HWND window, WORD message, DWORD* action, WORD* offset, WORD* flags);
// Empties the message cache (a window that a test or the engine reuses).
void ClsFlushMessageCache();

// Searches an item's class and its bases for a class that passes test.
// A class reference's class is tested first; any other item is taken as a
// class definition whose own test is skipped. Without report the first
// success answers TRUE; with report every base is searched, and a second
// base that also leads to a match is reported (class, first base, second
// base, data) and answers FALSE. A derivation cycle is not followed.
typedef BOOL (*ClsClassTest)(HITEM cls, LPVOID data);
typedef void (*ClsDuplicateReport)(HITEM cls, HITEM firstBase, HITEM secondBase, LPVOID data);
BOOL ClsFindInBases(HITEM item, ClsClassTest test, LPVOID data, ClsDuplicateReport report, BOOL byName);

// Instance-variable walks. The callback gets the caller's value, the
// 16-bit instance-data offset and the variable item; FALSE stops the walk,
// which then answers FALSE. Counting walks call no callback.
typedef BOOL (*ClsInstVarFn)(LPARAM value, WORD offset, HITEM variable);
struct ClsInstVarWalk {
  ClsInstVarFn callback;
  LPARAM value;
  WORD offset;
  BOOL counting;
  ClsDerivationPath path;
};
BOOL ClsForEachInstVarOfClass(HITEM cls, ClsInstVarWalk* walk);
BOOL ClsForEachInstVarInBase(HITEM object, ClsInstVarWalk* walk);
// The walks of an object (its class at its base, then the class-derived
// objects of its contents and tool bar) and of a class, with any callback.
BOOL ClsForEachInstVarWith(HITEM object, ClsInstVarFn fn, LPARAM value);
BOOL ClsForEachInstVarOfClassWith(HITEM cls, ClsInstVarFn fn, LPARAM value, WORD offset);
// The walk of the class an object is made from, at the object's own
// offset plus offset.
BOOL ClsForEachInstVarOfObjectsClassWith(HITEM object, ClsInstVarFn fn, LPARAM value, WORD offset);
BOOL ClsCountInstVars(WORD offset, HITEM cls);

// The On item that handles a message for a class child item: the On
// actions of the class child it stands for and of each one further down
// its chain, then the message table of the class that the last one is an
// instance of. found: 1 for an On item, else the table entry's flag bit;
// offset: the instance-data offset of the handling class. 0 when none.
HITEM ClsFindMessageAction(HITEM item, WORD message, WORD* found, WORD* offset);
