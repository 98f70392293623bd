#include "designer/design_filter.h"

#include "designer/designer.h"
#include "designer/grid.h"
#include "designer/handles.h"
#include "designer/hit_test.h"
#include "designer/object_flags.h"
#include "designer/page_marks.h"
#include "designer/selection.h"
#include "designer/tools.h"
#include "designer/tracking.h"
#include "platform/user/mdi.h"
#include "platform/user/user_constants.h"
#include "windows/containers.h"
#include "windows/design_hooks.h"
#include "windows/drawn_objects.h"
#include "windows/form_services.h"
#include "windows/prop_block.h"
#include "windows/host_callbacks.h"
#include "windows/window_identity.h"

namespace {

constexpr UINT kSysMoveByCaption = 0xF012;
constexpr int kEdgeStrip = 7;
// The client size before a change, valid only while sizedWindow names the window it was taken
// from.
RECT sizedClient{};
HWND sizedWindow = 0;

POINT PointOf(LPARAM lParam) { return POINT{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))}; }

BOOL TabOrderMode(HWND window) { return WndTestGlobalFlags(2) || WndGetTabOrderState(window) != 0; }

LRESULT DefaultOf(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (WndIsMdiChildItem(window)) return DefMDIChildProc(window, message, wParam, lParam);
  return DefWindowProc(window, message, wParam, lParam);
}

BOOL IsMdiOrAccessory(HWND window) {
  WORD type = WndGetItemType(window);
  return type == 19 || type == 403;
}

// The object that Enter opens the attribute menu of.
HWND EnterTarget(HWND window) {
  // The window itself comes before its children, and a table's selected column is found through
  // the table. The first selected one wins.
  if (FedIsSelected(window)) return window;
  for (HWND c = GetWindow(window, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (!WndIsOwnWindow(c)) continue;
    if (FedIsSelected(c)) return c;
    if (WndIsTableClass(c))
      for (HWND col = GetWindow(c, GW_CHILD); col; col = GetWindow(col, GW_HWNDNEXT))
        if (WndGetItemType(col) == 13 && FedIsSelected(col)) return col;
  }
  return 0;
}

void ButtonDown(HWND window, WPARAM keys, POINT p) {
  if (TabOrderMode(window) || FedSizingActive() || FedMovingActive() || !FedEndPendingEdits()) return;
  WORD tool = FedCurrentTool();
  if (tool == FED_TOOL_GRABBER) {
    if (!WndHostDesignPermission(window, FED_MAY_GRAB)) return;
    if (keys & MK_SHIFT) FedSelectObject(window, FALSE);
    else if (FedIsSelected(window)) WndCallHost(window, 4, 0, 0, 0, 0);
    else FedSelectObject(window, TRUE);
    SetCursor(FedCursorOf(FED_CUR_MOVE));
    if (WndIsTopLevelItem(window) && (GetWindowLong(window, GWL_STYLE) & WS_CAPTION) != WS_CAPTION &&
        WndHostDesignPermission(window, FED_MAY_MOVE)) {
      // The move starts where the pointer is on the screen.
      POINT screen = p;
      ClientToScreen(window, &screen);
      SendMessage(window, WM_SYSCOMMAND, kSysMoveByCaption, MAKELPARAM(screen.x, screen.y));
    }
    return;
  }
  if (tool == FED_TOOL_DUPLICATOR) return;
  if (tool != FED_TOOL_SELECTOR && !WndHostDesignPermission(window, FED_MAY_ADD)) return;
  FedStartPlacing(window, p, keys);
}

BOOL SetDesignCursor(HWND window, WPARAM under, LPARAM lParam) {
  if (static_cast<HWND>(under) != window || LOWORD(lParam) != HTCLIENT) return FALSE;
  WORD tool = FedCurrentTool();
  HCURSOR c;
  // Tab order goes first: while it is on, neither the tool nor the permissions affect the cursor.
  if (TabOrderMode(window)) c = FedCursorOf(FED_CUR_NO_ACTION);
  else if (IsMdiOrAccessory(window) ||
           (!WndHostDesignPermission(window, FED_MAY_ADD) && tool != FED_TOOL_GRABBER && tool != FED_TOOL_SELECTOR))
    c = FedCursorOf(FED_CUR_MOVE);
  else c = FedToolCursor(tool, static_cast<WORD>(WndGetDesignTool()));
  SetCursor(c);
  return TRUE;
}

int NcHitTest(HWND window, WPARAM wParam, LPARAM lParam) {
  int code = static_cast<int>(DefaultOf(window, WM_NCHITTEST, wParam, lParam));
  // A window with a sizing frame already gets the right codes from the default procedure; the rest
  // is for windows without one.
  if (GetWindowLong(window, GWL_STYLE) & WS_THICKFRAME) return code;
  if (WndIsClientChild(window) || (code != HTCLIENT && code != HTBORDER && code != HTNOWHERE)) return code;
  RECT r;
  GetWindowRect(window, &r);
  POINT p = PointOf(lParam);
  int hit = FedFrameHitCode(&r, p.y, p.x, GetSystemMetrics(SM_CXFRAME), GetSystemMetrics(SM_CYFRAME));
  if (hit == HTCLIENT) return code;
  BOOL horizontal = hit == HTLEFT || hit == HTRIGHT;
  BOOL vertical = hit == HTTOP || hit == HTBOTTOM;
  if (WndGetItemType(window) == 270) {
    if (!WndHostDesignPermission(window, FED_MAY_TOOLBAR)) return HTCLIENT;
    WORD side = WndGetToolBarSide(window);
    // A tool bar can be sized at one edge only, which depends on the side it is docked to; its
    // other edges count as client area.
    int wanted = side == 128 ? HTBOTTOM : side == 16 ? HTRIGHT : side == 32 ? HTLEFT : side == 64 ? HTTOP : 0;
    if (hit != wanted) return HTCLIENT;
  }
  BOOL width = WndHostDesignPermission(window, FED_MAY_WIDTH), height = WndHostDesignPermission(window, FED_MAY_HEIGHT);
  if (horizontal) return width ? hit : HTCLIENT;
  if (vertical) return height ? hit : HTCLIENT;
  // A corner changes both dimensions and needs both permissions. A refused edge becomes client
  // area, so a press there arrives as an ordinary click.
  return width && height ? hit : HTCLIENT;
}

void StripsAfterSize(HWND window) {
  if (sizedWindow != window) return;
  sizedWindow = 0;
  RECT now;
  GetClientRect(window, &now);
  if (now.right != sizedClient.right) {
    // The strip starts 7 pixels inside the smaller width: growing from 200 to 260 repaints 193 to
    // 260, shrinking to 150 repaints 143 to 150. This covers what was drawn along the old edge and
    // what belongs at the new one.
    int from = (now.right < sizedClient.right ? now.right : sizedClient.right) - kEdgeStrip;
    RECT strip{from, 0, now.right, now.bottom};
    InvalidateRect(window, &strip, TRUE);
  }
  if (now.bottom != sizedClient.bottom) {
    int from = (now.bottom < sizedClient.bottom ? now.bottom : sizedClient.bottom) - kEdgeStrip;
    RECT strip{0, from, now.right, now.bottom};
    InvalidateRect(window, &strip, TRUE);
  }
}

BOOL ShowsStrips(HWND window) { return !IsMdiOrAccessory(window) && WndIsFormClass(window); }

}  // namespace

BOOL FedDesignFilter(LRESULT* result, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE:
      // Without a handle set the window is refused: the reply 0 makes its creation fail.
      if (IsMdiOrAccessory(window) || FedAllocHandleSet(window)) return FALSE;
      *result = 0;
      return TRUE;
    case WM_DESTROY:
      FedFreeHandleSet(window);
      return FALSE;
    case WM_GETMINMAXINFO: {
      auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
      if (info) info->ptMinTrackSize = POINT{2, 2};
      return FALSE;
    }
    case WM_SHOWWINDOW:
    case WM_WINDOWPOSCHANGING: {
      if (IsMdiOrAccessory(window)) return FALSE;
      if (message == WM_WINDOWPOSCHANGING && ShowsStrips(window)) {
        // Taken before the change is made, since WM_SIZE comes when the old size is already gone.
        GetClientRect(window, &sizedClient);
        sizedWindow = window;
      }
      *result = DefaultOf(window, message, wParam, lParam);
      BOOL visible = IsWindowVisible(window);
      // Both messages arrive before the window is shown or hidden, so what they announce overrides
      // the present state.
      if (message == WM_SHOWWINDOW) visible = wParam != 0;
      else if (auto* pos = reinterpret_cast<WINDOWPOS*>(lParam)) {
        if (pos->flags & SWP_SHOWWINDOW) visible = TRUE;
        if (pos->flags & SWP_HIDEWINDOW) visible = FALSE;
      }
      FedSyncVisibleFlag(window, visible);
      return TRUE;
    }
    case WM_SIZE:
      if (ShowsStrips(window)) StripsAfterSize(window);
      return FALSE;
    case WM_SETCURSOR:
      if (!SetDesignCursor(window, wParam, lParam)) return FALSE;
      *result = TRUE;
      return TRUE;
    case WM_NCHITTEST:
      *result = NcHitTest(window, wParam, lParam);
      return TRUE;
    case WM_NCLBUTTONDOWN:
      if (wParam < HTLEFT || wParam > HTBOTTOMRIGHT) return FALSE;
      // Turns the hit code into the system's sizing direction: HTLEFT, 10, gives SC_SIZE + 1 and
      // HTBOTTOMRIGHT, 17, gives SC_SIZE + 8.
      if (FedEndPendingEdits()) SendMessage(window, WM_SYSCOMMAND, SC_SIZE + (wParam - 9), lParam);
      *result = 0;
      return TRUE;
    case WM_CHAR:
      if (wParam != VK_RETURN || FedKeyDown(VK_SHIFT) || FedKeyDown(VK_CONTROL)) return FALSE;
      // A plain Enter is used up even when nothing is selected.
      if (HWND target = EnterTarget(window)) WndCallHost(target, 8, 0, 0, WM_CHAR, 0);
      *result = 0;
      return TRUE;
    case WM_NCACTIVATE:
      FedRememberPageMarks(window);
      return FALSE;
    case WM_SETFOCUS: {
      HWND edit = WndGetInPlaceEdit();
      // An open edit inside the window takes the focus back, so typing goes on there.
      if (edit && IsChild(window, edit)) SetFocus(edit);
      return FALSE;
    }
    case WM_LBUTTONDOWN:
      ButtonDown(window, wParam, PointOf(lParam));
      *result = 0;
      return TRUE;
    case WM_MOUSEMOVE:
      if (FedSizingActive()) FedTrackSizing(window, PointOf(lParam));
      *result = 0;
      return TRUE;
    case WM_LBUTTONUP:
      if (FedSizingActive()) FedEndSizing(window, PointOf(lParam));
      *result = 0;
      return TRUE;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_LBUTTONDBLCLK: {
      BOOL ctrl = (wParam & MK_CONTROL) != 0, shift = (wParam & MK_SHIFT) != 0;
      if (message != WM_LBUTTONDBLCLK && ctrl) {
        if (!FedSizingActive() && !FedMovingActive() && FedEndPendingEdits()) FedCycleTool(window);
      } else if (!ctrl && !shift && !TabOrderMode(window) && message != WM_RBUTTONDBLCLK &&
                 !(message == WM_LBUTTONDBLCLK && FedIsObjectToolType(FedCurrentTool()))) {
        // The second press of a double right click is not reported, as the first already was. Nor
        // is a double left click while an object tool is current.
        WndCallHost(window, 8, 0, 0, static_cast<WORD>(message), 0);
      }
      *result = 0;
      return TRUE;
    }
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
      *result = 0;
      return TRUE;
    default:
      return FALSE;
  }
}
