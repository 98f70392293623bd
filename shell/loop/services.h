// Small services around the loop: the wait cursor, repainting and walking
// the program's own windows, waiting for a message, the idle handler and
// running another program while the environment waits.
#pragma once

#include "platform/user/user.h"

// Shows the hourglass; answers the cursor to restore with SetCursor.
HCURSOR MaiSetWaitCursor();
// Repaints every top-level window of the program now. Answers 0.
int MaiUpdateOwnWindows();

// Called for each of the program's own item windows.
typedef void (*MAIENUMPROC)(HWND window);
// Calls `callback` for every top-level item window of the program; the
// answer of EnumWindows.
BOOL MaiEnumOwnWindows(MAIENUMPROC callback);
BOOL ENUMWINPROC(HWND window, LPARAM data);

// wait 0: whether a message is queued. Otherwise waits until one is and
// answers TRUE (FALSE only when no message can ever come).
BOOL MaiPeekMessageWait(BOOL wait);

// The application object's idle handler with count 1.
BOOL MaiCallIdle();

// Runs the command line's program through the run-time support library
// (ordinal 923) and waits for it, with the program's windows disabled;
// the library's answer (FALSE when it could not run the program or is not
// there).
BOOL MaiRunProgramAndWait(LPCSTR cmdLine, UINT show, WORD* exitCode);
