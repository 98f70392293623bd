// Least form of the arrays that run start needs until they are built:
// no array can be made, so an application that declares one does not
// start (box 2108), and strArgArray stays unfilled.
#pragma once

#include "model/string_handles.h"
#include "platform/kernel/wintypes.h"

WORD ArrCreate(WORD elementSize, LONG lower, LONG upper, BYTE type, DWORD extra);
void ArrFreeAll();
void RunSetGlobalStringElement(BOOL create, HSTRING handle, LONG index, WORD offset);
