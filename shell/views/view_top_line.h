// A view's first shown line and its vertical scroll bar. The bar holds
// 16-bit positions (at most 0x7FFF); a view of more lines than that keeps
// its top line itself and maps it onto the bar in proportion, so that every
// line can be reached and the thumb stands where the view is. A view that
// fits shows its top line as the bar position, one for one.
#pragma once

#include "platform/kernel/wintypes.h"

// Top lines first..last and the bar range they map onto.
struct OedBarScale {
  LONG first = 0, last = 0;
  int barMin = 0, barMax = 0;
};
OedBarScale OedBarScaleFor(LONG first, LONG last);
int OedBarFromLine(const OedBarScale& scale, LONG line);
LONG OedLineFromBar(const OedBarScale& scale, int bar);

// The top lines a view can scroll to, 32-bit: the root's line − 1 to that
// + its total lines − 1 (0 .. 0 without lines).
void OedViewTopRange(HWND view, LONG* first, LONG* last);
OedBarScale OedViewBarScale(HWND view);

// The lines above a view's first shown line; for a window that is no view
// (the clipboard viewer) its vertical scroll position.
LONG OedViewTopLine(HWND window);
// Sets the top line (clamped to the view's lines) and puts the bar's range
// and thumb where it belongs; the pixels are left alone. TRUE when the top
// line changed.
BOOL OedSetViewTopLine(HWND view, LONG line, BOOL redraw);
// Scrolls to a top line (clamped): the contents move with ScrollWindow, or
// are repainted when the move is as large as the window. Returns the lines
// moved.
LONG OedScrollViewTo(HWND view, LONG line);
// The lines of a page: the client height in lines, at least 1.
int OedViewPageLines(HWND view);
