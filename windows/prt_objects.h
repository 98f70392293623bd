// Printing of a form's objects: a plain printed look of each control drawn
// from its state in printer pixels, the drawn texts, frames and lines, and
// the table grid; each control is first offered to the application.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

// The form's drawn texts, its child item windows from the top of the
// z-order down, then the frames and lines of the bottom layer.
void PrtPrintChildren(HDC dc, HWND form);
// The form's drawn texts; its drawn frames and lines of one layer (-1 all).
void PrtPrintDrawnTexts(HWND form, HDC dc);
void PrtPrintDrawnShapes(HWND form, HDC dc, int layer);
// One object by its item type.
void PrtPrintObject(HDC dc, HWND window, HRGN region);
// The table painter: header, grid and the rows each pane shows on screen.
void PrtPrintTable(HDC dc, HWND table, const RECT* rect);
// A rectangle's outline in the selected pen, nothing filled.
void PrtOutlineRect(HDC dc, const RECT& r);
// TVM_Print to the form itself, its visible children excluded from the clip.
void PrtPrintFormSelf(HDC dc, HWND form, const RECT* page);
// Offers the object's area to the application (host slot 16).
void PrtObjectHook(HDC dc, HWND window, const RECT* rect);
// The rectangle whose address a TVM_Print being sent carries, null when
// none is in flight: only that address may be read back.
const RECT* PrtCurrentPrintRect();
// A background text's printed form: every '&' left out.
void PrtStripMnemonics(LPCSTR text, char* out, int size);
