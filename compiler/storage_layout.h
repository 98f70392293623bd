// Storage layout: every variable's offset in its area and element size,
// written onto the items, and the stored variable list of class and
// static variables.
#pragma once

#include "model/item.h"

BOOL CmpLayoutVariables();
BOOL CmpLayoutList(HITEM list, WORD* offset, BOOL windowParameters);
BOOL CmpLayoutVariable(HITEM item, WORD* offset, BOOL windowParameters);
BOOL CmpLayoutGlobalList(HITEM list);
BOOL CmpLayoutFunctions(HITEM list);
BOOL CmpLayoutWindow(HITEM window);
// The objects a class defines that are made from a class of their own get
// that class's data after the class's instance variables (their VAROFFSET
// and their ClassName's, relative to the class's data); FALSE after a
// circular definition or an overflow.
BOOL CmpLayoutClassObjects(HITEM cls, WORD* size);
// The variable's array bounds record; TRUE when it has one.
BOOL CmpGetItemValueAttr(HITEM item, LONG* lower = nullptr, LONG* upper = nullptr);
// Variable item types.
BOOL CmpIsVariableType(WORD type);
// Stores a 16-bit record.
BOOL CmpStoreWord(HITEM item, BYTE kind, WORD value);

// The control ids of every window child ("Compiling fields...").
BOOL CmpAssignAllControlIds();
BOOL CmpAssignControlIds(HITEM container, BOOL mdi);

// The global area's size as laid out; the symbol table adds the system
// variables behind the globals and stores the grown size.
WORD CmpGlobalAreaSize();
void CmpSetGlobalAreaSize(WORD size);
