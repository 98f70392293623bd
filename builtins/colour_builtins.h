// Object colours: the background and text colour of item windows, the cell
// text colour of table columns, the transparent colour of pictures, and
// RGB values taken apart and put together.
#pragma once

#include "platform/user/user.h"

#define COLOR_IndexWindow 5
#define COLOR_IndexWindowText 8
#define COLOR_IndexCellText 100
#define COLOR_IndexTransparent 101

BOOL TevColorSet(HWND window, LONG index, LONG colour);
LONG TevColorGet(HWND window, LONG index);
BOOL TevColorToRGB(LONG colour, LONG* red, LONG* green, LONG* blue);
LONG TevColorFromRGB(LONG red, LONG green, LONG blue);
LONG TevColorGetSysColor(LONG index);
