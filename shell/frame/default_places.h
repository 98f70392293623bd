// Where the environment's own windows open when the application keeps no
// place for them: beside the outline, never over the frame's menu bar.
#pragma once

#include "platform/user/user.h"

// A design window without a place of its own: the right part of the
// frame's client area, below its top, so that the menu bar and the
// outline's first columns stay in sight; the nth such window is cascaded
// n caption heights down and right.
void OedPlaceDesignWindowByDefault(HWND window, BOOL withSize, int nth);
// The tool palette and the floating Options Box: right of the frame when
// the screen has room there, else at the right edge of the views' area;
// the palette at its top, the Options Box at its bottom.
void OedPlaceToolWindowByDefault(HWND window, WORD positionType);
// FALSE when the position item of that type under Design-time Settings
// gives a place (Left and Top) for its window.
BOOL OedToolWindowPlaceIsDefault(WORD positionType);
