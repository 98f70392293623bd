/*
 * Decides which child windows cover a form's surface and keeps painting off them. ChildArea judges
 * each child, saying whether it counts and where it lies; one caller cuts the result out of a
 * device context's clip region, the other out of a new region. Drawn objects are taken out
 * afterwards by the Frm calls. The remaining functions repaint what lies under a window and answer
 * small questions about tiling and scroll ranges.
 */
#include "windows/child_clipping.h"

#include "windows/containers.h"
#include "windows/drawn_objects.h"
#include "windows/lib_startup.h"
#include "windows/prop_block.h"
#include "windows/window_identity.h"
#include "windows/windows.h"

namespace {
// A child's area in its parent's client coordinates, or false when it
// is not taken.
bool ChildArea(HWND parent, HWND child, WORD flags, bool forRegion, RECT* r) {
  bool visible = IsWindowVisible(child);
  if (!WndIsOwnWindow(child)) {
    if (!visible || !(flags & WND_EXCLUDE_OTHERS)) return false;
    return WndGetItemRect(child, r);
  }
  WORD type = WndGetItemType(child);
  if (!visible && !(flags & WND_EXCLUDE_HIDDEN)) return false;
  if (WndIsComboListBox(child) && !visible) return false;
  if (type == 9 || type == 17 || (type == 22 && WndTestCustomFlags(child, 1))) return false;
  // Types 16 and 18 count only for a clip region and only with WND_EXCLUDE_GRAPHICS; a computed
  // region keeps their area. The window may supply its own rectangle, and an answer of 0 falls
  // back to the item rectangle.
  if (type == 16 || type == 18) {
    if (forRegion || !(flags & WND_EXCLUDE_GRAPHICS)) return false;
    if (!SendMessage(child, 1037, 0, reinterpret_cast<LPARAM>(r))) WndGetItemRect(child, r);
    return true;
  }
  if (!(flags & WND_EXCLUDE_OTHERS)) return false;
  WndGetItemRect(child, r);
  // Leaves room for a border one pixel outside the child: (10, 10, 50, 30) becomes (9, 9, 51, 31).
  if (WndFormHasFlag(parent, WND_FF_ETCHED) && WndHas3dBorder(child, type)) InflateRect(r, 1, 1);
  return true;
}
}  // namespace

void WndExcludeChildren(HWND window, HDC dc, WORD flags) {
  for (HWND c = GetWindow(window, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    RECT r;
    if (ChildArea(window, c, flags, false, &r)) ExcludeClipRect(dc, r.left, r.top, r.right, r.bottom);
  }
  if (flags & (WND_EXCLUDE_GRAPHICS | WND_EXCLUDE_TEXTS)) FrmExcludeDrawnObjects(window, dc, flags);
}

HRGN WndClientMinusChildren(HWND window) {
  RECT client;
  GetClientRect(window, &client);
  HRGN region = CreateRectRgnIndirect(&client);
  bool run = WndIsRunMode(window);
  for (HWND c = GetWindow(window, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    RECT r;
    // In run mode the flags are 2 and hidden children leave the region alone; otherwise 0x12 lets
    // hidden items count too.
    WORD flags = WND_EXCLUDE_OTHERS | (run ? 0 : WND_EXCLUDE_HIDDEN);
    if (!ChildArea(window, c, flags, true, &r)) continue;
    HRGN part = CreateRectRgnIndirect(&r);
    CombineRgn(region, region, part, RGN_DIFF);
    DeleteObject(part);
  }
  FrmSubtractDrawnTexts(window, region);
  // The caller owns the region and must delete it.
  return region;
}

BOOL WndIsTiledToParent(HWND window) {
  WORD type = WndGetItemType(window);
  if (type == 18) return (SendMessage(window, 1026, 0, 0) & 0x40) != 0;
  return type == 22 && WndTestCustomFlags(window, 4);
}

void WndRefreshScreenArea(HWND window) {
  if (window && WndIsGraphicItem(window)) {
    RECT r;
    if (WndGetItemRect(window, &r)) InvalidateRect(GetParent(window), &r, TRUE);
    return;
  }
  RECT r{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  if (window) GetWindowRect(window, &r);
  // Showing and then destroying a popup of the same size makes the system repaint what it covered;
  // showing it without activation leaves the active window as it was.
  HWND cover = CreateWindow("Tarn:FedHack", "", WS_POPUP, r.left, r.top, r.right - r.left, r.bottom - r.top, 0, 0,
                            wndInstance, nullptr);
  if (!cover) return;
  ShowWindow(cover, SW_SHOWNOACTIVATE);
  UpdateWindow(cover);
  DestroyWindow(cover);
}

void WndGetScrollRangeIfShown(HWND window, int bar, int* minimum, int* maximum) {
  *minimum = *maximum = 0;
  if (GetWindowLong(window, GWL_STYLE) & (bar ? WS_VSCROLL : WS_HSCROLL))
    GetScrollRange(window, bar ? SB_VERT : SB_HORZ, minimum, maximum);
}
