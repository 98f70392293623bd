// The global variables of a run: one zero-filled block for the whole run
// that every global, class and static variable lives in, and the
// initialisation of variable storage by value kind.
#pragma once

#include <vector>

#include "model/item.h"

// What initialises one variable; the stored variable list packs these
// records back to back (10 bytes, 18 with bounds).
struct VarInitRecord {
  WORD offset = 0;
  BYTE kind = 0;         // 1 Number, 2 String, 3 handle, 4 Date/Time, 7 object
  WORD elementSize = 0;  // arrays only
  BYTE array = 0;
  HITEM classItem = 0;   // the class of a kind-7 variable (never read from a file)
  LONG lower = 0, upper = 0;
};
constexpr int kVarInitBytes = 10;
constexpr int kVarInitBoundsBytes = 8;
constexpr DWORD kDynamicUpperBound = 0x80000000;

// What the run reads of the application file, installed by the shell
// (the file forms lie above the engine); with nothing installed there is
// no stored variable list and no stored window list.
struct RunFileServices {
  LPVOID (*blobGetData)(WORD outline, WORD blob, DWORD* size) = nullptr;  // a copy
  void (*blobFreeCopy)(LPVOID copy) = nullptr;
  DWORD (*nextImageItem)(HFILE file, LONG* position) = nullptr;  // 0 at the end
};
void RunSetFileServices(const RunFileServices& services);
const RunFileServices& RunFiles();

// The globals block: handle, its far address (RunRegs.globals) and size.
extern HGLOBAL RunGlobalsHandle;
extern WORD RunGlobalsSize;

BOOL RunCreateGlobals();
void RunFreeGlobals();
// Initialise one variable at block + its offset + extra; FALSE when its
// storage would lie outside the block or an array cannot be made.
BOOL RunInitVariable(FARADDR block, WORD extra, HITEM variable);
BOOL RunInitVarStorage(FARADDR block, const VarInitRecord& record, WORD extra);
// The record of a variable item, as the compiler stored its layout.
BOOL RunVarInitOfItem(HITEM variable, VarInitRecord* out);
// Reads the stored list (count word, then records); FALSE for a list
// whose count or records do not fit its bytes.
BOOL RunParseStoredVariables(const BYTE* data, DWORD size, std::vector<VarInitRecord>* out);
// Builds the stored list during a compile: appends the variable's record,
// its offset moved by extra, to the compiler's constant area; an object's
// instance variables go in its place.
BOOL RunAddStoredVariable(HITEM variable, WORD extra);

// Looks up the system variables and keeps their places; boxes 3513 and
// 3514 for a missing one or one of the wrong type.
BOOL RunBindSystemVars();
BOOL RunSystemVarsBound();
// The place of a bound system variable (0 hWndForm .. 4 lParam).
WORD RunSystemVarOffset(int which);
