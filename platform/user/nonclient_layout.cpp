// Where the client area lies inside a window of a given style: borders,
// frames, caption and window scroll bars of the Windows 3.x look.
#include "platform/user/user_internal.h"

namespace tarn::user {

namespace {

int frame_inset(DWORD style, DWORD exstyle, bool horizontal) {
  if (style & WS_THICKFRAME) return GetSystemMetrics(horizontal ? SM_CXFRAME : SM_CYFRAME);
  if ((exstyle & WS_EX_DLGMODALFRAME) || ((style & WS_DLGFRAME) && !(style & WS_BORDER)))
    return GetSystemMetrics(horizontal ? SM_CXDLGFRAME : SM_CYDLGFRAME);
  if (style & WS_BORDER) return GetSystemMetrics(horizontal ? SM_CXBORDER : SM_CYBORDER);
  return 0;
}

}  // namespace

int menu_bar_height(HWND hwnd);

RECT client_for_style(DWORD style, DWORD exstyle, bool menu, const RECT& wnd) {
  RECT r = wnd;
  if (style & WS_MINIMIZE) return r;  // an icon is all client
  int fx = frame_inset(style, exstyle, true), fy = frame_inset(style, exstyle, false);
  r.left += fx;
  r.right -= fx;
  r.top += fy;
  r.bottom -= fy;
  if ((style & WS_CAPTION) == WS_CAPTION) r.top += GetSystemMetrics(SM_CYCAPTION) - GetSystemMetrics(SM_CYBORDER);
  if (menu) r.top += GetSystemMetrics(SM_CYMENU) + GetSystemMetrics(SM_CYBORDER);
  if (style & WS_VSCROLL) r.right -= GetSystemMetrics(SM_CXVSCROLL);
  if (style & WS_HSCROLL) r.bottom -= GetSystemMetrics(SM_CYHSCROLL);
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

RECT default_client_from_window(const Window& w, const RECT& wnd) {
  bool menu = !(w.style & WS_CHILD) && w.id != 0 && menu_bar_height(w.hwnd) > 0;
  return client_for_style(w.style, w.exstyle, menu, wnd);
}

// Until menus draw themselves a menu bar takes the standard height.
int menu_bar_height(HWND hwnd) {
  Window* w = get_window(hwnd);
  return (w && !(w->style & WS_CHILD) && w->id) ? GetSystemMetrics(SM_CYMENU) : 0;
}

}  // namespace tarn::user

using namespace tarn::user;

void AdjustWindowRectEx(RECT* r, DWORD style, BOOL menu, DWORD exstyle) {
  if (!r) return;
  // The inverse of the client layout, without scroll bars (as Windows).
  RECT probe{0, 0, 1000, 1000};
  RECT c = client_for_style(style & ~(WS_VSCROLL | WS_HSCROLL | WS_MINIMIZE), exstyle, menu != 0, probe);
  r->left -= c.left - probe.left;
  r->top -= c.top - probe.top;
  r->right += probe.right - c.right;
  r->bottom += probe.bottom - c.bottom;
}

void AdjustWindowRect(RECT* r, DWORD style, BOOL menu) { AdjustWindowRectEx(r, style, menu, 0); }
