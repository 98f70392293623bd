// "Vostrel:Marquis21": the window text scrolling from right to left, one
// step per timer tick, starting again at the right when it has gone by.
#include "platform/ctrls/kctrl_internal.h"

#include <unordered_map>
#include <vector>

namespace tarn::ctrls {

namespace {

// Scrolls by moving a stored left edge: each timer tick lowers the offset and invalidates the
// window, WM_ERASEBKGND wipes the old text and WM_PAINT draws it at the new place. The state is
// kept per window handle, from WM_CREATE to WM_NCDESTROY. Changing the text starts the run again
// at the right edge, while changing the speed only replaces the timer and leaves the text where it
// stands.
struct Marquee {
  int offset = 0;  // left edge of the text in client coordinates
  UINT speed = 0;
};

constexpr int kStep = 2;
constexpr UINT kDefaultSpeed = 60;  // milliseconds per step until set

std::unordered_map<HWND, Marquee>& marquees() {
  static auto* t = new std::unordered_map<HWND, Marquee>();
  return *t;
}

int text_extent(HWND hwnd) {
  int n = GetWindowTextLength(hwnd);
  if (n <= 0) return 0;
  std::vector<char> text(static_cast<size_t>(n) + 1);
  GetWindowText(hwnd, text.data(), n + 1);
  HDC dc = GetDC(hwnd);
  // The extent packs the width in the low word and the height in the high word.
  int w = LOWORD(GetTextExtent(dc, text.data(), n));
  ReleaseDC(hwnd, dc);
  return w;
}

void step(HWND hwnd, Marquee& m) {
  RECT r;
  GetClientRect(hwnd, &r);
  m.offset -= kStep;
  // The text restarts only once it is wholly past the left edge. At width 100, an offset of -98
  // steps to -100 and stays; the next step gives -102, and the text jumps to the right edge.
  if (m.offset + text_extent(hwnd) < 0) m.offset = r.right;
  InvalidateRect(hwnd, nullptr, TRUE);
}

LRESULT marquee_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CREATE: {
      RECT r;
      GetClientRect(hwnd, &r);
      Marquee& m = marquees()[hwnd];
      m.offset = r.right;
      m.speed = kDefaultSpeed;
      SetTimer(hwnd, KPQ_TIMER, m.speed, nullptr);
      query_colors(hwnd, KPK_MARQUEE);
      return 0;
    }
    case WM_NCDESTROY:
      KillTimer(hwnd, KPQ_TIMER);
      marquees().erase(hwnd);
      drop_colors(hwnd);
      break;
    case KPQM_SETSPEED: {
      Marquee& m = marquees()[hwnd];
      m.speed = static_cast<UINT>(wp);
      // The old timer goes first, so a speed of 0 leaves none running and the text stands still.
      KillTimer(hwnd, KPQ_TIMER);
      if (m.speed) SetTimer(hwnd, KPQ_TIMER, m.speed, nullptr);
      return 0;
    }
    case KPQM_GETOFFSET:
      return marquees()[hwnd].offset;
    case WM_TIMER:
      if (wp == KPQ_TIMER) step(hwnd, marquees()[hwnd]);
      return 0;
    case WM_SETTEXT: {
      // The default procedure stores the new text first, so the repaint that follows reads it.
      LRESULT r = DefWindowProc(hwnd, msg, wp, lp);
      RECT rc;
      GetClientRect(hwnd, &rc);
      marquees()[hwnd].offset = rc.right;
      InvalidateRect(hwnd, nullptr, TRUE);
      return r;
    }
    case WM_ERASEBKGND: {
      RECT r;
      GetClientRect(hwnd, &r);
      HDC dc = static_cast<HDC>(wp);
      HBRUSH own = apply_colors(hwnd, dc);
      HBRUSH back = own ? own : CreateSolidBrush(GetSysColor(COLOR_WINDOW));
      FillRect(dc, &r, back);
      // Only the brush made here is deleted; one given to the control still belongs to its giver.
      if (!own) DeleteObject(back);
      return 1;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      int n = GetWindowTextLength(hwnd);
      std::vector<char> text(static_cast<size_t>(n) + 1);
      GetWindowText(hwnd, text.data(), n + 1);
      SetBkMode(dc, TRANSPARENT);
      ControlColors* c = find_colors(hwnd);
      // A control without a record or a text colour of its own falls back to the system's window
      // text colour.
      SetTextColor(dc, c && c->text != KP_CLR_NONE ? c->text : GetSysColor(COLOR_WINDOWTEXT));
      TextOut(dc, marquees()[hwnd].offset, 0, text.data(), n);
      EndPaint(hwnd, &ps);
      return 0;
    }
    default:
      break;
  }
  return DefWindowProc(hwnd, msg, wp, lp);
}

}  // namespace

void register_marquee() { register_own_class("Vostrel:Marquis21", marquee_proc, 0, 0); }

}  // namespace tarn::ctrls
