// The list of modeless dialogs that the main loop offers each message: a
// local block of window handles ending with a zero word, grown in steps of
// 50 bytes.
#pragma once

#include "platform/kernel/wintypes.h"

#include <vector>

extern HLOCAL MaiModelessList;
extern WORD MaiModelessCapacity;  // bytes

// The start-up's block: 50 bytes, zero-filled. FALSE when it cannot be had.
BOOL MaiAllocModelessList();
void MaiFreeModelessList();

// Enters a dialog once; when the list cannot grow, shows error 2104 and
// ends the program.
void MaiRegisterModelessDialog(HWND dialog);
// Removes the dialog; an absent one leaves the list as it is.
void MaiUnregisterModelessDialog(HWND dialog);

// The dialogs in the list, in order.
std::vector<HWND> MaiModelessDialogs();
