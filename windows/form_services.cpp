// Form services of controls and their graphics: paging and scrolling a
// control into view, and the z-order of frames, lines and pictures.
#include "windows/form_services.h"

#include "platform/user/user.h"
#include "windows/child_clipping.h"
#include "windows/design_hooks.h"
#include "windows/geometry.h"
#include "windows/window_identity.h"
#include "windows/windows.h"

void WndScrollPageKey(HWND window, BOOL forward, const POINT* units) {
  WORD type = WndGetItemType(window);
  if (type == 66 || type == 270 || !units) return;
  BOOL horizontal = GetKeyState(VK_CONTROL) < 0;
  BOOL line = GetKeyState(VK_SHIFT) < 0;
  int code = line ? (forward ? SB_LINEDOWN : SB_LINEUP) : (forward ? SB_PAGEDOWN : SB_PAGEUP);
  WndScrollItem(window, type, nullptr, horizontal ? 0 : 1, code, 0, horizontal ? units->x : units->y);
}

void WndScrollIntoView(HWND control) {
  HWND form = control ? GetParent(control) : 0;
  if (!form || !WndIsFormClass(form)) return;
  RECT r;
  GetWindowRect(control, &r);
  ScreenToClient(form, reinterpret_cast<POINT*>(&r.left));
  ScreenToClient(form, reinterpret_cast<POINT*>(&r.right));
  POINT units;
  WndGetScrollUnits(form, &units);
  WndEnsureVisible(form, r.left, r.top, r.right, r.bottom, 0, 0, WS_HSCROLL | WS_VSCROLL, units.x, units.y);
}

WORD WndGetTiledChildType(HWND window, BOOL* graphic) {
  if (graphic) *graphic = FALSE;
  HWND first = GetWindow(window, GW_CHILD);
  for (HWND c = first ? GetWindow(first, GW_HWNDLAST) : 0; c; c = GetWindow(c, GW_HWNDPREV)) {
    if (!WndIsOwnWindow(c) || !IsWindowVisible(c)) continue;
    WORD type = WndGetItemType(c);
    if (type == 9) continue;
    if (type == 16 || type == 17) {
      if (graphic) *graphic = TRUE;
      continue;
    }
    if (type == 18 && graphic) *graphic = TRUE;
    if ((type == 18 || type == 22) && WndIsTiledToParent(c)) return type;
    return 0;
  }
  return 0;
}

namespace {

constexpr UINT kKeepPlace = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;

// Places w directly above target in the z-order, or at the bottom.
void PlaceAbove(HWND w, HWND target) {
  if (target == HWND_BOTTOM) {
    SetWindowPos(w, HWND_BOTTOM, 0, 0, 0, 0, kKeepPlace);
    return;
  }
  HWND after = GetWindow(target, GW_HWNDPREV);
  if (after == w) return;
  SetWindowPos(w, after ? after : HWND_TOP, 0, 0, 0, 0, kKeepPlace);
}

// A design window shows its grab handles on top of what was restacked.
void RaiseHandles(HWND parent) {
  if (!WndIsRunMode(parent)) WndDesigner().raiseGrabHandles(parent);
}

}  // namespace

void WndRestackGraphics(HWND parent, WndGraphicEnumProc next, LPARAM param) {
  // Tiled graphics stay beneath every untiled one, each kind in outline
  // order: p is the last placed untiled window, or the topmost tiled one
  // while no untiled window was placed.
  HWND p = HWND_BOTTOM, lastTiled = HWND_BOTTOM;
  bool untiledPlaced = false;
  for (HWND w = next(parent, 0, GW_CHILD, param); w; w = next(parent, w, GW_HWNDNEXT, param)) {
    if (WndIsTiledToParent(w)) {
      PlaceAbove(w, lastTiled);
      lastTiled = w;
      if (!untiledPlaced) p = w;
    } else {
      PlaceAbove(w, p);
      p = w;
      untiledPlaced = true;
    }
  }
  RaiseHandles(parent);
}

void WndRestackGraphic(HWND parent, HWND window, WndGraphicEnumProc next, LPARAM param) {
  if (!parent || !window || GetParent(window) != parent) return;
  // The lowest child that is no graphic, from the bottom of the z-order up.
  HWND lowest = 0;
  HWND first = GetWindow(parent, GW_CHILD);
  for (HWND c = first ? GetWindow(first, GW_HWNDLAST) : 0; c && !lowest; c = GetWindow(c, GW_HWNDPREV))
    if (WndIsOwnWindow(c) && !WndIsGraphicType(WndGetItemType(c))) lowest = c;
  bool tiled = WndIsTiledToParent(window) != 0;
  HWND firstUntiled = 0, below = 0;
  bool after = false;
  for (HWND w = next(parent, 0, GW_CHILD, param); w && !below; w = next(parent, w, GW_HWNDNEXT, param)) {
    bool t = WndIsTiledToParent(w) != 0;
    if (!t && !firstUntiled && w != window) firstUntiled = w;
    if (w == window) after = true;
    else if (after && t == tiled) below = w;
  }
  // Just below the next window of its kind; without one, an untiled window
  // goes below the lowest control and a tiled one below the first untiled.
  HWND target = below ? below : !tiled ? lowest : firstUntiled;
  if (target && target != window) SetWindowPos(window, target, 0, 0, 0, 0, kKeepPlace);
  else if (!target) SetWindowPos(window, HWND_BOTTOM, 0, 0, 0, 0, kKeepPlace);
  RaiseHandles(parent);
}
