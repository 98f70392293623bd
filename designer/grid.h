// The design grid of a form and snapping to it.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

// The character size of a window's form font (the system's without one).
POINT FedFormCharSize(HWND form);
// The grid cell in pixels.
POINT FedGridCell(HWND form);
int FedSnapX(int value, HWND form, int offset, BOOL force);
int FedSnapY(int value, HWND form, int offset, BOOL force);
void FedPaintGrid(HDC dc, HWND form, const RECT* paint);
