// A disabled background text window painted grayed, for backgrounds whose
// colour is the system's gray-text colour (greying by colour would not show).
#pragma once

#include "platform/user/user.h"

// Fills the client area with the parent's static-control brush and draws
// the text grayed in the window's font and alignment; nothing for an empty
// text or when no buffer can be had for it.
void FedPaintGrayText(HWND window, HDC dc);
