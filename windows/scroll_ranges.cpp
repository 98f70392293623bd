/*
 * Keeps scroll bars in whole font units and turns extents, hidden rectangles and scroll-bar
 * messages into positions. FrmSetScrollRanges finds the units, then has FrmSetBarRange work out
 * each bar, or empties both. FrmScrollIntoView narrows the client to a part that higher windows
 * leave free and scrolls the target towards it. Positions count units while contents move in
 * pixels, so the two must change together, except on a reset, which zeroes the position alone.
 */
#include "windows/scroll_ranges.h"

#include <cstdlib>

#include "windows/fonts.h"
#include "windows/form_services.h"
#include "windows/geometry.h"
#include "windows/host_callbacks.h"
#include "windows/window_identity.h"
#include "windows/windows.h"

namespace {

// Falls back from the form's scroll units to its font's size and then to 8 by 16, so both results
// are above zero.
POINT Units(HWND form) {
  POINT u{};
  WndGetScrollUnits(form, &u);
  if (u.x <= 0 || u.y <= 0) WndGetFontCharSize(static_cast<HFONT>(SendMessage(form, WM_GETFONT, 0, 0)), &u);
  if (u.x <= 0) u.x = 8;
  if (u.y <= 0) u.y = 16;
  return u;
}

// Scrolls the form's contents to a position through the unit scroller.
void ScrollTo(HWND form, int bar, int position, int unit) {
  WndScrollItem(form, 1, nullptr, bar == SB_VERT ? 1 : 0, SB_THUMBPOSITION, position, unit);
}

// With reset the position is already 0 when ScrollTo runs, so no pixels move; without it the
// contents travel back. The range is emptied last because WndScrollItem does nothing on an empty
// range.
void ClearBar(HWND form, BOOL reset, int bar, int unit) {
  if (reset) SetScrollPos(form, bar, 0, FALSE);
  ScrollTo(form, bar, 0, unit);
  SetScrollRange(form, bar, 0, 0, TRUE);
}

// A tiled picture or custom control at the bottom fills the form.
bool FilledByTiledChild(HWND form) { return WndGetTiledChildType(form, nullptr) != 0; }

}  // namespace

void FrmSetBarRange(HWND form, BOOL reset, int bar, int clientSize, int unit) {
  if (unit <= 0) return;
  bool vertical = bar == SB_VERT;
  WORD pages = 1;
  LONG width = 0, height = 0;
  WndGetItemExtent(form, &pages, &width, &height);
  if (!pages) pages = 1;
  POINT cs{};
  WndGetFontCharSize(static_cast<HFONT>(SendMessage(form, WM_GETFONT, 0, 0)), &cs);
  if (cs.x <= 0 || cs.y <= 0) cs = Units(form);
  LONG widthPx = WndUnitsToPixels(cs.x, cs.y, FALSE, width);
  LONG pagePx = WndUnitsToPixels(cs.x, cs.y, TRUE, height);
  BOOL user = WndIsRunMode(form);
  if (user) {
    // The host sees and answers 16-bit sizes. Its width replaces the computed one, but its height
    // counts only for a single page.
    if (auto extent = reinterpret_cast<HostScrollExtentProc>(WndGetHostCallback(28))) {
      WORD w = static_cast<WORD>(widthPx), h = static_cast<WORD>(pagePx);
      extent(form, &w, &h);
      widthPx = w;
      if (pages == 1) pagePx = h;
    }
  }
  if (reset) SetScrollPos(form, bar, 0, FALSE);
  int thickness = vertical ? GetSystemMetrics(SM_CYHSCROLL) : GetSystemMetrics(SM_CXVSCROLL);
  LONG range = 0;
  if (user) {
    LONG extent = vertical ? pagePx * pages : widthPx;
    bool needed = vertical ? (clientSize < pagePx || clientSize < extent) : clientSize < extent;
    if (needed) {
      // Rounds up so the last pixels can be reached: an extent of 1000 in a client of 400 with a
      // bar of 17 is 617 over, and at 16 a unit (617 + 15) / 16 gives 39.
      LONG over = extent + thickness - clientSize;
      range = over > 0 ? (over + unit - 1) / unit : 0;
    }
  } else {
    range = (vertical ? FRM_DESIGN_CANVAS_Y : FRM_DESIGN_CANVAS_X) - ((clientSize - thickness) / unit + 1);
  }
  if (range > FRM_MAX_SCROLL_RANGE) range = FRM_MAX_SCROLL_RANGE;
  // The contents must move before the range shrinks: SetScrollRange would clip the position and
  // leave the pixels where they were.
  if (range <= 0) {
    range = 0;
    ScrollTo(form, bar, 0, unit);
  } else if (GetScrollPos(form, bar) > range) {
    ScrollTo(form, bar, static_cast<int>(range), unit);
  }
  SetScrollRange(form, bar, 0, static_cast<int>(range), TRUE);
}

void FrmSetScrollRanges(HWND form, BOOL reset) {
  if (!form || !IsWindow(form) || WndGetItemType(form) != 1) return;
  POINT u = Units(form);
  if (WndFormHasFlag(form, WND_FF_NO_DESIGN_SCROLL) || FilledByTiledChild(form)) {
    ClearBar(form, reset, SB_HORZ, u.x);
    ClearBar(form, reset, SB_VERT, u.y);
    return;
  }
  RECT client;
  GetClientRect(form, &client);
  FrmSetBarRange(form, reset, SB_HORZ, client.right - client.left, u.x);
  // Setting the horizontal range can show or hide that bar, which changes the client height, so
  // the client is read again.
  GetClientRect(form, &client);
  FrmSetBarRange(form, reset, SB_VERT, client.bottom - client.top, u.y);
}

namespace {

struct Area {
  LONG left, top, right, bottom;
  bool Meets(const RECT& r) const { return r.left < right && r.right > left && r.top < bottom && r.bottom > top; }
};

// A window above cuts the area to its largest free side that can hold
// the rectangle's height.
void Cut(Area* a, const RECT& s, LONG height) {
  LONG above = s.top - a->top, below = a->bottom - s.bottom;
  LONG leftOf = s.left - a->left, rightOf = a->right - s.right;
  // In an area from 0 to 300, a window from 200 to 260 leaves 200 above and 40 below, so for a
  // height of 50 the bottom becomes 200. Sideways cuts do not check the width.
  if (above >= below && above >= height) a->bottom = s.top;
  else if (below >= height) a->top = s.bottom;
  else if (leftOf >= rightOf) a->right = s.left;
  else a->left = s.right;
}

// Walks up the z-order with each rectangle turned into window's client coordinates. needs is only
// ever raised, so one call can add to another's result.
void CutBySiblingsAbove(HWND of, HWND window, Area* area, LONG height, const Area& target, bool* needs) {
  for (HWND s = GetWindow(of, GW_HWNDPREV); s; s = GetWindow(s, GW_HWNDPREV)) {
    if (!IsWindowVisible(s)) continue;
    RECT r;
    GetWindowRect(s, &r);
    ScreenToClient(window, reinterpret_cast<POINT*>(&r.left));
    ScreenToClient(window, reinterpret_cast<POINT*>(&r.right));
    if (target.Meets(r)) *needs = true;
    if (area->Meets(r)) Cut(area, r, height);
  }
}

// The shift on one axis in pixels, rounded away from zero to units.
LONG Shift(LONG start, LONG end, LONG visStart, LONG visEnd, int unit) {
  if (start >= end || unit <= 0) return 0;
  // The smaller distance wins, which holds the move back when showing the end would push the start
  // out. In a view of 0 to 100 with units of 16, a target of 90 to 130 is 30 past and gives 2; a
  // start of -20 gives -2.
  LONG past = end > visEnd ? end - visEnd : 0;
  LONG before = start - visStart;
  LONG d = before < past ? before : past;
  if (d > 0) return (d + unit - 1) / unit;
  if (d < 0) return -((-d + unit - 1) / unit);
  return 0;
}

// Gives the part of the shift the range allows: at 38 with a limit of 40, a shift of 5 becomes 2.
// Without that bar's style it is 0.
LONG Clamp(HWND window, int bar, LONG shift) {
  if (!(GetWindowLong(window, GWL_STYLE) & (bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL))) return 0;
  int lo = 0, hi = 0;
  GetScrollRange(window, bar, &lo, &hi);
  LONG pos = GetScrollPos(window, bar);
  LONG to = pos + shift;
  if (to > hi) to = hi;
  if (to < lo) to = lo;
  return to - pos;
}

}  // namespace

void FrmScrollIntoView(HWND window, int left, LONG top, int right, LONG bottom, POINT unit, DWORD mask) {
  if (!window || !IsWindow(window) || right <= left || bottom <= top) return;
  if (!(mask & (WS_HSCROLL | WS_VSCROLL))) return;
  RECT client;
  GetClientRect(window, &client);
  Area visible{client.left, client.top, client.right, client.bottom};
  Area target{left, top, right, bottom};
  bool needs = left < visible.left || right > visible.right || top < visible.top || bottom > visible.bottom;
  if (top > FRM_MAX_SCROLL_RANGE || bottom > FRM_MAX_SCROLL_RANGE) needs = true;
  Area area = visible;
  LONG height = bottom - top;
  CutBySiblingsAbove(window, window, &area, height, target, &needs);
  if (GetWindowLong(window, GWL_STYLE) & WS_CHILD) {
    HWND top_ = window;
    while (GetParent(top_) && (GetWindowLong(top_, GWL_STYLE) & WS_CHILD)) top_ = GetParent(top_);
    // Siblings of the outermost ancestor can also cover a child window.
    if (top_ != window) CutBySiblingsAbove(top_, window, &area, height, target, &needs);
  }
  bool inside = left >= area.left && right <= area.right && top >= area.top && bottom <= area.bottom;
  // Cut drops whole strips, so a target outside the area may still be uncovered; needs is then
  // false and nothing moves.
  if (!needs || inside) return;
  // An area no larger than one unit is too small to aim for, so the whole client is used.
  if (area.right - area.left <= unit.x || area.bottom - area.top <= unit.y) area = visible;
  LONG dx = 0, dy = 0;
  if (mask & WS_HSCROLL) dx = Clamp(window, SB_HORZ, Shift(left, right, area.left, area.right, unit.x));
  if (mask & WS_VSCROLL) dy = Clamp(window, SB_VERT, Shift(top, bottom, area.top, area.bottom, unit.y));
  if (!dx && !dy) return;
  if (dx) SetScrollPos(window, SB_HORZ, GetScrollPos(window, SB_HORZ) + static_cast<int>(dx), TRUE);
  if (dy) SetScrollPos(window, SB_VERT, GetScrollPos(window, SB_VERT) + static_cast<int>(dy), TRUE);
  LONG px = -dx * unit.x, py = -dy * unit.y;
  // Long moves go in steps the window system's coordinates can carry; the
  // last 2000 pixels go with the horizontal move.
  while (py > 32767 || py < -32767) {
    // A py of -33000 goes as -31000 and then -2000; -70000 goes as -32767 twice and then -4466.
    LONG step = py > 0 ? (py - 2000 > 32767 ? 32767 : py - 2000) : (py + 2000 < -32767 ? -32767 : py + 2000);
    ScrollWindow(window, 0, static_cast<int>(step), nullptr, nullptr);
    py -= step;
  }
  ScrollWindow(window, static_cast<int>(px), static_cast<int>(py), nullptr, nullptr);
  UpdateWindow(window);
}

LRESULT FrmScrollBarScroll(HWND bar, WORD code, LPARAM lParam) {
  int pos = GetScrollPos(bar, SB_CTL);
  int lo = 0, hi = 0;
  GetScrollRange(bar, SB_CTL, &lo, &hi);
  int line = 1, page = hi - lo + 1;
  if (auto range = reinterpret_cast<HostScrollRangeProc>(WndGetHostCallback(33))) range(bar, &lo, &hi, &line, &page);
  switch (code) {
    case SB_LINEUP: pos -= line; break;
    case SB_PAGEUP: pos -= page; break;
    case SB_LINEDOWN: pos += line; break;
    case SB_PAGEDOWN: pos += page; break;
    case SB_TOP: pos = lo; break;
    case SB_BOTTOM: pos = hi; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: pos = static_cast<short>(LOWORD(lParam)); break;
    case SB_ENDSCROLL: return 1;
    default: return 0;
  }
  if (pos < lo) pos = lo;
  if (pos > hi) pos = hi;
  // Tracking reports the position without storing it. Other moves store it, and one that lands on
  // a limit is reported as SB_TOP or SB_BOTTOM whatever its own code.
  if (code != SB_THUMBTRACK) {
    SetScrollPos(bar, SB_CTL, pos, TRUE);
    if (pos == lo) code = SB_TOP;
    else if (pos == hi) code = SB_BOTTOM;
  }
  WndItemEvent(bar, 14, code, pos);
  return 1;
}

BOOL FrmHostSetCursor(HWND form, WPARAM under, LPARAM hit) {
  auto set = reinterpret_cast<HostSetCursorProc>(WndGetHostCallback(25));
  return set && set(form, under, hit);
}
