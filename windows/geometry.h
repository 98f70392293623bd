// Geometry on form units: a window's scroll units and offset, its extent,
// the default size of a new object and the designer's tool cursors.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

// A form's character size pair (its font's); (0, 0) for other windows.
void WndGetScrollUnits(HWND window, POINT* units);
BOOL WndGetScrollOffset(HWND window, int kind, POINT* offset);
void WndGetItemExtent(HWND window, WORD* pages, LONG* width, LONG* height);
// Each value other than 0 and 32767 scaled by its factor in hundredths.
void FrmScalePoint(const POINT* values, const POINT* factors, POINT* out);
BOOL WndGetToolDefaultSize(WORD type, HWND window, WORD kind, const POINT* charSize, POINT* out);
WORD WndGetDesignToolCursor(WORD kind, WORD sub, WORD type);
int WndGetDropDownHeight(HWND combo);
int WndGetDeviceScale(HDC dc);
