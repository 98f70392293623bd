// The parts of a window's frame: the rectangles of caption, buttons and
// scroll bars, and the hit-test code of a point.
#include "platform/user/nonclient.h"
#include "platform/user/user_internal.h"

namespace tarn::user {

namespace {
// The right and bottom edges are outside, so two rectangles that share an edge never both claim a
// pixel.
bool in_rect(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }
}  // namespace

// Builds each part from the outside in: the frame, then the caption and menu from the top of the
// inner area, then the scroll bars from the client edges. A minimised window returns early, with
// only the window and client rectangles set and no part flagged.
NcLayout nc_layout(const Window& w) {
  NcLayout l;
  l.window = window_rect_screen(w);
  l.client = client_rect_screen(w);
  if (w.style & WS_MINIMIZE) return l;
  if (w.style & WS_THICKFRAME) {
    l.fx = GetSystemMetrics(SM_CXFRAME);
    l.fy = GetSystemMetrics(SM_CYFRAME);
    // The hit test gives sizing codes only when this is set; thinner frames answer HTBORDER.
    l.thick = true;
  } else if ((w.exstyle & WS_EX_DLGMODALFRAME) || ((w.style & WS_DLGFRAME) && !(w.style & WS_BORDER))) {
    l.fx = GetSystemMetrics(SM_CXDLGFRAME);
    l.fy = GetSystemMetrics(SM_CYDLGFRAME);
  } else if (w.style & WS_BORDER) {
    l.fx = GetSystemMetrics(SM_CXBORDER);
    l.fy = GetSystemMetrics(SM_CYBORDER);
  }
  RECT inner{l.window.left + l.fx, l.window.top + l.fy, l.window.right - l.fx, l.window.bottom - l.fy};
  l.inner = inner;
  // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so both bits must be set; a plain non-zero
  // test would give a caption to a window that has just a border.
  if ((w.style & WS_CAPTION) == WS_CAPTION) {
    l.has_caption = true;
    l.caption = RECT{inner.left, inner.top, inner.right, inner.top + GetSystemMetrics(SM_CYCAPTION) - 1};
    int bw = GetSystemMetrics(SM_CXSIZE);
    int right = l.caption.right;
    if (w.style & WS_SYSMENU) {
      l.sysmenu = RECT{l.caption.left, l.caption.top, l.caption.left + bw + GetSystemMetrics(SM_CXBORDER),
                       l.caption.bottom - 1};
      l.has_sysmenu = true;
    }
    // Each box is SM_CXSIZE wide with a frame line on its inner side.
    if (w.style & WS_MAXIMIZEBOX) {
      l.maxbox = RECT{right - bw, l.caption.top, right, l.caption.bottom - 1};
      l.has_maxbox = true;
      // Steps past the box and a border's width, which leaves room for the dividing line. With
      // right = 200, a box of 18 and a border of 1, the maximise box spans 182 to 200 and the
      // minimise box ends at 181.
      right -= bw + GetSystemMetrics(SM_CXBORDER);
    }
    if (w.style & WS_MINIMIZEBOX) {
      l.minbox = RECT{right - bw, l.caption.top, right, l.caption.bottom - 1};
      l.has_minbox = true;
    }
  }
  int top_of_rest = l.has_caption ? l.caption.bottom : inner.top;
  if (!(w.style & WS_CHILD) && w.id) {
    l.menu = RECT{inner.left, top_of_rest, inner.right, l.client.top - ((w.style & WS_HSCROLL) ? 0 : 0)};
    l.menu.bottom = top_of_rest + GetSystemMetrics(SM_CYMENU) + GetSystemMetrics(SM_CYBORDER);
    l.has_menu = true;
  }
  if ((w.style & WS_VSCROLL)) {
    // The client rectangle already excludes the bars, so they are laid against its outer edges.
    l.vscroll = RECT{l.client.right, l.client.top, l.client.right + GetSystemMetrics(SM_CXVSCROLL), l.client.bottom};
    l.has_vscroll = true;
  }
  if ((w.style & WS_HSCROLL)) {
    l.hscroll = RECT{l.client.left, l.client.bottom, l.client.right, l.client.bottom + GetSystemMetrics(SM_CYHSCROLL)};
    l.has_hscroll = true;
  }
  if (l.has_vscroll && l.has_hscroll) {
    l.grip = RECT{l.client.right, l.client.bottom, l.vscroll.right, l.hscroll.bottom};
    l.has_grip = true;
  }
  return l;
}

int nc_hit_test(const Window& w, POINT pt) {
  NcLayout l = nc_layout(w);
  if (!in_rect(l.window, pt)) return HTNOWHERE;
  // Must come before the client test, because an icon is laid out as all client and would
  // otherwise answer HTCLIENT.
  if (w.style & WS_MINIMIZE) return HTCAPTION;
  if (in_rect(l.client, pt)) return HTCLIENT;
  if (!in_rect(l.inner, pt)) {
    if (!l.thick) return HTBORDER;
    // Corners reach a caption button's size along each edge, further than the frame is thick. With
    // a window from 0,0 to 200,100, a frame of 4 and a size of 18, the point 2,10 is HTTOPLEFT and
    // 2,50 is HTLEFT.
    int cx = GetSystemMetrics(SM_CXSIZE), cy = GetSystemMetrics(SM_CYSIZE);
    bool left = pt.x < l.window.left + cx, right = pt.x >= l.window.right - cx;
    bool top = pt.y < l.window.top + cy, bottom = pt.y >= l.window.bottom - cy;
    if (pt.x < l.inner.left) return top ? HTTOPLEFT : bottom ? HTBOTTOMLEFT : HTLEFT;
    if (pt.x >= l.inner.right) return top ? HTTOPRIGHT : bottom ? HTBOTTOMRIGHT : HTRIGHT;
    if (pt.y < l.inner.top) return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
    return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
  }
  if (l.has_caption && in_rect(l.caption, pt)) {
    // The boxes lie inside the caption, so they are tried before the plain HTCAPTION answer.
    if (l.has_sysmenu && in_rect(l.sysmenu, pt)) return HTSYSMENU;
    if (l.has_maxbox && in_rect(l.maxbox, pt)) return HTMAXBUTTON;
    if (l.has_minbox && in_rect(l.minbox, pt)) return HTMINBUTTON;
    return HTCAPTION;
  }
  if (l.has_menu && in_rect(l.menu, pt)) return HTMENU;
  if (l.has_grip && in_rect(l.grip, pt)) return l.thick ? HTGROWBOX : HTNOWHERE;
  if (l.has_vscroll && in_rect(l.vscroll, pt)) return HTVSCROLL;
  if (l.has_hscroll && in_rect(l.hscroll, pt)) return HTHSCROLL;
  return HTNOWHERE;
}

}  // namespace tarn::user
