// The program becoming active or inactive: the tool windows of other
// instances step aside, and this instance's top-level windows come
// forward as one band.
#pragma once

#include "platform/kernel/wintypes.h"

// WM_ACTIVATEAPP of the frame (before the default processing).
void OedFrameActivateApp(HWND frame, WPARAM active, LPARAM lParam);
// Hides every top-level window that carries one of the tool windows'
// properties with the value 1, other than this instance's own tool
// window of that name.
void OedHideOtherInstanceTools();
// 0x3004: the program's own unowned top-level windows form one band
// behind the first, and included libraries are checked for changes.
void OedAfterActivation(HWND frame);
