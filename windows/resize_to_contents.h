// Least form, until the window layer's geometry lands: records a window's
// rectangle into the position properties (Left, Top, Width, Height) of the
// Design-time Settings item of the given type, in form units.
#pragma once

#include "platform/kernel/wintypes.h"

void WndResizeToContents(HWND window, WORD itemType);
