// The 3-D frame of a control on an etched form: a sunken edge one pixel
// outside the control's window, drawn on its parent.
#include "platform/ctrls/kctrl_internal.h"

namespace tarn::ctrls {

namespace {

// The window's rectangle in its parent's client coordinates.
bool rect_in_parent(HWND ctl, RECT& r) {
  HWND parent = GetParent(ctl);
  if (!IsWindow(ctl) || !parent) return false;
  GetWindowRect(ctl, &r);
  POINT pts[2] = {{r.left, r.top}, {r.right, r.bottom}};
  MapWindowPoints(0, parent, pts, 2);
  r = RECT{pts[0].x, pts[0].y, pts[1].x, pts[1].y};
  return true;
}

void line(HDC dc, int l, int t, int r, int b, int sys_color) {
  RECT rc{l, t, r, b};
  HBRUSH br = CreateSolidBrush(GetSysColor(sys_color));
  FillRect(dc, &rc, br);
  DeleteObject(br);
}

void draw_around(HWND ctl) {
  RECT r;
  if (!rect_in_parent(ctl, r) || !IsWindowVisible(ctl)) return;
  HWND parent = GetParent(ctl);
  HDC dc = GetDC(parent);
  InflateRect(&r, 1, 1);
  line(dc, r.left, r.top, r.right, r.top + 1, COLOR_BTNSHADOW);
  line(dc, r.left, r.top, r.left + 1, r.bottom, COLOR_BTNSHADOW);
  line(dc, r.left, r.bottom - 1, r.right, r.bottom, COLOR_BTNHIGHLIGHT);
  line(dc, r.right - 1, r.top, r.right, r.bottom, COLOR_BTNHIGHLIGHT);
  ReleaseDC(parent, dc);
}

void erase_around(HWND ctl) {
  RECT r;
  if (!rect_in_parent(ctl, r)) return;
  InflateRect(&r, 1, 1);
  // The parent repaints the strip; the control's own area is left to it.
  HWND parent = GetParent(ctl);
  RECT strips[4] = {{r.left, r.top, r.right, r.top + 1},
                    {r.left, r.top, r.left + 1, r.bottom},
                    {r.left, r.bottom - 1, r.right, r.bottom},
                    {r.right - 1, r.top, r.right, r.bottom}};
  for (const RECT& s : strips) InvalidateRect(parent, &s, TRUE);
}

}  // namespace

}  // namespace tarn::ctrls

using namespace tarn::ctrls;

void WINAPI KpDrawFrame(HWND ctl) { draw_around(ctl); }

void WINAPI KpEraseFrame(HWND ctl) { erase_around(ctl); }

void WINAPI KpDrawComboFrame(HWND combo, HWND list) {
  draw_around(combo);
  if (list && IsWindow(list) && IsWindowVisible(list) && GetParent(list) == GetParent(combo)) draw_around(list);
}

void WINAPI KpEraseComboFrame(HWND combo, HWND list) {
  erase_around(combo);
  if (list && IsWindow(list) && GetParent(list) == GetParent(combo)) erase_around(list);
}
