// External function declarations: each function's export ordinal, found
// in its library's export names when none is written, and the slot layout
// of its structure parameters.
#pragma once

#include <string>

#include "model/item.h"

// The whole phase; FALSE after the error at its item (nothing shown for a
// cancel in the status box).
BOOL CmpCompileExternals();
// A library's file time against the one the last compile saw.
BOOL CmpCheckLibraryTime(HITEM library);
// The slot layout of a function's parameters: counts (fill FALSE) or fills
// 2 bytes a slot; FALSE after 3543 or 3303 at the member.
BOOL CmpStructLayout(HITEM function, BOOL fill, BYTE* buffer, int* slots, BOOL* hasStructures);
// The folder of the application's file (libraries named without a folder
// are sought there first).
std::string CmpApplicationFolder();
