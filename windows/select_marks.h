// Keeping top-level forms on the screen. (The selection marks of design
// objects are kept by the designer: designer/selection.h.)
#pragma once

#include "platform/user/user.h"

// Moves a window whose position leaves the screen back onto it, keeping
// its size and z-order.
void FrmKeepWindowOnScreen(HWND window);
