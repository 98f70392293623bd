/*
 * Fits the frame's bars and MDI client together, and carries the frame's place and state to and
 * from items of the edited application. Layout works inwards: the tool and status bars take the
 * top and bottom, a docked Options Bar takes one side, and the MDI client gets the rest. Recording
 * goes the other way, from size and move messages into items under DesignOptions, which
 * OedRecordedFrameShow reads back to place the frame. The same three conditions block recording of
 * both rectangle and state: design windows being made, temporary positioning, and a running
 * application.
 */
#include "shell/app/frame_state.h"

#include "windows/geometry_writeback.h"

#include <vector>

#include <algorithm>

#include "builtins/tev.h"
#include "model/catch_frame.h"
#include "model/run_state.h"
#include "model/item_attr.h"
#include "model/item_find.h"
#include "model/item_record.h"
#include "model/grammar/data_kinds.h"
#include "model/type_info.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
#include "shell/app/options_bar.h"
#include "shell/app/outline_frame.h"
#include "shell/app/tool_bar_fill.h"
#include "shell/edc/edc.h"
#include "shell/frame/outline_commands.h"
#include "shell/prefs/pref_keys.h"
#include "shell/prefs/prefs.h"
#include "shell/views/line_edit.h"
#include "shell/views/view_redraw.h"
#include "windows/windows.h"
#include "model/attr_cache.h"

namespace {

// Choice values of Outline Window State.
constexpr WORD kStateMaximized = 0;
constexpr WORD kStateMinimized = 1;
constexpr WORD kStateNormal = 2;

void place_bar(HWND frame, int id, int top, int height, int width) {
  if (HWND bar = GetDlgItem(frame, id))
    SetWindowPos(bar, 0, 0, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// The tool bar is as high as its rows of buttons.
int tool_bar_height(HWND frame) { return OedToolBarHeight(GetDlgItem(frame, kOedToolBarId)); }

// The free area the bars leave, in the frame's client coordinates.
RECT free_area(HWND frame) {
  RECT r;
  GetClientRect(frame, &r);
  // A bar takes room only when its preference is on and its window exists.
  if (MaiPrefGetInt(kPrefShowToolBar) && GetDlgItem(frame, kOedToolBarId)) r.top += tool_bar_height(frame);
  if (MaiPrefGetInt(kPrefShowStatusBar) && GetDlgItem(frame, kOedStatusBarId))
    r.bottom -= GetSystemMetrics(SM_CYMENU) + 1;
  // In a frame too low for its bars the area becomes empty instead of getting a negative height.
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

// The docked Options Bar (child 4) at its side of the free area.
HWND docked_bar(HWND frame) {
  HWND bar = GetDlgItem(frame, kOedOptionsBarId);
  // An Options Bar that floats (no WS_CHILD) or is hidden takes no room.
  return bar && (GetWindowLong(bar, GWL_STYLE) & WS_CHILD) && IsWindowVisible(bar) ? bar : 0;
}

// Places the docked bar and shrinks `r` by its width, so the caller is left with the part for the
// views.
void take_bar_room(HWND frame, RECT* r) {
  HWND bar = docked_bar(frame);
  if (!bar) return;
  // Never wider than the area itself: a bar of 200 in an area of 150 gets 150 and leaves a width
  // of 0, not -50.
  int width = std::min<int>(OedOptionsBarWidth(), std::max<int>(0, r->right - r->left));
  if (OedOptionsBarSide() == 16) {
    SetWindowPos(bar, 0, r->left, r->top, width, r->bottom - r->top, SWP_NOZORDER | SWP_NOACTIVATE);
    r->left += width;
  } else {
    SetWindowPos(bar, 0, r->right - width, r->top, width, r->bottom - r->top, SWP_NOZORDER | SWP_NOACTIVATE);
    r->right -= width;
  }
}

}  // namespace

void OedFrameLayout(HWND frame) {
  RECT r;
  GetClientRect(frame, &r);
  int width = r.right - r.left;
  place_bar(frame, kOedToolBarId, 0, tool_bar_height(frame), width);
  int statusHeight = GetSystemMetrics(SM_CYMENU) + 1;
  place_bar(frame, kOedStatusBarId, r.bottom - statusHeight, statusHeight, width);
  OedPlaceMdiClient();
}

namespace {

// The views' area without the scroll bars it may show.
SIZE bare_client_size(HWND client) {
  // GetClientRect leaves out visible scroll bars, so their thickness is added back. A client 600
  // wide beside a 16 wide scroll bar counts as 616, and the result does not change when scroll
  // bars come or go.
  RECT cr;
  GetClientRect(client, &cr);
  LONG style = GetWindowLong(client, GWL_STYLE);
  if (style & WS_VSCROLL) cr.right += GetSystemMetrics(SM_CXVSCROLL);
  if (style & WS_HSCROLL) cr.bottom += GetSystemMetrics(SM_CYHSCROLL);
  return SIZE{cr.right, cr.bottom};
}

}  // namespace

void OedPlaceMdiClient() {
  HWND frame = hwndOutlineFrame;
  if (!hwndMdiClient || !frame || frame == HWND(-1)) return;
  // A view that fills the views' area keeps filling it as the bars around
  // it come and go, so it never reaches outside and brings scroll bars.
  SIZE before = bare_client_size(hwndMdiClient);
  // Collected before the client moves, since a view counts as filling only against the old size.
  std::vector<HWND> filling;
  for (HWND w = GetWindow(hwndMdiClient, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
    if (IsIconic(w) || IsZoomed(w) || !IsWindowVisible(w)) continue;
    RECT v;
    GetWindowRect(w, &v);
    POINT at{v.left, v.top};
    ScreenToClient(hwndMdiClient, &at);
    if (at.x == 0 && at.y == 0 && v.right - v.left == before.cx && v.bottom - v.top == before.cy) filling.push_back(w);
  }
  RECT r = free_area(frame);
  take_bar_room(frame, &r);
  // Grown by one border on each side, which puts the client's outermost edge just beyond the free
  // area.
  InflateRect(&r, GetSystemMetrics(SM_CXBORDER), GetSystemMetrics(SM_CYBORDER));
  // At the bottom of the z-order, so the bars stay above the client where the added border
  // overlaps them.
  SetWindowPos(hwndMdiClient, HWND_BOTTOM, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOACTIVATE);
  SIZE after = bare_client_size(hwndMdiClient);
  if (after.cx == before.cx && after.cy == before.cy) return;
  // Resizing sends messages whose handlers may destroy a view, so each handle is tested again just
  // before use.
  for (HWND w : filling)
    if (IsWindow(w)) MoveWindow(w, 0, 0, after.cx, after.cy, TRUE);
}

BOOL creatingDesignWindows = FALSE;

namespace {

void RecordFrameRect(HWND frame) {
  if (creatingDesignWindows || temporaryPositioning || RunState.running) return;
  // The rectangle of an iconic or zoomed frame would overwrite the one to restore to.
  if (IsIconic(frame) || IsZoomed(frame)) return;
  // Through the window layer's geometry, as the other tool windows are.
  WndStoreToolWindowPos(frame, itype::OutlinePosition);
}

}  // namespace

// The line edit ends first because recording changes items. If it cannot end, neither state nor
// rectangle is recorded.
BOOL OedRecordFrameState(HWND frame, UINT message, WPARAM sizeKind) {
  if (!EdcEndLineEdit(FALSE)) return FALSE;
  if (message != WM_SIZE) {
    RecordFrameRect(frame);
    return TRUE;
  }
  BOOL stored = OedRecordFrameSizeKind(sizeKind);
  RecordFrameRect(frame);
  return stored;
}

BOOL OedRecordFrameSizeKind(WPARAM sizeKind) {
  // TRUE here means that the message may go on, not that something was stored.
  if (creatingDesignWindows || temporaryPositioning || RunState.running) return TRUE;
  WORD value;
  switch (sizeKind) {
    case SIZE_RESTORED: value = kStateNormal; break;
    case SIZE_MINIMIZED: value = kStateMinimized; break;
    case SIZE_MAXIMIZED: value = kStateMaximized; break;
    // SIZE_MAXSHOW and SIZE_MAXHIDE report a change of some other window, so they leave the state
    // alone.
    default: return TRUE;
  }
  HITEM state = ItemFindByTypePath(0, itype::Application, itype::DesignOptions, itype::OutlineState);
  if (!state) return TRUE;
  WORD now = 0;
  WORD len = 0;
  BYTE* stored = ItemFindAttr(state, DK_LIST, &len);
  if (stored && len >= 2) now = static_cast<WORD>(stored[0] | (stored[1] << 8));
  // The length is tested again because `now` is also 0, the value for maximized, when nothing is
  // stored. Without the test a first maximize would look already recorded.
  if (stored && len >= 2 && now == value) return TRUE;
  // Low byte first, as it is read back: normal (2) is stored as 02 00.
  BYTE bytes[2] = {static_cast<BYTE>(value & 0xFF), static_cast<BYTE>(value >> 8)};
  if (ItemStoreAttr(state, DK_LIST, bytes, 2)) OedRepaintAllViews();
  return TRUE;
}

int OedDeferWhileRunning(HWND hwnd, WPARAM wParam, LPARAM lParam, BOOL system) {
  if (!RunState.running) return 0;
  // Queued before the stop is requested, so the command is not lost should TevQuit not return
  // here.
  PostMessage(hwnd, system ? WM_SYSCOMMAND : WM_COMMAND, wParam, lParam);
  if (RunInCatchFrame()) TevQuit();
  else RunState.stopRequested = TRUE;
  return 1;
}

int OedRecordedFrameShow(HWND frame, int showCommand) {
  HITEM position = ItemFindByTypePath(0, itype::Application, itype::DesignOptions, itype::OutlinePosition);
  ItemRect r{};
  // Until the character size is known, a cell 8 wide and 16 high stands in. ItemWindowRect takes
  // the height before the width.
  POINT cell = wndCharSize.x > 0 && wndCharSize.y > 0 ? wndCharSize : POINT{8, 16};
  if (position && ItemWindowRect(position, &r, cell.y, cell.x) && !r.positionDefault && !r.sizeDefault &&
      r.width > 0 && r.height > 0) {
    // A rectangle recorded on a larger screen still shows the caption.
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    // Size is limited before position, so that `sw - w` cannot be negative. On a screen 1024 wide,
    // x 900 with width 400 moves to x 624, while a width of 1200 becomes 1024 at x 0.
    int x = r.left, y = r.top, w = r.width, h = r.height;
    if (w > sw) w = sw;
    if (h > sh) h = sh;
    if (x + w > sw) x = sw - w;
    if (y + h > sh) y = sh - h;
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    SetWindowPos(frame, 0, x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // Only a plain show gives way to the recorded state; a caller that asks for minimized or
  // maximized gets that.
  if (showCommand != SW_SHOWNORMAL && showCommand != SW_SHOW) return showCommand;
  HITEM state = ItemFindByTypePath(0, itype::Application, itype::DesignOptions, itype::OutlineState);
  WORD len = 0;
  BYTE* stored = state ? ItemFindAttr(state, DK_LIST, &len) : nullptr;
  if (!stored || len < 2) return showCommand;
  switch (stored[0] | (stored[1] << 8)) {
    case kStateMaximized: return SW_SHOWMAXIMIZED;
    case kStateMinimized: return SW_SHOWMINIMIZED;
    default: return showCommand;
  }
}
