// F1 help: the main loop's F1 test, the message-filter hook that sees F1
// inside dialog boxes' own loops, and the help message they post.
#pragma once

#include "platform/user/user.h"

// The message a window gets when the user asks for help on it: wParam the
// window asked about, lParam MAIWINHELP (call it to show the help).
inline constexpr UINT kMaiHelpMessage = 0x83FF;
// The language's help message, for the running application's windows.
inline constexpr UINT kTvmHelp = 0x201C;

typedef BOOL (*MAIWINHELPPROC)(UINT command, LPARAM data);

// TRUE when the message is an F1 key-down; the help message was posted.
BOOL MaiCheckF1(const MSG* msg);
// The WH_MSGFILTER hook: F1 in a dialog box's own loop (code 0) posts the
// help message and answers 0, so the dialog still sees the key; all else
// goes to the previous hook.
LRESULT MAIMESSAGEFILTER(int code, WPARAM wParam, LPARAM lParam);
// Posts the help message for the window (see docs/main-loop.md for how
// the target window is chosen).
void MaiPostHelp(HWND window);
// WinHelp for the outline frame with the program's help file.
BOOL MAIWINHELP(UINT command, LPARAM data);

// The hook's state: the previous hook the installation returned and the
// procedure instances. Install once the windows exist; remove at exit.
BOOL MaiInstallHelpHook(HINSTANCE instance);
void MaiRemoveHelpHook();
FARPROC MaiWinHelpInstance();
