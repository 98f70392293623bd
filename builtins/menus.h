// The running application's menus: the menu bar's entries enabled or
// grayed from their conditions, and named popup menus tracked at a point.
#pragma once

#include "platform/user/user.h"

BOOL TevDrawMenuBar(HWND window);
BOOL TevTrackPopupMenu(HWND window, LPCSTR name, LONG flags, LONG x, LONG y);
