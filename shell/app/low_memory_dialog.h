// The low-memory dialog (dialog 21) that the memory services run when an
// allocation fails: Retry, or the way out (halt the application, or exit).
#pragma once

#include "platform/kernel/wintypes.h"

// Runs dialog 21 with the program's other windows disabled; its answer (1
// Retry, 2 the way out), or -1 when it cannot be shown. The start-up gives
// it to the memory services.
int MaiRunLowMemoryDialog();
BOOL LOCKSEGMENTDLGFN(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
