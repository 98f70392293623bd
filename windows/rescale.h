// Keeping a window tree's proportions when its font changes: positions and
// sizes go to form units in the old character size and back to pixels in
// the new one.
#pragma once

#include "platform/user/user.h"

void WndRescaleItem(HWND window, const POINT* oldSize, const POINT* newSize);
