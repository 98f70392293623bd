// "KPCanvas21": a plain surface in the colours its parent gives it, that
// tells its parent of clicks as a button would.
#include "platform/ctrls/kctrl_internal.h"

namespace tarn::ctrls {

namespace {

void notify(HWND hwnd, int code) {
  HWND parent = GetParent(hwnd);
  if (parent) SendMessage(parent, WM_COMMAND, GetDlgCtrlID(hwnd), MAKELPARAM(hwnd, static_cast<WORD>(code)));
}

LRESULT canvas_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CREATE:
      query_colors(hwnd, KPK_CANVAS);
      return 0;
    case WM_NCDESTROY:
      drop_colors(hwnd);
      break;
    case WM_ERASEBKGND: {
      RECT r;
      GetClientRect(hwnd, &r);
      HDC dc = static_cast<HDC>(wp);
      HBRUSH own = apply_colors(hwnd, dc);
      HBRUSH back = own ? own : CreateSolidBrush(GetSysColor(COLOR_WINDOW));
      FillRect(dc, &r, back);
      if (!own) DeleteObject(back);
      return 1;
    }
    case WM_LBUTTONDOWN:
      notify(hwnd, BN_CLICKED);
      return 0;
    case WM_LBUTTONDBLCLK:
      notify(hwnd, BN_DOUBLECLICKED);
      return 0;
    default:
      break;
  }
  return DefWindowProc(hwnd, msg, wp, lp);
}

}  // namespace

void register_canvas() { register_own_class("KPCanvas21", canvas_proc, CS_DBLCLKS, 0); }

}  // namespace tarn::ctrls
