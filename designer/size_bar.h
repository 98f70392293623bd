// The size bar along the inner edge of a docked form tool bar: a line and
// a band one border wide, lit while the bar is being sized.
#pragma once

#include "platform/user/user.h"

// Sides as the tool bar keeps them: 128 top, 16 left, 32 right, 64 bottom.
void FedDrawSizeBar(HWND window, WORD side, BOOL highlighted);
