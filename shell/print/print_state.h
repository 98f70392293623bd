// What the print and its callbacks share inside the folder.
#pragma once

#include "platform/user/user.h"

constexpr int kPrintObjectNameBytes = 40;

// Reads an object's record (156 bytes into record when given) with its
// name (40 bytes); FALSE when the engine refused it.
BOOL OedPrintReadObject(HWND engine, WORD object, char* name, BYTE* record);
// Frees the block the last field was delivered in.
void OedPrintReleaseField();
