// Forms scroll in whole units of their font: their scroll ranges follow
// their extent (in design mode a fixed canvas), and any window can be
// scrolled so that a rectangle inside it shows.
#pragma once

#include "platform/user/user.h"

// Design forms scroll over a canvas of this many units.
#define FRM_DESIGN_CANVAS_X 320
#define FRM_DESIGN_CANVAS_Y 192
#define FRM_MAX_SCROLL_RANGE 32766

// Forms only: both bars' ranges; with reset their positions go to 0 first.
// A form whose design scroll bars are off, or that a tiled picture or
// custom control fills, has both ranges cleared.
void FrmSetScrollRanges(HWND form, BOOL reset);
// One bar (SB_HORZ or SB_VERT) over a client of clientSize pixels.
void FrmSetBarRange(HWND form, BOOL reset, int bar, int clientSize, int unit);
// Scrolls so that the rectangle (client pixels) shows, on the axes the
// style mask allows (WS_HSCROLL, WS_VSCROLL); windows above the window
// cover part of its client and are kept clear of.
void FrmScrollIntoView(HWND window, int left, LONG top, int right, LONG bottom, POINT unit, DWORD styleMask);
// A scroll-bar control's move: the host's range and steps (slot 33), else
// the control's range with a line of 1 and a page of the whole range.
// Answers 0 for an unknown code.
LRESULT FrmScrollBarScroll(HWND bar, WORD code, LPARAM lParam);
// The host's cursor for a user-mode form (slot 25); TRUE when it set one.
BOOL FrmHostSetCursor(HWND form, WPARAM under, LPARAM hit);
