// What the frame's status bar shows: the help text of the menu item or
// button under the pointer while one is chosen, then again the path of the
// current item, and the help prompt after a timed text.
#pragma once

#include <string>

#include "model/item.h"
#include "platform/kernel/wintypes.h"

// Set while the bar shows a command's help text; the next WM_SETCURSOR
// puts the current item's path back.
extern BOOL statusIsTransient;

// The status bar's text ("" without a bar).
void OedSetStatusText(LPCSTR text);
void OedSetStatusTextId(UINT stringId);
// "[level] " per qualifying ancestor level, outermost first.
std::string OedItemPathText(HITEM item);
// The current item's path in the bar (only for the edited application).
void OedShowCurrentItemPath();

// The frame's WM_MENUSELECT, WM_SETCURSOR and WM_TIMER. The cursor answer
// is TRUE when the frame set it; *handled tells whether the message ends
// there.
void OedFrameMenuSelect(UINT id, UINT flags);
LRESULT OedFrameSetCursor(HWND frame, HWND window, LPARAM lParam, BOOL* handled);
void OedFrameTimer(HWND frame, UINT timerId);
