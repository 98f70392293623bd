// The arrangement of an MDI window's children: icons, tiling, cascading.
#pragma once

#include "platform/user/user.h"

// FALSE, doing nothing, for a window that is no MDI window.
BOOL TevMDIArrangeIcons(HWND mdi);
BOOL TevMDITile(HWND mdi, BOOL vertical);
BOOL TevMDICascade(HWND mdi);
