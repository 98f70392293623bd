// MessageBox until the window manager draws real ones: the box is written
// on the terminal and answered by the installed handler, by the user when
// stdin is a terminal, or else by its default button.
#pragma once

#include "platform/kernel/wintypes.h"

#include <functional>
#include <vector>

#define MB_OK 0x0000
#define MB_OKCANCEL 0x0001
#define MB_ABORTRETRYIGNORE 0x0002
#define MB_YESNOCANCEL 0x0003
#define MB_YESNO 0x0004
#define MB_RETRYCANCEL 0x0005
#define MB_TYPEMASK 0x000F
#define MB_ICONHAND 0x0010
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONQUESTION 0x0020
#define MB_ICONEXCLAMATION 0x0030
#define MB_ICONASTERISK 0x0040
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_ICONMASK 0x00F0
#define MB_DEFBUTTON1 0x0000
#define MB_DEFBUTTON2 0x0100
#define MB_DEFBUTTON3 0x0200
#define MB_DEFMASK 0x0F00
#define MB_APPLMODAL 0x0000
#define MB_SYSTEMMODAL 0x1000
#define MB_TASKMODAL 0x2000
#define MB_NOFOCUS 0x8000

#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

namespace tarn {

// Answers a box instead of the terminal (tests; the window manager later).
// Returns the handler it replaces; an empty function removes it.
using MessageBoxHandler = std::function<int(HWND owner, const char* text, const char* caption, UINT type)>;
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

// The id of the type's default button (MB_DEFBUTTONn, the first when the
// box has fewer buttons).
int DefaultMessageBoxAnswer(UINT type);

// The buttons of the type, in the order they stand in the box.
std::vector<int> MessageBoxButtons(UINT type);

}  // namespace tarn
