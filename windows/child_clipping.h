// Painting around child windows: which children a form's painting leaves
// out, and repainting what lies beneath a window.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

#define WND_EXCLUDE_GRAPHICS 1  // frames and pictures, by their object rectangle
#define WND_EXCLUDE_OTHERS 2    // other item windows and visible non-item windows
#define WND_EXCLUDE_TEXTS 4     // drawn background texts (8: also square drawn frames)
#define WND_EXCLUDE_HIDDEN 0x10 // item windows whether visible or not

// Excludes the children's areas of `window` from the clip region of its
// context.
void WndExcludeChildren(HWND window, HDC dc, WORD flags);
// The client rectangle less the children that cover it.
HRGN WndClientMinusChildren(HWND window);
BOOL WndIsTiledToParent(HWND window);
// Invalidates what lies beneath: a graphic item's rectangle in its parent,
// otherwise everything under the window (or the whole screen for 0).
void WndRefreshScreenArea(HWND window);
void WndGetScrollRangeIfShown(HWND window, int bar, int* minimum, int* maximum);
