// The size bar along the inner edge of a docked form tool bar: lit, a
// black line and a white band one border wide each; unlit, the line alone
// in the window-frame colour at the edge.
#pragma once

#include "platform/user/user.h"

// Sides as the tool bar keeps them: 128 top, 16 left, 32 right, 64 bottom.
void FedDrawSizeBar(HWND window, WORD side, BOOL highlighted);
