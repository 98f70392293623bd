// The client's own scroll bars (WS_HSCROLL, WS_VSCROLL at creation): shown
// only while a child reaches outside the client, and scrolling the
// children into sight.
#include "platform/user/mdi_internal.h"

#include <algorithm>

namespace tarn::user::mdi {

namespace {

constexpr int kLineStep = 16;

// The children's extent and the client's area, in client coordinates.
RECT children_extent(HWND client, const ClientState& s) {
  RECT cr;
  GetClientRect(client, &cr);
  RECT u = cr;
  for (HWND h : s.children) {
    if (!h || !IsWindowVisible(h)) continue;
    RECT r;
    GetWindowRect(h, &r);
    POINT pts[2] = {{r.left, r.top}, {r.right, r.bottom}};
    ScreenToClient(client, &pts[0]);
    ScreenToClient(client, &pts[1]);
    u.left = std::min(u.left, static_cast<int>(pts[0].x));
    u.top = std::min(u.top, static_cast<int>(pts[0].y));
    u.right = std::max(u.right, static_cast<int>(pts[1].x));
    u.bottom = std::max(u.bottom, static_cast<int>(pts[1].y));
  }
  return u;
}

}  // namespace

void update_scroll_ranges(HWND client) {
  ClientState* s = client_state(client);
  if (!s || !s->scroll_bars || s->scrolling) return;
  s->scrolling = true;
  // Children that fit the client as it is without its bars need neither:
  // a bar shown once must not keep itself by the room it takes.
  RECT bare;
  GetClientRect(client, &bare);
  LONG style = GetWindowLong(client, GWL_STYLE);
  if (style & WS_VSCROLL) bare.right += GetSystemMetrics(SM_CXVSCROLL);
  if (style & WS_HSCROLL) bare.bottom += GetSystemMetrics(SM_CYHSCROLL);
  RECT all = children_extent(client, *s);
  bool fits = !s->maximized && all.left >= 0 && all.top >= 0 && all.right <= bare.right && all.bottom <= bare.bottom;
  if (fits && (style & (WS_VSCROLL | WS_HSCROLL))) {
    if (s->scroll_bars & WS_HSCROLL) SetScrollRange(client, SB_HORZ, 0, 0, FALSE);
    if (s->scroll_bars & WS_VSCROLL) SetScrollRange(client, SB_VERT, 0, 0, FALSE);
  }
  // Two rounds: a bar that comes or goes changes the other's client size.
  for (int round = 0; round < 2; ++round) {
    RECT cr;
    GetClientRect(client, &cr);
    RECT u = s->maximized ? cr : children_extent(client, *s);
    // The position is always 0: the client's origin is where the view is.
    if (s->scroll_bars & WS_HSCROLL) {
      SetScrollRange(client, SB_HORZ, u.left, u.right - cr.right, FALSE);
      SetScrollPos(client, SB_HORZ, 0, TRUE);
    }
    if (s->scroll_bars & WS_VSCROLL) {
      SetScrollRange(client, SB_VERT, u.top, u.bottom - cr.bottom, FALSE);
      SetScrollPos(client, SB_VERT, 0, TRUE);
    }
  }
  s->scrolling = false;
}

void scroll_children(HWND client, bool vertical, WORD code, int thumb) {
  ClientState* s = client_state(client);
  if (!s) return;
  int bar = vertical ? SB_VERT : SB_HORZ;
  int lo = 0, hi = 0;
  GetScrollRange(client, bar, &lo, &hi);
  RECT cr;
  GetClientRect(client, &cr);
  int page = vertical ? cr.bottom : cr.right;
  int delta = 0;
  switch (code) {
    case SB_LINEUP: delta = -kLineStep; break;
    case SB_LINEDOWN: delta = kLineStep; break;
    case SB_PAGEUP: delta = -page; break;
    case SB_PAGEDOWN: delta = page; break;
    case SB_THUMBPOSITION: delta = thumb; break;
    case SB_TOP: delta = lo; break;
    case SB_BOTTOM: delta = hi; break;
    default: return;
  }
  delta = std::clamp(delta, lo, hi);
  if (!delta) return;
  s->scrolling = true;
  for (HWND h : s->children) {
    if (!h) continue;
    RECT r;
    GetWindowRect(h, &r);
    POINT p{r.left, r.top};
    ScreenToClient(client, &p);
    SetWindowPos(h, 0, vertical ? p.x : p.x - delta, vertical ? p.y - delta : p.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  s->scrolling = false;
  InvalidateRect(client, nullptr, TRUE);
  update_scroll_ranges(client);
}

}  // namespace tarn::user::mdi
