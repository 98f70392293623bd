// The pause and the end of a run.
#pragma once

#include "platform/user/user.h"

BOOL TevPause(LONG milliseconds);
// The pause's hidden window, 0 when none.
HWND LibPauseWindow();
// TRUE while LibDestroyUserWindows destroys a modal dialog of the program:
// TevQuit then only sets the stop flag.
extern BOOL libDestroyingWindows;
