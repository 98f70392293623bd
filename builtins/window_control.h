// Window and application control built-ins: showing, enabling, state,
// messages and timers, focus, message boxes and the program's windows.
#pragma once

#include "platform/user/user.h"

// The frame of a client child (control id 0x7FF0), else the window itself.
HWND LibFrameOf(HWND window);

BOOL TevShowWindow(HWND window);
BOOL TevHideWindow(HWND window);
BOOL TevEnableWindow(HWND window);
BOOL TevDisableWindow(HWND window);
BOOL TevIsWindowVisible(HWND window);
BOOL TevIsWindowEnabled(HWND window);
LONG TevGetWindowState(HWND window);
BOOL TevBringWindowToTop(HWND window);
BOOL TevInvalidateWindow(HWND window);
BOOL TevUpdateWindow(HWND window);
BOOL TevIsButtonChecked(HWND window);
BOOL TevMapEnterToTab(BOOL on);
LONG TevWindowHandleToNumber(HWND window);
HWND TevNumberToWindowHandle(LONG value);
BOOL TevAbort(LONG code);
BOOL TevMessageBeep(LONG type);
BOOL TevFlashWindow(HWND window, BOOL invert);

BOOL TevPostMsg(HWND window, LONG message, LONG wParam, LONG lParam);
LONG TevSendMsg(HWND window, LONG message, LONG wParam, LONG lParam);
BOOL TevTimerSet(HWND window, LONG id, LONG milliseconds);
BOOL TevTimerKill(HWND window, LONG id);

LONG TevMessageBox(LPCSTR text, LPCSTR caption, LONG style);
BOOL TevAppDisable();
BOOL TevAppEnable();
HWND TevSetFocus(HWND window);
HWND TevGetFocus();
BOOL TevWaitCursor(BOOL on);
// TevWaitCursor(TRUE) holds the hourglass.
BOOL LibWaitCursorIsOn();
void LibResetWindowControlState();
