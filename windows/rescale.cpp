/*
 * Rescales a window and its descendants from one character size to another. Form containers first
 * pass the change to their children and drawn objects, then resize their own frame; other items
 * are moved and resized within their parent. Pixels go through form units on the way, so both
 * character sizes must be valid.
 */
#include "windows/rescale.h"

#include "windows/drawn_objects.h"
#include "windows/geometry.h"
#include "windows/prop_block.h"
#include "windows/window_identity.h"
#include "windows/window_lists.h"
#include "windows/windows.h"

namespace {
int Convert(int pixels, BOOL vertical, const POINT* from, const POINT* to) {
  LONG units = WndPixelsToUnits(pixels, vertical, from->x, from->y);
  return WndUnitsToPixels(to->x, to->y, vertical, units);
}

// A minimized or maximized frame gives its restored rectangle. For a child that is relative to the
// parent's client area, so it is turned into screen coordinates to match the other branch.
RECT FrameRect(HWND frame) {
  RECT r{};
  if (IsIconic(frame) || IsZoomed(frame)) {
    WINDOWPLACEMENT wp{};
    wp.length = sizeof wp;
    GetWindowPlacement(frame, &wp);
    r = wp.rcNormalPosition;
    if (WndIsChildStyle(frame) && GetParent(frame)) {
      ClientToScreen(GetParent(frame), reinterpret_cast<POINT*>(&r.left));
      ClientToScreen(GetParent(frame), reinterpret_cast<POINT*>(&r.right));
    }
  } else {
    GetWindowRect(frame, &r);
  }
  return r;
}

void ToParentClient(HWND window, RECT* r) {
  if (HWND parent = GetParent(window)) {
    ScreenToClient(parent, reinterpret_cast<POINT*>(&r->left));
    ScreenToClient(parent, reinterpret_cast<POINT*>(&r->right));
  }
}

constexpr UINT kKeep = SWP_NOACTIVATE | SWP_NOZORDER;
}  // namespace

void WndRescaleItem(HWND window, const POINT* from, const POINT* to) {
  if (!window || !IsWindow(window)) return;
  WORD type = WndGetItemType(window);
  bool container = type == 1 || type == 2 || type == 66 || type == 270;
  if (container && WndIsFormClass(window)) {
    // Brackets the children's moves so that they are handled as one batch; begin and end must stay
    // paired.
    WndBeginDefer();
    for (HWND c = GetWindow(window, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
      if (!WndIsHandleClass(c) && !WndIsComboListBox(c)) WndRescaleItem(c, from, to);
    WndEndDefer();
    FrmRescaleDrawnObjects(window, from, to);
  }
  if (container || type == 19 || type == 403) {
    HWND frame = WndIsClientChild(window) ? GetParent(window) : window;
    RECT r = FrameRect(frame);
    if (type == 270) {
      // A tool bar changes in thickness alone and keeps one edge fixed: left for side 16, right
      // for 32, bottom for 64, top otherwise.
      WORD side = WndGetToolBarSide(window);
      if (side == 16 || side == 32) {
        int w = Convert(r.right - r.left, FALSE, from, to);
        if (side == 16) r.right = r.left + w;
        else r.left = r.right - w;
      } else {
        int h = Convert(r.bottom - r.top, TRUE, from, to);
        if (side == 64) r.top = r.bottom - h;
        else r.bottom = r.top + h;
      }
      ToParentClient(frame, &r);
      WndSetPos(frame, 0, r.left, r.top, r.right - r.left, r.bottom - r.top, kKeep);
      return;
    }
    // Other containers keep their position and change size only.
    WndSetPos(frame, 0, 0, 0, Convert(r.right - r.left, FALSE, from, to), Convert(r.bottom - r.top, TRUE, from, to),
              kKeep | SWP_NOMOVE);
    return;
  }
  RECT r{};
  WndGetItemRect(window, &r);
  if (type == 15) r.bottom += WndGetDropDownHeight(window);
  POINT scroll{0, 0};
  WndGetScrollOffset(GetParent(window), 1, &scroll);
  // Scaling applies to the unscrolled position. At left 20 with scroll 80, growth by a quarter
  // turns 100 into 125, which is 45 after scrolling is taken off again.
  int x = Convert(r.left + scroll.x, FALSE, from, to) - scroll.x;
  int y = Convert(r.top + scroll.y, TRUE, from, to) - scroll.y;
  int w = Convert(r.right - r.left, FALSE, from, to);
  int h = Convert(r.bottom - r.top, TRUE, from, to);
  if (type == 15 && WndIsRunMode(window)) SendMessage(window, 1039, 0, 0);
  WndSetPos(window, 0, x, y, w, h, kKeep);
}
