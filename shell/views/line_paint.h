// The geometry and painting of outline lines: where an item's marker,
// icon area, label and text lie, with which font and colour they are
// drawn, and the painting of a view's invalid rows.
#pragma once

#include "model/item.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

void OedLineX(int hScroll, int level, BOOL hasIcon, int* xMarker, int* xLabel);
BOOL OedItemHasIcon(WORD outline, HITEM item);
HFONT OedItemFont(HITEM item);
COLORREF OedItemTextColor(HITEM item);
// Makes the item's line visible (repainting from the first changed line)
// and measures its label and text rectangles in the view's client pixels;
// answers the item's line number.
WORD OedItemLineRects(HWND view, HITEM item, RECT* labelRect, RECT* textRect, BOOL wide);
// The same measure without making anything visible, for a shown item on
// the given line.
void OedMeasureLine(HWND view, HITEM item, LONG line, RECT* labelRect, RECT* textRect, BOOL wide);
// The parts of the item's rows that the painter inverts for a selected
// line (from the marker on the first row, from the text on the others),
// for the item shown on the given line; answers the rows written.
int OedLineRowSpans(HWND view, HITEM item, LONG line, RECT* rows, int maxRows);
void OedPaintView(HWND window, const PAINTSTRUCT* ps, int yOrigin, BOOL clipboardMode);
// Copies the marker and, for items with an icon, the icon area; answers
// the bitmap now selected into the memory DC.
HBITMAP OedDrawLineMarks(HWND view, HDC dc, HDC memoryDc, HBITMAP selectedBitmap, int x, int y, HITEM item,
                         BOOL inverted);
