// Window positions and sizes in form inches: Numbers whose thousandths are
// the window layer's form units, converted to pixels with the average
// character size of a font (a form child's or column's: its parent's; any
// other window: the default character size). And the text of a form's
// child, clipped to the field's maximum data length.
#pragma once

#include "platform/user/user.h"

// Form inches and pixels along an axis (0 across, 1 down) with the font of
// fontWindow (0: the default size).
int LibInchesToPixels(HWND fontWindow, const BYTE* inches, int axis);
void LibPixelsToInches(HWND fontWindow, int pixels, int axis, BYTE* inches);
// The window whose font measures a window: its parent for a form child or
// column, else 0 (the default size).
HWND LibUnitFontWindow(HWND window);
// Numbers and form units; with scale the Number is in inches (x 1000).
LONG LibNumberToFormUnits(const BYTE* number, BOOL scale);
void LibFormUnitsToNumber(BYTE* number, LONG value, BOOL scale);

BYTE* TevPixelsToFormUnits(HWND window, LONG pixels, BOOL vertical, BYTE* result);
LONG TevFormUnitsToPixels(HWND window, const BYTE* inches, BOOL vertical);
BOOL TevGetWindowLoc(HWND window, BYTE* x, BYTE* y);
BOOL TevSetWindowLoc(HWND window, const BYTE* x, const BYTE* y);
BOOL TevGetWindowSize(HWND window, BYTE* width, BYTE* height);
BOOL TevSetWindowSize(HWND window, const BYTE* width, const BYTE* height);
BOOL TevMoveWindow(HWND window, const BYTE* dx, const BYTE* dy);

// Sets the text of child id of a form (0: the form's frame). Fields,
// multi-line fields and columns of String type and combo boxes show at most
// their maximum data length, cut on a character boundary; the caller's text
// is never changed. A column answers its table's result, anything else 0.
WORD LibSetWindowText(HWND form, int id, LPCSTR text);
