// Scrolling by units: the outline views and the clipboard viewer scroll in
// lines and columns of their font.
#include <cstdlib>

#include "platform/user/user.h"
#include "windows/windows.h"

namespace {

int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

}  // namespace

int WndScrollItem(HWND window, WORD type, const RECT* rect, int bar, int code, int position, int unit) {
  (void)type;
  if (!window || unit <= 0) return 0;
  int which = bar ? SB_VERT : SB_HORZ;
  int lo = 0, hi = 0;
  GetScrollRange(window, which, &lo, &hi);
  if (lo >= hi) return 0;
  RECT client;
  GetClientRect(window, &client);
  int extent = bar ? client.bottom - client.top : client.right - client.left;
  int page = extent / unit;
  if (page < 1) page = 1;
  int old = GetScrollPos(window, which);
  int pos = old;
  switch (code & ~0x4000) {
    case 0: pos = old - 1; break;
    case 1: pos = old + 1; break;
    case 2: pos = old - page; break;
    case 3: pos = old + page; break;
    case 4: pos = position; break;
    case 6: pos = lo; break;
    case 7: pos = hi; break;
    case 50:
    case 51: pos = old + static_cast<short>(position); break;
    default: return 0;
  }
  pos = Clamp(pos, lo, hi);
  int delta = pos - old;
  if (!delta) return 0;
  UpdateWindow(window);
  SetScrollPos(window, which, pos, TRUE);
  // A move by the whole extent or more leaves nothing to keep.
  if (std::abs(delta) * unit >= extent) InvalidateRect(window, rect, FALSE);
  else if (bar) ScrollWindow(window, 0, -delta * unit, rect, rect);
  else ScrollWindow(window, -delta * unit, 0, rect, rect);
  UpdateWindow(window);
  return delta;
}

void WndTrackItem(HWND window, BOOL horizontal, BOOL shift, int unitX, int unitY) {
  // The caller's page direction comes in the sign of the unit: negative
  // units page back.
  int unit = horizontal ? unitX : unitY;
  if (!unit) return;
  int code = shift ? (unit < 0 ? 0 : 1) : (unit < 0 ? 2 : 3);
  WndScrollItem(window, 0, nullptr, horizontal ? 0 : 1, code, 0, unit < 0 ? -unit : unit);
}

void WndEnsureVisible(HWND window, LONG left, LONG top, LONG right, LONG bottom, int marginX, int marginY,
                      DWORD styleMask, int unitX, int unitY) {
  if (!window) return;
  RECT client;
  GetClientRect(window, &client);
  auto shift = [](LONG lo, LONG hi, LONG viewLo, LONG viewHi, int unit) -> int {
    if (unit <= 0) return 0;
    if (lo < viewLo) return -static_cast<int>((viewLo - lo + unit - 1) / unit);
    if (hi > viewHi) {
      int n = static_cast<int>((hi - viewHi + unit - 1) / unit);
      // Never push the start out of view to show the end.
      int room = static_cast<int>((lo - viewLo) / unit);
      return n < room ? n : room;
    }
    return 0;
  };
  if (styleMask & WS_VSCROLL) {
    int dy = shift(top - marginY, bottom + marginY, client.top, client.bottom, unitY);
    if (dy) WndScrollItem(window, 0, nullptr, 1, 50, dy, unitY);
  }
  if (styleMask & WS_HSCROLL) {
    int dx = shift(left - marginX, right + marginX, client.left, client.right, unitX);
    if (dx) WndScrollItem(window, 0, nullptr, 0, 50, dx, unitX);
  }
}
