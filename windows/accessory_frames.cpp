/*
 * Runs the outer frame that surrounds a form or MDI window with a tool bar, a status bar and an
 * inner client window. WndCreateAccFrame makes the frame and rewrites the caller's geometry to
 * suit the inner window. During WM_NCCREATE the frame procedure records the item and outline in
 * window properties, then calls the host slot with code 1 to make the bars; WM_SIZE calls it with
 * code 2 to lay them out. Layout goes from the status bar to the tool bar to the inner window,
 * because each takes the room the earlier ones leave. The children are looked up by id each time,
 * so no handles are kept here.
 */
#include "windows/accessory_frames.h"

#include "model/type_info.h"
#include "model/outline_items.h"
#include "platform/user/menus.h"
#include "windows/windows.h"
#include "model/item_find.h"
#include "model/outline.h"
#include "model/window_maps.h"
#include "platform/user/dialogs.h"
#include "platform/user/mdi.h"
#include "windows/control_procs.h"
#include "windows/design_hooks.h"
#include "windows/fonts.h"
#include "windows/host_callbacks.h"
#include "windows/item_attrs.h"
#include "windows/item_create.h"
#include "windows/lib_startup.h"
#include "windows/menu_tables.h"
#include "windows/window_identity.h"
#include "windows/window_lists.h"

namespace {

constexpr WORD kEtchedToolBar = 0x400;
// Exactly one of these is expected as the side, since the layout code compares whole values; any
// value other than left, right or bottom is treated as top.
constexpr WORD kSideLeft = 16, kSideRight = 32, kSideBottom = 64, kSideTop = 128;

// Turns a null or already destroyed handle into 0, so callers need only one test.
HWND Live(HWND w) { return w && IsWindow(w) ? w : 0; }
HWND Inner(HWND frame) { return Live(GetDlgItem(frame, WND_CLIENT_CHILD_ID)); }
HWND ToolBar(HWND frame) { return Live(GetDlgItem(frame, WND_TOOLBAR_ID)); }
HWND StatusBar(HWND frame) { return Live(GetDlgItem(frame, WND_STATUSBAR_ID)); }

// Reads the window's own style bit rather than IsWindowVisible, so a shown bar counts even while
// its frame is still hidden.
bool Visible(HWND w) { return w && (GetWindowLong(w, GWL_STYLE) & WS_VISIBLE); }

// Falls back to the menu outline while the property is 0, as it is before WndRecordFrameItem has
// run.
WORD FrameOutline(HWND frame) {
  WORD o = static_cast<WORD>(WndGetPropWordAt(frame, WND_EXT_OUTLINE));
  return o ? o : WndMenuOutlineOf(frame);
}

HITEM FrameItem(HWND frame) { return static_cast<HITEM>(WndGetPropLongAt(frame, WND_EXT_ITEM)); }

HITEM ToolBarItem(WORD outline, HITEM item) {
  HITEM bar = item ? OutlItemFindChildOfType(outline, item, itype::FormToolBar, FALSE) : 0;
  return bar && OutlItemGetType(outline, bar) == itype::FormToolBar ? bar : 0;
}

// The tool bar layout subtracts this height and WndLayoutFormBars places the status bar with it,
// so both must use the same value. A menu height of 18 gives 19.
int StatusHeight() { return GetSystemMetrics(SM_CYMENU) + 1; }

// Gives the window's place in its parent's client coordinates by converting the two corners of the
// screen rectangle as points.
RECT ChildRect(HWND w) {
  RECT r;
  GetWindowRect(w, &r);
  HWND parent = GetParent(w);
  ScreenToClient(parent, reinterpret_cast<POINT*>(&r.left));
  ScreenToClient(parent, reinterpret_cast<POINT*>(&r.right));
  return r;
}

}  // namespace

// Without a host callback, code 1 still answers 1, because 0 would make the frame's WM_NCCREATE
// fail.
LONG WndHostFormCreateSlot(HWND frame, WORD code) {
  using Proc = LONG (*)(HWND, WORD);
  auto p = reinterpret_cast<Proc>(WndGetHostCallback(38));
  if (!p) return code == 1 ? 1 : 0;
  return p(frame, code);
}

// The first attribute decides when both are present; with neither, the accessories are off.
BOOL WndAccessoriesEnabled(WORD outline, HITEM item) {
  return OutlCall(outline, [](HITEM item) -> BOOL {
    if (WndHasAttr(item, itype::AccesoriesEnabledYes)) return WndAttrYes(item, itype::AccesoriesEnabledYes);
    if (WndHasAttr(item, itype::AccesoriesEnabledNo)) return WndAttrYes(item, itype::AccesoriesEnabledNo);
    return FALSE;
  }, item);
}

// Returns 0 both when the item has no tool bar and when making the window fails. WndHostFormCreate
// looks for the tool bar item itself first, so that only the second case stops the frame.
HWND WndCreateFormToolBar(HWND frame) {
  WORD outline = FrameOutline(frame);
  HITEM item = FrameItem(frame);
  HITEM bar = ToolBarItem(outline, item);
  if (!bar) return 0;
  HWND w = WndCreateItemWindow(outline, bar, frame, WndIsRunMode(frame), nullptr);
  if (!Live(w)) return 0;
  WndSetToolBarSideFromItem(w);
  return w;
}

// The bar starts hidden and with no size; WndShowFormBars and WndLayoutFormBars give it both
// later.
HWND WndCreateStatusBar(HWND frame, WORD style) {
  WORD param[2] = {style, 0};
  HWND bar = CreateWindow("Tarn:StatusBar", "", WS_CHILD | WS_CLIPCHILDREN, 0, 0, 0, 0, frame,
                          static_cast<HMENU>(WND_STATUSBAR_ID), wndInstance, param);
  if (!bar) return 0;
  param[1] = static_cast<WORD>(bar);
  SendMessage(bar, WM_SETFONT, static_cast<WPARAM>(GetStockObject(ANSI_VAR_FONT)), FALSE);
  return bar;
}

void WndSetToolBarSideFromItem(HWND toolBar) {
  HITEM item = ItemOfWindow(toolBar);
  if (!item) return;
  WORD choice = OutlCall(WndMenuOutlineOf(toolBar), [](HITEM i) { return WndAttrChoice(i, itype::FormToolBarSide); }, item);
  // Indexed by the item's choice: 0 top, 1 left, 2 bottom, 3 right. A choice of 2 gives
  // kSideBottom, and one past the table falls back to top.
  static const WORD kSides[] = {kSideTop, kSideLeft, kSideBottom, kSideRight};
  WndSetToolBarSide(toolBar, choice < 4 ? kSides[choice] : kSideTop);
}

// With accessories disabled both flags stay false, so existing bars are hidden, not destroyed.
// Call WndLayoutFormBars afterwards if the inner window should take up the room.
void WndShowFormBars(HWND frame) {
  HITEM item = FrameItem(frame);
  WORD outline = FrameOutline(frame);
  bool enabled = item && WndAccessoriesEnabled(outline, item);
  HWND toolBar = ToolBar(frame), status = StatusBar(frame);
  bool showTool = false, showStatus = false;
  if (enabled) {
    HITEM barItem = toolBar ? ItemOfWindow(toolBar) : 0;
    OutlCall(outline, [&]() {
      showTool = barItem && WndAttrYes(barItem, itype::FormToolBarVisible);
      showStatus = WndAttrYes(item, itype::StatusBarVisible);
      return 0;
    });
  }
  if (toolBar) ShowWindow(toolBar, showTool ? SW_SHOWNOACTIVATE : SW_HIDE);
  if (status) ShowWindow(status, showStatus ? SW_SHOWNOACTIVATE : SW_HIDE);
}

SIZE WndToolBarBorderSize(HWND toolBar) {
  SIZE b{GetSystemMetrics(SM_CXBORDER), GetSystemMetrics(SM_CYBORDER)};
  if (WndFormHasFlag(toolBar, kEtchedToolBar)) b.cx *= 2, b.cy *= 2;
  return b;
}

// Thickness is a width for a bar at the left or right and a height otherwise. A missing size, or
// one that converts to 0 pixels or less, gives three menu heights, so 54 for a menu height of 18.
// charSize is read only when the item gives a size.
int WndToolBarThickness(WORD outline, HITEM item, WORD side, const POINT* charSize) {
  bool across = side == kSideLeft || side == kSideRight;
  LONG units = 0;
  bool given = item && OutlCall(outline, [](HITEM i, LONG* u) { return WndAttrCoord(i, itype::FormToolBarSize, u); },
                                item, &units);
  int pixels = given ? WndUnitsToPixels(charSize->x, charSize->y, !across, units) : 0;
  return pixels > 0 ? pixels : 3 * GetSystemMetrics(SM_CYMENU);
}

void WndLayoutToolBar(HWND toolBar, RECT* out) {
  HWND frame = GetParent(toolBar);
  if (!frame || IsIconic(frame)) return;
  RECT client;
  GetClientRect(frame, &client);
  int W = client.right, H = client.bottom;
  // A visible status bar keeps the full width at the bottom, so its height comes off before a tool
  // bar at the side or bottom is placed.
  if (HWND status = StatusBar(frame); Visible(status)) H -= StatusHeight();
  SIZE b = WndToolBarBorderSize(toolBar);
  WORD side = WndGetToolBarSide(toolBar);
  POINT chars{0, 0};
  WndGetFontCharSize(static_cast<HFONT>(SendMessage(toolBar, WM_GETFONT, 0, 0)), &chars);
  int t = WndToolBarThickness(WndMenuOutlineOf(toolBar), ItemOfWindow(toolBar), side, &chars);
  // Each rectangle reaches past the frame's client area by the border size, so the outer border
  // lines are clipped and only the edge facing the form shows. With a 400 by 300 area, border 1
  // and thickness 54, top gives {-1, -1, 401, 54} and bottom {-1, 245, 401, 301}.
  RECT r;
  switch (side) {
    case kSideLeft: r = RECT{-b.cx, -b.cy, t, H + b.cy}; break;
    case kSideRight: r = RECT{W - b.cx - t, -b.cy, W + b.cx, H + b.cy}; break;
    case kSideBottom: r = RECT{-b.cx, H - b.cy - t, W + b.cx, H + b.cy}; break;
    default: r = RECT{-b.cx, -b.cy, W + b.cx, t}; break;
  }
  WndSetPos(toolBar, 0, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
  if (out) *out = r;
}

// A null rectangle means the bar's present position is used. WndLayoutFormBars passes the places
// it has just worked out, so the result does not depend on the bars having moved already. With a
// 400 by 300 client, a top tool bar ending at 54 and a status bar starting at 281, the room left
// is {0, 54, 400, 281}, and a border of 1 widens it to {-1, 53, 401, 282}.
void WndFitClientWindow(HWND inner, const RECT* toolRect, const RECT* statusRect) {
  HWND frame = GetParent(inner);
  if (!frame) return;
  RECT r;
  GetClientRect(frame, &r);
  if (HWND status = StatusBar(frame); Visible(status)) r.bottom = statusRect ? statusRect->top : ChildRect(status).top;
  if (HWND bar = ToolBar(frame); Visible(bar)) {
    RECT t = toolRect ? *toolRect : ChildRect(bar);
    switch (WndGetToolBarSide(bar)) {
      case kSideLeft: r.left = t.right; break;
      case kSideRight: r.right = t.left; break;
      case kSideBottom: r.bottom = t.top; break;
      default: r.top = t.bottom; break;
    }
  }
  // The inner window's own border disappears under the frame's edge.
  int bx = GetSystemMetrics(SM_CXBORDER), by = GetSystemMetrics(SM_CYBORDER);
  InflateRect(&r, bx, by);
  // The widened window overlaps the bars by its border, so it goes to the bottom of the z-order to
  // leave them on top.
  WndSetPos(inner, HWND_BOTTOM, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOACTIVATE);
}

// Does nothing for a minimised frame, whose client area has no useful size. The status bar is
// positioned even while hidden, but takes room from the others only when visible.
void WndLayoutFormBars(HWND frame) {
  if (!Live(frame) || IsIconic(frame)) return;
  WndBeginDefer();
  RECT client;
  GetClientRect(frame, &client);
  RECT statusRect{0, client.bottom - StatusHeight(), client.right, client.bottom};
  HWND status = StatusBar(frame);
  if (status)
    WndSetPos(status, 0, statusRect.left, statusRect.top, statusRect.right, StatusHeight(), SWP_NOZORDER | SWP_NOACTIVATE);
  RECT toolRect{};
  HWND toolBar = ToolBar(frame);
  if (toolBar) WndLayoutToolBar(toolBar, &toolRect);
  if (HWND inner = Inner(frame)) WndFitClientWindow(inner, toolBar ? &toolRect : nullptr, status ? &statusRect : nullptr);
  WndEndDefer();
}

void WndUpdateFormBars(HWND frame) {
  for (HWND w : {ToolBar(frame), Inner(frame), StatusBar(frame)})
    if (w) UpdateWindow(w);
}

// Inside an accessory frame the form is the tool bar's sibling, the inner window; otherwise the
// parent is itself the form.
HWND WndFormOfToolBar(HWND toolBar) {
  HWND parent = Live(GetParent(toolBar));
  if (parent && WndGetItemType(parent) == itype::AccFrame) return Inner(parent);
  return parent;
}

// The search starts at the parent, so the window passed in is never the answer. Ownership is
// checked before the item type is asked for, which lets the walk pass over foreign windows.
HWND WndFindParentMdiWindow(HWND window) {
  for (HWND w = Live(window) ? GetParent(window) : 0; w; w = GetParent(w))
    if (WndIsOwnWindow(w) && WndGetItemType(w) == itype::MDIWindow) return w;
  return 0;
}

// For code 1 the return value decides whether the frame lives: 0 makes WM_NCCREATE fail, while 1
// also covers a frame that needs no bars. Design mode makes the bars even when accessories are
// off, and run mode only when they are enabled.
LONG WndHostFormCreate(HWND frame, WORD code) {
  if (code == 2) {
    if (Inner(frame)) WndLayoutFormBars(frame);
    return TRUE;
  }
  if (code != 1) return 1;
  HITEM item = FrameItem(frame);
  bool wanted = !WndIsRunMode(frame) || (item && WndAccessoriesEnabled(FrameOutline(frame), item));
  if (!wanted) return 1;
  HITEM barItem = ToolBarItem(FrameOutline(frame), item);
  // A frame whose item has no tool bar is made without one.
  if (barItem && !WndCreateFormToolBar(frame)) return 0;
  // An MDI child gets no status bar of its own.
  if (!WndIsMdiChildItem(frame)) {
    WORD style = OutlItemGetType(FrameOutline(frame), item) == itype::DialogBox ? 2 : 3;
    if (!WndCreateStatusBar(frame, style)) return 0;
  }
  WndShowFormBars(frame);
  return 1;
}

// The first item recorded stays; a later call finds the property set and changes nothing. It has
// to run before the code 1 slot call, since making the bars reads both properties.
void WndRecordFrameItem(HWND frame, const WndCreateParams* params) {
  if (!params || !params->ref || WndGetPropLongAt(frame, WND_EXT_ITEM)) return;
  WndSetPropLongAt(frame, WND_EXT_ITEM, params->ref->item);
  WndSetPropWordAt(frame, WND_EXT_OUTLINE, params->ref->outline);
}

LRESULT FrmAccFrameWndProc(HWND frame, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
    const void* p = cs ? cs->lpCreateParams : nullptr;
    // When the parent is an MDI client, the create pointer leads to an MDICREATESTRUCT, and the
    // real parameters are in its lParam, where WndCreateAccFrame put them.
    if (p && cs->hwndParent && WndIsMdiClientClass(cs->hwndParent))
      p = reinterpret_cast<const void*>(static_cast<const MDICREATESTRUCT*>(p)->lParam);
    auto* params = static_cast<const WndCreateParams*>(p);
    // Once this succeeds, each way out that refuses the window must free the object again.
    if (!FrmInitObjectWindow(frame, params)) return 0;
    LRESULT r = 0;
    if (params && !(params->flags & WND_CREATE_USER) && WndDesigner().designModeFilter(&r, frame, message, wParam, lParam)) {
      if (!r) FrmFreeObjectWindow(frame);
      return r;
    }
    if (WndHostPreFilter(&r, frame, message, wParam, lParam) && !r) {
      FrmFreeObjectWindow(frame);
      return 0;
    }
    WndRecordFrameItem(frame, params);
    if (!DefWindowProc(frame, message, wParam, lParam) || !WndHostFormCreateSlot(frame, 1)) {
      FrmFreeObjectWindow(frame);
      return 0;
    }
    return 1;
  }
  LRESULT result = 0;
  if (WndHostPreFilter(&result, frame, message, wParam, lParam)) {
    // A filter that handles WM_NCDESTROY ends processing here, so the object has to be freed
    // before returning.
    if (message == WM_NCDESTROY) FrmFreeObjectWindow(frame);
    return result;
  }
  if (FrmFrameCommonMessage(&result, frame, message, wParam, lParam)) return result;
  bool mdiChild = WndIsMdiChildItem(frame);
  HWND inner = Inner(frame);
  switch (message) {
    case WM_SIZE:
      if (wParam != SIZE_MINIMIZED) WndHostFormCreateSlot(frame, 2);
      break;
    case WM_ERASEBKGND: return 0;
    case WM_SETFOCUS:
      if (inner) {
        SetFocus(inner);
        return 0;
      }
      break;
    case WM_ACTIVATE:
      // A wParam of 0 means the frame is losing activation. DefDlgProc then notes which control in
      // the form had the focus, so it can be given back later.
      if (WndIsRunMode(frame) && !wParam && inner && WndIsFormClass(inner))
        DefDlgProc(inner, WM_ACTIVATE, 0, IsIconic(frame));
      break;
    // An MDI child does not receive WM_ACTIVATE when the active child changes, so the same step is
    // repeated here.
    case WM_MDIACTIVATE:
      if (WndIsRunMode(frame) && !wParam && inner && WndIsFormClass(inner))
        DefDlgProc(inner, WM_ACTIVATE, 0, IsIconic(frame));
      break;
    default: break;
  }
  // The handling above can run other code that destroys the frame, so the handle is tested again
  // before the post filter sees it.
  if (IsWindow(frame) && WndHostPostFilter(&result, frame, message, wParam, lParam)) {
    if (message == WM_NCDESTROY) FrmFreeObjectWindow(frame);
    return result;
  }
  if (mdiChild && (message == WM_MOVE || message == WM_SIZE || message == WM_SETTEXT || message == WM_CHILDACTIVATE ||
                   message == WM_GETMINMAXINFO || message == WM_MENUCHAR))
    result = DefMDIChildProc(frame, message, wParam, lParam);
  else
    result = DefWindowProc(frame, message, wParam, lParam);
  if (message == WM_NCDESTROY) FrmFreeObjectWindow(frame);
  return result;
}

// On input g describes the whole window; on success it describes the inner window the caller makes
// next, at 0, 0 with the frame's client size. On failure the result is 0 and g is unchanged.
HWND WndCreateAccFrame(const WndCreateParams& params, HWND parent, int id, WndGeometry* g, BOOL asMdiChild) {
  // Shares the caller's ref, from which the frame records its item. A local is enough, because
  // creation sends WM_NCCREATE before the call returns.
  WndCreateParams outer{itype::AccFrame, static_cast<WORD>(params.flags & ~(WND_CREATE_SELECTED | WND_CREATE_HOLLOW)),
                        params.ref};
  // Scroll bars are taken off the frame only; g->style still has them, so they pass to the inner
  // window.
  DWORD style = g->style & ~(WS_HSCROLL | WS_VSCROLL);
  if (asMdiChild) style &= ~WS_MAXIMIZE;
  HWND frame = 0;
  if (asMdiChild) {
    HWND client = GetDlgItem(parent, WND_CLIENT_CHILD_ID);
    MDICREATESTRUCT mdi{"Tarn:AccFrame", "", wndInstance, g->x, g->y, g->width, g->height, static_cast<LONG>(style),
                        reinterpret_cast<LPARAM>(&outer)};
    frame = client ? static_cast<HWND>(SendMessage(client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mdi))) : 0;
  } else {
    frame = CreateWindowEx(g->exStyle, "Tarn:AccFrame", "", style, g->x, g->y, g->width, g->height, parent,
                           static_cast<HMENU>(id), wndInstance, &outer);
  }
  if (!frame) return 0;
  const DWORD kept = WS_CHILD | WS_VISIBLE | WS_DISABLED | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_HSCROLL | WS_VSCROLL;
  // Caption, popup and sizing bits are dropped here because the frame carries them, and the inner
  // window becomes a plain bordered child.
  g->style = (g->style & kept & ~DS_MODALFRAME) | WS_CHILD | WS_CLIPSIBLINGS | WS_BORDER;
  g->exStyle &= ~WS_EX_DLGMODALFRAME;
  RECT client;
  GetClientRect(frame, &client);
  g->x = g->y = 0;
  g->width = client.right;
  g->height = client.bottom;
  return frame;
}
