// What the shell needs of the table window.
#pragma once

#include "platform/kernel/wintypes.h"

// Fill (low word TRUE) or clear the sample rows of a table window (high
// word; 0 for every table window).
void TblClearWindow(DWORD fillAndWindow);
