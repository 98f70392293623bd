// Modal dialogs with the program's other windows disabled while they run.
#pragma once

#include "platform/user/dialogs.h"

// Runs the dialog of the program's resources modally; its answer, or 0
// when it could not be made (error 2109 shown).
int MaiRunModalDialog(LPCSTR dialogTemplate, HWND owner, DLGPROC proc);

// Mode 0 disables the program's enabled top-level windows (at most 50,
// none of them `except`) and answers the list of those it disabled (0 when
// the list cannot be had: nothing is disabled then). Mode 1 enables the
// windows of `saved` again, frees it and answers 0.
inline constexpr int kMaiDisable = 0;
inline constexpr int kMaiReenable = 1;
HLOCAL MaiDisableAppWindows(HWND except, int mode, HLOCAL saved);
