// Scrolling a window's client area: the pixels move, child windows move
// with them (and hear WM_MOVE), and what is uncovered becomes invalid.
#include "platform/gdi/gdi.h"
#include "platform/gdi/screen_dc.h"
#include "platform/user/paint.h"
#include "platform/user/user_internal.h"

using namespace tarn::user;
using tarn::gdi::Region;

BOOL ScrollDC(HDC dc, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update_rgn, RECT* update) {
  RECT src = scroll ? *scroll : RECT{0, 0, 0, 0};
  if (!scroll) GetClipBox(dc, &src);
  RECT c = clip ? *clip : src;
  RECT dst = src;
  OffsetRect(&dst, dx, dy);
  RECT moved;
  IntersectRect(&moved, &dst, &c);
  if (!IsRectEmpty(&moved)) {
    SaveDC(dc);
    IntersectClipRect(dc, c.left, c.top, c.right, c.bottom);
    BitBlt(dc, moved.left, moved.top, moved.right - moved.left, moved.bottom - moved.top, dc, moved.left - dx,
           moved.top - dy, SRCCOPY);
    RestoreDC(dc, -1);
  }
  // What the move leaves uncovered inside the clip. For a width of 100 scrolled by -10, the moved
  // part covers 0 to 90 and the strip from 90 to 100 is exposed.
  Region exposed = (Region::from_rect(src) & Region::from_rect(c)) - Region::from_rect(moved);
  if (update_rgn) tarn::gdi::set_region(update_rgn, exposed);
  if (update) *update = exposed.empty() ? RECT{0, 0, 0, 0} : exposed.box();
  return TRUE;
}

void ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip) {
  Window* w = get_window(hwnd);
  if (!w) return;
  RECT cr;
  GetClientRect(hwnd, &cr);
  RECT src = scroll ? *scroll : cr;
  // Only the client area has pixels to move.
  IntersectRect(&src, &src, &cr);
  RECT c = clip ? *clip : cr;
  IntersectRect(&c, &c, &cr);
  HideCaret(hwnd);
  HDC dc = GetDC(hwnd);
  HRGN upd = CreateRectRgn(0, 0, 0, 0);
  ScrollDC(dc, dx, dy, &src, &c, upd, nullptr);
  ReleaseDC(hwnd, dc);
  // What was already invalid moves along with the pixels.
  offset_update(hwnd, dx, dy);
  if (!scroll) {
    std::vector<HWND> kids = w->children;
    for (HWND k : kids) {
      Window* kw = get_window(k);
      if (!kw) continue;
      SetWindowPos(k, 0, kw->wnd.left + dx, kw->wnd.top + dy, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    }
  }
  InvalidateRgn(hwnd, upd, TRUE);
  DeleteObject(upd);
  ShowCaret(hwnd);
}
