// Clicks on a window's own scroll bars: the arrows scroll by lines, the
// areas beside the thumb by pages, both repeating while the button stays
// down; the thumb is dragged. The window hears WM_HSCROLL or WM_VSCROLL
// with SB_ codes and SB_ENDSCROLL at release.
#include "platform/user/nonclient.h"
#include "platform/user/user_internal.h"

namespace tarn::user {

namespace {

constexpr UINT kRepeatTimer = 0xFFFD;
constexpr UINT kFirstDelay = 400, kRepeat = 50;

struct BarGeometry {
  RECT bar;
  int btn = 0, track = 0, thumb_off = 0;  // along the bar, from its start
};

// Measures one bar from its start. The thumb is as long as an arrow, and the track is the distance
// it can travel: a bar of 200 with arrows of 16 has a track of 200 - 48 = 152, and position 50 in
// 0 to 100 puts the thumb at 16 + 76 = 92.
BarGeometry geometry(const Window& w, bool vertical) {
  NcLayout l = nc_layout(w);
  BarGeometry g;
  g.bar = vertical ? l.vscroll : l.hscroll;
  int len = vertical ? g.bar.bottom - g.bar.top : g.bar.right - g.bar.left;
  g.btn = vertical ? GetSystemMetrics(SM_CYVSCROLL) : GetSystemMetrics(SM_CXHSCROLL);
  // A bar too short for both arrows is split between them. The track is then zero or negative, so
  // code that divides by it first checks that it is above 0.
  if (len < 2 * g.btn) g.btn = len / 2;
  g.track = len - 3 * g.btn;
  const ScrollInfo& si = vertical ? w.vscroll : w.hscroll;
  g.thumb_off = g.btn;
  if (g.track > 0 && si.max > si.min) g.thumb_off += static_cast<int>(static_cast<long>(si.pos - si.min) * g.track / (si.max - si.min));
  return g;
}

int along(const BarGeometry& g, bool vertical, POINT pt) { return vertical ? pt.y - g.bar.top : pt.x - g.bar.left; }

int part_at(const BarGeometry& g, int off) {
  int len = g.track + 3 * g.btn;
  // The arrows are tested first, so they win where a short bar leaves the thumb overlapping them.
  if (off < g.btn) return SB_LINEUP;
  if (off >= len - g.btn) return SB_LINEDOWN;
  if (off < g.thumb_off) return SB_PAGEUP;
  if (off >= g.thumb_off + g.btn) return SB_PAGEDOWN;
  return SB_THUMBTRACK;
}

}  // namespace

void track_window_scroll_bar(HWND hwnd, bool vertical, POINT pt) {
  Window* w = get_window(hwnd);
  if (!w) return;
  UINT msg = vertical ? WM_VSCROLL : WM_HSCROLL;
  BarGeometry g = geometry(*w, vertical);
  int part = part_at(g, along(g, vertical, pt));
  // How far into the thumb the press fell; taking it off each later pointer position keeps the
  // thumb from jumping.
  int grab = along(g, vertical, pt) - g.thumb_off;
  ScrollInfo si = vertical ? w->vscroll : w->hscroll;
  int pos = si.pos;
  SetCapture(hwnd);
  if (part != SB_THUMBTRACK) {
    SendMessage(hwnd, msg, static_cast<WPARAM>(part), 0);
    set_timer(hwnd, kRepeatTimer, kFirstDelay, nullptr, true);
  }
  for (;;) {
    MSG m;
    if (!PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
      if (!wait_for_message()) break;
      continue;
    }
    if (!IsWindow(hwnd)) return;
    if (m.message == WM_LBUTTONUP) break;
    if (m.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(m.wParam));
      break;
    }
    if (m.message == WM_SYSTIMER && m.hwnd == hwnd && m.wParam == kRepeatTimer) {
      // Repeat while the pointer stays on the part that was pressed.
      Window* cur = get_window(hwnd);
      if (!cur) return;
      // Measured afresh because the window may have moved the thumb in its answer; paging stops
      // once the thumb reaches the pointer.
      BarGeometry now = geometry(*cur, vertical);
      POINT p = current_cursor_pos();
      if (part_at(now, along(now, vertical, p)) == part) SendMessage(hwnd, msg, static_cast<WPARAM>(part), 0);
      set_timer(hwnd, kRepeatTimer, kRepeat, nullptr, true);
      continue;
    }
    if (m.message == WM_MOUSEMOVE && part == SB_THUMBTRACK && g.track > 0) {
      int off = along(g, vertical, m.pt) - grab - g.btn;
      if (off < 0) off = 0;
      if (off > g.track) off = g.track;
      // With a track of 152 and a range of 0 to 100, an offset of 81 gives 8100 / 152 = 53.
      int npos = si.min + static_cast<int>(static_cast<long>(off) * (si.max - si.min) / g.track);
      if (npos != pos) {
        pos = npos;
        SendMessage(hwnd, msg, SB_THUMBTRACK, MAKELPARAM(static_cast<WORD>(pos), 0));
      }
      continue;
    }
    // Other messages, keys among them, are dropped while the button is down.
    if (m.message == WM_PAINT || m.message == WM_TIMER || m.message == WM_SYSTIMER) DispatchMessage(&m);
  }
  kill_timer(hwnd, kRepeatTimer, true);
  // A handler may have given the capture to another window, which must keep it.
  if (GetCapture() == hwnd) ReleaseCapture();
  if (!IsWindow(hwnd)) return;
  if (part == SB_THUMBTRACK) SendMessage(hwnd, msg, SB_THUMBPOSITION, MAKELPARAM(static_cast<WORD>(pos), 0));
  SendMessage(hwnd, msg, SB_ENDSCROLL, 0);
}

}  // namespace tarn::user
