// Form services of controls and their graphics: paging and scrolling a
// control into view, tiled children, and the z-order of frames, lines and
// pictures following the outline.
#pragma once

#include "platform/user/user.h"

// Page Down / Page Up in a form: vertically by a page, by a line with
// Shift, horizontally with Ctrl, in the units of the pair. Not for dialog
// boxes or form tool bars.
void WndScrollPageKey(HWND window, BOOL forward, const POINT* units);
// Scrolls the control's form so that the control shows.
void WndScrollIntoView(HWND control);
// The type of the picture or custom control tiled to the window beneath
// its other children, 0 for none; graphic tells whether frames, lines or
// pictures lie at the bottom.
WORD WndGetTiledChildType(HWND window, BOOL* graphic);
// The next graphic window of the parent in outline order: (parent,
// previous window or 0, GW_CHILD first and GW_HWNDNEXT after, param).
using WndGraphicEnumProc = HWND (*)(HWND parent, HWND previous, UINT code, LPARAM param);
void WndRestackGraphics(HWND parent, WndGraphicEnumProc next, LPARAM param);
// One graphic put back in its place: just below the next graphic of its
// kind (tiled or not) in outline order; without one, an untiled graphic
// below the lowest control, a tiled one below the first untiled graphic.
void WndRestackGraphic(HWND parent, HWND window, WndGraphicEnumProc next, LPARAM param);
