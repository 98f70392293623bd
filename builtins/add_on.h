// The add-on library whose procedures take the place of the compiler and
// the evaluator for the bind and INTO names of SQL statements while it is
// active (the data access layer calls them).
#pragma once

#include "platform/kernel/module.h"

struct LibAddOnRecord {
  HINSTANCE library = 0;
  BOOL active = FALSE;
  // Procedure slots 1..4 in field order: compile, evaluate, free (the slot
  // through which what a name holds is let go), assign.
  FARPROC procs[4] = {};
};

// Slot 1: compiles a name (into 1 for an INTO name, 0 for a bind name);
// answers its code (0: not a name of the add-on) and its language data type
// (a DT_ constant), long flag and size.
typedef DWORD (*LibAddOnCompileProc)(LPCSTR name, WORD into, WORD* dataType, WORD* longFlag, WORD* size);
// Slot 2: where the value of a compiled name is: 13 bytes of a Number or
// Date/Time, the 4-byte handle of a String.
typedef const void* (*LibAddOnEvaluateProc)(DWORD code);
// Slot 3: the statement that compiled the name is released.
typedef void (*LibAddOnFreeProc)(DWORD code);
// Slot 4: a fetched value for the name, in the evaluate forms; a String's
// handle comes with one reference, which the add-on then holds.
typedef void (*LibAddOnAssignProc)(DWORD code, const void* slot);
constexpr int kAddOnCompile = 0, kAddOnEvaluate = 1, kAddOnFree = 2, kAddOnAssign = 3;
const LibAddOnRecord& LibAddOn();

// On: loads the library quietly and finds the four names (into slots 4,
// 2, 1 and 3); off: frees it. 0 when the state asked for is in force.
BOOL LibAddOnLoad(BOOL on, LPCSTR library, LPCSTR name1, LPCSTR name2, LPCSTR name3, LPCSTR name4);
// The run ends: the library goes.
void LibAddOnReset();
