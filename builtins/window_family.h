// The thin window built-ins beyond show, hide and enable: labels, window
// text, default buttons, child enumeration, scroll bars, help, profile
// files and other programs, with the child and text lookups they share.
#pragma once

#include "model/string_handles.h"
#include "platform/user/user.h"

// The child of a form by control id (0: the window itself); tool bar ids
// are looked up in the form's or its parent's tool bar.
HWND LibGetChildById(HWND window, int id);
// The text of child id of a window (a negative id: the column's cell in a
// table's context row; 0: the window's frame), cut to max - 1 characters.
LONG LibGetItemText(HWND window, int id, LPSTR buffer, LONG max);
LONG LibGetItemTextLength(HWND window, int id);

BOOL TevShowWindowAndLabel(HWND window);
BOOL TevHideWindowAndLabel(HWND window);
BOOL TevEnableWindowAndLabel(HWND window);
BOOL TevDisableWindowAndLabel(HWND window);
HWND TevGetWindowLabel(HWND window);
BOOL TevSetWindowLabelText(HWND window, LPCSTR text);
LONG TevGetWindowLabelText(HWND window, HSTRING* out, LONG max);
LONG TevGetWindowText(HWND window, HSTRING* out, LONG max);
BOOL TevSetWindowText(HWND window, LPCSTR text);
BOOL TevCenterWindow(HWND window);
HWND TevGetDefButton(HWND window);
BOOL TevSetDefButton(HWND button);
BOOL TevSendMsgToChildren(HWND window, LONG message, LONG wParam, LONG lParam);
HWND TevGetFirstChild(HWND window, LONG mask);
HWND TevGetNextChild(HWND window, LONG mask);
BOOL TevScrollGetPos(HWND window, LONG* position);
BOOL TevScrollSetPos(HWND window, LONG position);
BOOL TevScrollGetRange(HWND window, LONG* min, LONG* max, LONG* line, LONG* page);
BOOL TevScrollSetRange(HWND window, LONG min, LONG max, LONG line, LONG page);
BOOL TevWinHelp(HWND window, LPCSTR file, LONG command, LONG data, LPCSTR key);
LONG TevGetProfileString(LPCSTR section, LPCSTR key, LPCSTR def, HSTRING* out, LPCSTR file);
LONG TevGetProfileInt(LPCSTR section, LPCSTR key, LONG def, LPCSTR file);
BOOL TevSetProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file);
BOOL LibExitWindows(LONG code, LONG reserved);
BOOL TevLoadApp(LPCSTR program, LPCSTR parameters);
