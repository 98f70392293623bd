// The status bar and tool bar built-ins: the bars of the frame (MDI window
// or accessory frame) that holds a window.
#pragma once

#include "model/string_handles.h"
#include "platform/user/user.h"

BOOL TevStatusSetText(HWND window, LPCSTR text);
// At most max characters of the bar's text; 0 for max <= 0 or no bar.
LONG TevStatusGetText(HWND window, HSTRING* out, LONG max);
BOOL TevStatusSetVisible(HWND window, BOOL show);
BOOL TevTBarSetVisible(HWND window, BOOL show);
