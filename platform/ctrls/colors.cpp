// The colours a parent gives the library's controls: the query, the two
// setters, and answering WM_CTLCOLOR with them while a control paints.
#include "platform/ctrls/kctrl_internal.h"

#include <memory>
#include <unordered_map>

namespace tarn::ctrls {

namespace {

std::unordered_map<HWND, ControlColors>& table() {
  static auto* t = new std::unordered_map<HWND, ControlColors>();
  return *t;
}

// A parent whose procedure is wrapped while one of its controls runs.
struct Wrapped {
  WNDPROC old = nullptr;
  int depth = 0;
};

std::unordered_map<HWND, Wrapped>& wrapped() {
  static auto* t = new std::unordered_map<HWND, Wrapped>();
  return *t;
}

LRESULT parent_hook(HWND parent, UINT msg, WPARAM wp, LPARAM lp) {
  auto it = wrapped().find(parent);
  if (it == wrapped().end()) return DefWindowProc(parent, msg, wp, lp);
  WNDPROC old = it->second.old;
  LRESULT r = CallWindowProc(old, parent, msg, wp, lp);
  if (msg == WM_CTLCOLOR) {
    HWND ctl = static_cast<HWND>(LOWORD(static_cast<DWORD>(lp)));
    HBRUSH own = apply_colors(ctl, static_cast<HDC>(wp));
    if (own) r = own;
  }
  return r;
}

}  // namespace

ControlColors& colors_of(HWND ctl) { return table()[ctl]; }

ControlColors* find_colors(HWND ctl) {
  auto it = table().find(ctl);
  return it == table().end() ? nullptr : &it->second;
}

void drop_colors(HWND ctl) { table().erase(ctl); }

void query_colors(HWND ctl, int kind) {
  HWND parent = GetParent(ctl);
  if (!parent) return;
  SendMessage(parent, KPM_QUERYCOLORS, ctl, MAKELPARAM(GetDlgCtrlID(ctl), kind));
}

HBRUSH apply_colors(HWND ctl, HDC dc) {
  ControlColors* c = find_colors(ctl);
  if (!c) return 0;
  if (c->text != KP_CLR_NONE) SetTextColor(dc, c->text);
  if (!c->brush) return 0;
  LOGBRUSH lb{};
  if (GetObject(c->brush, sizeof lb, &lb) && lb.lbStyle == BS_SOLID) SetBkColor(dc, lb.lbColor);
  return c->brush;
}

LRESULT call_with_colors(WNDPROC base, HWND ctl, UINT msg, WPARAM wp, LPARAM lp) {
  ControlColors* c = find_colors(ctl);
  HWND parent = GetParent(ctl);
  if (!c || !parent || (c->text == KP_CLR_NONE && !c->brush)) return CallWindowProc(base, ctl, msg, wp, lp);
  Wrapped& w = wrapped()[parent];
  if (w.depth++ == 0) w.old = SetWindowProc(parent, parent_hook);
  LRESULT r = CallWindowProc(base, ctl, msg, wp, lp);
  // The map may have grown meanwhile: look the parent up again.
  auto it = wrapped().find(parent);
  if (it != wrapped().end() && --it->second.depth == 0) {
    // Put the parent's procedure back unless someone subclassed it since;
    // then the hook stays in its chain and keeps forwarding.
    if (IsWindow(parent) && GetWindowProc(parent) == parent_hook) {
      SetWindowProc(parent, it->second.old);
      wrapped().erase(it);
    } else if (!IsWindow(parent)) {
      wrapped().erase(it);
    }
  }
  return r;
}

}  // namespace tarn::ctrls

using namespace tarn::ctrls;

COLORREF WINAPI KpSetTextColor(HWND ctl, int /*index*/, COLORREF color) {
  if (!IsWindow(ctl)) return KP_CLR_NONE;
  ControlColors& c = colors_of(ctl);
  COLORREF old = c.text;
  c.text = color;
  if (old != color) InvalidateRect(ctl, nullptr, TRUE);
  return old;
}

HBRUSH WINAPI KpSetBrush(HWND ctl, HBRUSH brush) {
  if (!IsWindow(ctl)) return 0;
  ControlColors& c = colors_of(ctl);
  HBRUSH old = c.brush;
  c.brush = brush;
  if (old != brush) InvalidateRect(ctl, nullptr, TRUE);
  return old;
}
