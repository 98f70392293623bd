// Selection marks of frame, picture and line windows: handles in the design
// margin of frames and pictures, squares on the ends of lines.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

// Draws the marks into a context where the window's client origin lies at
// (x, y), clipped to the region when one is given.
void FrmDrawObjectMarks(HWND window, HDC dc, HRGN clip, int x, int y);
// The marks' rectangles in client coordinates; answers how many (at most 8).
int FrmObjectMarkRects(HWND window, RECT* out);
