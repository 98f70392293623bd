// Design sync of what lies around and beneath a form's controls: the
// accessory frame and its bars, the display style, graphics tiled to
// their parent and the z-order of frames, lines and pictures.
#include <vector>

#include "model/data_records.h"
#include "model/item_find.h"
#include "model/item_nav.h"
#include "model/outline.h"
#include "model/type_info.h"
#include "model/window_maps.h"
#include "windows/accessory_frames.h"
#include "windows/apply_attrs.h"
#include "windows/child_clipping.h"
#include "windows/design_sync.h"
#include "windows/fonts.h"
#include "windows/form_services.h"
#include "windows/geometry.h"
#include "windows/item_attrs.h"
#include "windows/item_geometry.h"
#include "windows/window_identity.h"
#include "windows/window_lists.h"
#include "windows/windows.h"

namespace {

constexpr WORD kEtchedFormFlags = 0x100 | 0x200;
constexpr WORD kEtchedBarFlag = 0x400;
constexpr WORD kTiledFlag = 4;

// Turns a null or already destroyed handle into 0, so callers need a single test.
HWND Live(HWND w) { return w && IsWindow(w) ? w : 0; }

bool IsGraphicType(WORD type) { return type == itype::Frame || type == itype::Line || type == itype::Pict; }

// Lives on the stack of WndOrderGraphics and reaches NextGraphic as an LPARAM.
struct GraphicOrder {
  std::vector<HWND> windows;
};

// Answers the window after `previous` by searching the list: with windows A, B, C, a null
// `previous` gives A, A gives B, and C or a window not in the list gives 0, which ends the
// sequence.
HWND NextGraphic(HWND, HWND previous, UINT, LPARAM param) {
  auto* order = reinterpret_cast<GraphicOrder*>(param);
  if (!previous) return order->windows.empty() ? 0 : order->windows.front();
  for (size_t i = 0; i + 1 < order->windows.size(); ++i)
    if (order->windows[i] == previous) return order->windows[i + 1];
  return 0;
}

}  // namespace

void WndOrderGraphics(HWND parent) {
  HITEM item = Live(parent) ? ItemOfWindow(parent) : 0;
  if (!item) return;
  // The parent's frames, lines and pictures in outline order.
  GraphicOrder order;
  OutlCall(OutlOfWindow(parent), [](HITEM item, HWND parent, GraphicOrder* order) {
    // The walk is depth first, so the first item that is not a descendant of the parent item ends
    // it.
    for (HITEM h = ItemNextInTree(item); h && ItemIsAncestorOf(item, h); h = ItemNextInTree(h)) {
      if (!IsGraphicType(ItemGetType(h))) continue;
      HWND w = ItemWindow(h);
      // Deeper descendants are visited too, but only direct child windows of `parent` share one
      // z-order and may be listed.
      if (Live(w) && GetParent(w) == parent) order->windows.push_back(w);
    }
    return 0;
  }, item, parent, &order);
  if (!order.windows.empty()) WndRestackGraphics(parent, NextGraphic, reinterpret_cast<LPARAM>(&order));
}

void WndApplyTileToParent(WORD outline, HITEM item, HWND window, BOOL resize) {
  if (!Live(window) || !item || WndGetItemType(window) != itype::CustControl) return;
  BOOL tiled = OutlCall(outline, [](HITEM i) { return WndAttrYes(i, itype::CustTileToParent); }, item);
  HWND parent = GetParent(window);
  // Both sides are negated to compare truth values, since a flag test may yield 4 where the
  // attribute yields 1. An unchanged state moves nothing.
  if (!tiled != !WndTestCustomFlags(window, kTiledFlag) && resize && parent) {
    if (tiled) {
      RECT r;
      GetClientRect(parent, &r);
      WndSetPos(window, 0, 0, 0, r.right, r.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
      // The item's place is worked out with the character size of the parent's font, so it must be
      // measured first.
      POINT cs{};
      WndGetFontCharSize(static_cast<HFONT>(SendMessage(parent, WM_GETFONT, 0, 0)), &cs);
      WndGeometry g;
      WndGetItemGeometry(outline, item, FALSE, &g, &cs);
      WndSetPos(window, 0, g.x, g.y, g.width, g.height, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Posted rather than sent, so it is handled after the flag below is stored. Its size parameter
    // is 0 and tells the receiver nothing about the real client area.
    if (!IsIconic(parent)) PostMessage(parent, WM_SIZE, SIZE_RESTORED, 0);
  }
  // Stored last because the comparison above needs the old flag; it is updated even when `resize`
  // is FALSE.
  WndSetCustomFlags(window, kTiledFlag, tiled);
}

void WndRelayoutFormBars(HWND frame) {
  if (!Live(frame)) return;
  WORD type = WndGetItemType(frame);
  if (type != itype::AccFrame && type != itype::MDIWindow) return;
  HWND bar = Live(GetDlgItem(frame, WND_TOOLBAR_ID));
  // Read before the item's setting is applied, so that the final comparison can detect a bar that
  // changed sides and repaint it.
  WORD side = bar ? WndGetToolBarSide(bar) : 0;
  if (bar) WndSetToolBarSideFromItem(bar);
  WndShowFormBars(frame);
  WndLayoutFormBars(frame);
  if (bar && side != WndGetToolBarSide(bar)) InvalidateRect(bar, nullptr, TRUE);
}

void WndApplyDisplayStyle(HWND window) {
  if (!Live(window)) return;
  if (auto refresh = WndGetDesignSyncHooks().refreshDesignWindow) {
    refresh(window);
    return;
  }
  HITEM item = ItemOfWindow(window);
  bool bar = WndGetItemType(window) == itype::FormToolBar;
  BOOL etched = item && WndGetItemDisplayStyle(OutlOfWindow(window), item) == 2;
  // The mask is 0x700 for a tool bar and 0x300 for other windows. A window without an item counts
  // as not etched.
  WndSetFormFlags(window, static_cast<WORD>(kEtchedFormFlags | (bar ? kEtchedBarFlag : 0)), etched);
  // An etched bar's border is twice as wide: its frame is measured and
  // painted again even where the layout keeps its rectangle.
  if (bar)
    SetWindowPos(window, 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  // Harmless for other parents, as the callee returns unless the window is an accessory frame or
  // MDI window.
  if (bar) WndRelayoutFormBars(GetParent(window));
  InvalidateRect(window, nullptr, TRUE);
}

// TRUE means `recreate` was called, so the caller should no longer rely on the handle it passed
// in.
BOOL WndApplyAccessorySetting(WORD outline, HWND window, HWND (*recreate)(WORD, HITEM, HWND)) {
  // A tool bar stands for its form.
  HWND form = WndGetItemType(window) == itype::FormToolBar ? Live(WndFormOfToolBar(window)) : window;
  HITEM item = form ? ItemOfWindow(form) : 0;
  if (!item) return FALSE;
  HWND frame = WndIsClientChild(form) ? Live(GetParent(form)) : 0;
  bool mdi = WndGetItemType(form) == itype::MDIWindow;
  bool inFrame = frame && WndGetItemType(frame) == itype::AccFrame;
  // A form with accessories enabled but no frame compares false with true and is made again, as is
  // a framed form whose accessories were turned off. An MDI window carries its bars itself, so it
  // is only laid out again.
  if (!mdi && inFrame != !!WndAccessoriesEnabled(outline, item)) {
    recreate(outline, item, form);
    return TRUE;
  }
  if (mdi) WndRelayoutFormBars(form);
  else if (inFrame) WndRelayoutFormBars(frame);
  return FALSE;
}
