/*
 * Places a combo box's linked list window under the box and works out where its button is.
 * FedShowComboList sends the show message and calls FedKeepComboList afterwards, so the list is
 * put in place after each change.
 */
#include "designer/combo_parts.h"

#include <algorithm>

#include "platform/user/controls.h"
#include "windows/window_identity.h"

namespace {
constexpr UINT kShowDropDown = 1039;
}  // namespace

void FedKeepComboList(HWND combo) {
  HWND list = WndGetLinkedWindow(combo);
  // A list that is the combo's own child needs no placing.
  if (!list || GetParent(list) == combo) return;
  RECT box, now;
  GetWindowRect(combo, &box);
  GetWindowRect(list, &now);
  // Right edges line up and the borders overlap: a box ending at 200 with a list 120 wide puts the
  // list at 80.
  POINT at{box.right - (now.right - now.left), box.bottom - GetSystemMetrics(SM_CYBORDER)};
  HWND parent = GetParent(list);
  // SetWindowPos takes parent coordinates for a child window but screen coordinates for a popup.
  if (parent && (GetWindowLong(list, GWL_STYLE) & WS_CHILD)) ScreenToClient(parent, &at);
  POINT was{now.left, now.top};
  if (parent && (GetWindowLong(list, GWL_STYLE) & WS_CHILD)) ScreenToClient(parent, &was);
  if (was.x == at.x && was.y == at.y) return;
  SetWindowPos(list, 0, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  InvalidateRect(list, nullptr, TRUE);
}

void FedShowComboList(HWND combo, BOOL show) {
  HWND list = WndGetLinkedWindow(combo);
  HWND parent = list ? GetParent(list) : 0;
  HWND hack = 0;
  if (list && show && !IsWindowVisible(list) && parent) {
    // Shown from a hidden popup at the parent's origin, so that the list
    // opens where the box is and not where its parent last was.
    POINT origin{0, 0};
    ClientToScreen(GetParent(combo) ? GetParent(combo) : combo, &origin);
    hack = CreateWindow("Tarn:FedHack", "", WS_POPUP, origin.x, origin.y, 1, 1, 0, 0, 0, nullptr);
    if (hack) SetParent(list, hack);
  }
  SendMessage(combo, kShowDropDown, show ? TRUE : FALSE, 0);
  FedKeepComboList(combo);
  if (hack) {
    // The list must leave the helper before that is destroyed, or it would be destroyed with it.
    // The new parent changes its coordinates, so it is placed again.
    SetParent(list, parent);
    FedKeepComboList(combo);
    UpdateWindow(list);
    DestroyWindow(hack);
  }
}

void FedComboButtonRect(HWND combo, RECT* rect) {
  *rect = RECT{0, 0, 0, 0};
  if ((GetWindowLong(combo, GWL_STYLE) & 3) == CBS_SIMPLE) return;
  RECT w;
  GetWindowRect(combo, &w);
  int bottom = w.bottom;
  if (HWND list = WndGetLinkedWindow(combo); list && IsWindowVisible(list)) {
    RECT l;
    GetWindowRect(list, &l);
    // An open list may overlap the box, so the button stops at its top.
    bottom = std::min<int>(bottom, l.top);
  }
  POINT a{w.right - GetSystemMetrics(SM_CXVSCROLL), w.top}, b{w.right, bottom};
  ScreenToClient(combo, &a);
  ScreenToClient(combo, &b);
  *rect = RECT{a.x, a.y, b.x, b.y};
}
