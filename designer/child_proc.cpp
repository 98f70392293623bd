/*
 * Gives the objects on a form their design behaviour in place of their running one.
 * FedChildDesignProc hands a message to Handle, which answers it or leaves it to the base
 * procedure, and afterwards brings the object's visible flag in line with its window style. The
 * receiving window may lie inside the object it stands for, so points are mapped to the object
 * before a hit test. A left press first ends pending edits; the hit code then decides between
 * selecting, moving, duplicating, sizing and a tab order click.
 */
#include "designer/caption_edit.h"
#include "designer/design_filter.h"
#include "designer/designer.h"
#include "designer/handles.h"
#include "designer/hit_test.h"
#include "designer/object_flags.h"
#include "designer/selection.h"
#include "designer/tab_order.h"
#include "designer/tools.h"
#include "designer/tracking.h"
#include "platform/user/user_constants.h"
#include "windows/containers.h"
#include "windows/frame_windows.h"
#include "windows/host_callbacks.h"
#include "windows/lib_startup.h"
#include "windows/window_identity.h"
#include "windows/geometry.h"
#include "windows/windows.h"

namespace {

constexpr UINT kComboShowList = 1039;

// The casts to SHORT keep points left of or above the window negative: 0xFFFF becomes -1, not
// 65535.
POINT PointOf(LPARAM lParam) { return POINT{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))}; }

LRESULT Base(WNDPROC base, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return base ? CallWindowProc(base, window, message, wParam, lParam) : DefWindowProc(window, message, wParam, lParam);
}

BOOL InTabOrder(HWND object) {
  HWND top = WndGetTopLevelItem(object);
  return WndTestGlobalFlags(2) || (top && WndGetTabOrderState(top));
}

POINT InObject(HWND window, HWND object, POINT p) {
  if (window != object) MapWindowPoints(window, object, &p, 1);
  return p;
}

void ButtonDown(HWND window, HWND object, WPARAM keys, POINT p) {
  if (!FedEndPendingEdits()) return;
  HWND parent = GetParent(object);
  if (parent) UpdateWindow(parent);
  p = InObject(window, object, p);
  WORD id = FedHitTest(object, keys, p);
  BOOL shift = (keys & MK_SHIFT) != 0;
  if (id == FED_CUR_MOVE || id == FED_CUR_DUPLICATE) {
    if (shift) {
      FedSelectObject(object, FALSE);
      return;
    }
    // A duplicate needs no permission to move, but an object that fills its parent can be neither
    // moved nor duplicated.
    BOOL canMove = !FedFillsParent(object) && (id == FED_CUR_DUPLICATE || WndHostDesignPermission(object, FED_MAY_MOVE));
    if (canMove) fedHandlesFollow = FALSE;
    if (FedIsSelected(object)) WndCallHost(object, 4, 0, 0, 0, 0);
    else FedSelectObject(object, TRUE);
    // Selecting or the host call may have destroyed the object. When no move starts, the handles
    // are set to follow again.
    if (canMove && IsWindow(object)) FedStartMove(object, p, id == FED_CUR_DUPLICATE);
    else fedHandlesFollow = TRUE;
    return;
  }
  if (id == FED_CUR_INNER) {
    // A press on the inner part toggles the list: wParam is 1 when the drop-down height is 0 or
    // less, else 0.
    if (WndGetItemType(object) == 15) SendMessage(object, kComboShowList, WndGetDropDownHeight(object) <= 0, 0);
    return;
  }
  if (id == FED_CUR_NO_ACTION) {
    FedTabOrderClick(object);
    return;
  }
  // Both permissions are needed whichever handle was hit, so an object that may change only its
  // width isn't sized here.
  if (WndHostDesignPermission(object, FED_MAY_HEIGHT) && WndHostDesignPermission(object, FED_MAY_WIDTH))
    FedStartSizing(object, id, p);
}

// Group boxes and hollow custom controls take the mouse only on their
// border, so that the objects inside them can be clicked.
LRESULT HollowHitTest(HWND object, LPARAM lParam, int topBand) {
  RECT r;
  GetWindowRect(object, &r);
  POINT p = PointOf(lParam);
  int fx = GetSystemMetrics(SM_CXFRAME), fy = GetSystemMetrics(SM_CYFRAME);
  // With the left edge at 100 and a frame 4 wide, x 103 is border and 104 is inside; HTTRANSPARENT
  // passes the inside on to the window beneath.
  if (p.y < r.top + topBand || p.y >= r.bottom - fy || p.x < r.left + fx || p.x >= r.right - fx) return HTCLIENT;
  return HTTRANSPARENT;
}

LRESULT NcHitTest(HWND window, HWND object, WNDPROC base, WPARAM wParam, LPARAM lParam) {
  WORD type = WndGetItemType(object);
  if (window == object && type == 9)
    return HollowHitTest(object, lParam, GetSystemMetrics(SM_CYFRAME) + wndSys.charSize.y);
  if (window == object && type == 22 && WndTestCustomFlags(object, 1))
    return HollowHitTest(object, lParam, GetSystemMetrics(SM_CYFRAME));
  if (type == 12) return HTCLIENT;
  if (WndIsGraphicType(type)) {
    WORD tool = FedCurrentTool();
    BOOL pointer = tool == FED_TOOL_GRABBER || tool == FED_TOOL_DUPLICATOR;
    return SendMessage(object, FRM_HITTEST, pointer ? 0 : 1, lParam);
  }
  LRESULT code = Base(base, window, WM_NCHITTEST, wParam, lParam);
  // Borders and scroll bars answer as client area too, so their clicks arrive as the client
  // messages Handle deals with.
  return code == HTTRANSPARENT || code == HTERROR ? code : HTCLIENT;
}

// Cases that return have answered the message; those that break reach the end, where done becomes
// FALSE and the caller runs the base procedure.
LRESULT Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam, WNDPROC base, HWND object, BOOL* done) {
  *done = TRUE;
  BOOL self = window == object;
  switch (message) {
    case WM_NCCREATE:
      // A design object draws with its own context; running puts the style back.
      if (self) SetClassWord(object, GCW_STYLE, static_cast<WORD>(GetClassWord(object, GCW_STYLE) & ~CS_PARENTDC));
      if (self && WndGetItemType(object) != 9)
        SetWindowLong(object, GWL_STYLE, GetWindowLong(object, GWL_STYLE) | WS_CLIPSIBLINGS);
      // Has to follow the step above, which has just given this type the style taken away here.
      if (self && WndGetItemType(object) == 22 && WndTestCustomFlags(object, 1))
        SetWindowLong(object, GWL_STYLE, GetWindowLong(object, GWL_STYLE) & ~WS_CLIPSIBLINGS);
      break;
    case WM_CREATE: {
      // The base procedure goes first, so that the windows it makes inside the control exist when
      // they are subclassed.
      LRESULT r = Base(base, window, message, wParam, lParam);
      if (self && r != -1 && WndGetItemType(object) == 22) FedSubclassCustomChildren(object);
      return r;
    }
    case WM_NCHITTEST: return NcHitTest(window, object, base, wParam, lParam);
    case WM_SETCURSOR: {
      if (static_cast<HWND>(wParam) != window || LOWORD(lParam) != HTCLIENT) break;
      POINT p;
      GetCursorPos(&p);
      ScreenToClient(object, &p);
      FedHitTest(object, (FedKeyDown(VK_SHIFT) ? MK_SHIFT : 0), p);
      return TRUE;
    }
    case WM_MOUSEMOVE:
      if (FedMovingActive()) FedTrackMove(window, PointOf(lParam));
      else if (!FedSizingActive()) FedHitTest(object, wParam, InObject(window, object, PointOf(lParam)));
      return 0;
    case WM_LBUTTONDOWN: ButtonDown(window, object, wParam, PointOf(lParam)); return 0;
    case WM_LBUTTONUP:
      // Only a move ends here; FedDesignFilter tracks and ends a sizing.
      if (FedMovingActive()) FedEndMove(window, PointOf(lParam));
      return 0;
    case WM_LBUTTONDBLCLK:
      if (!InTabOrder(object) && !(wParam & (MK_SHIFT | MK_CONTROL)) &&
          FedHitTest(object, wParam, InObject(window, object, PointOf(lParam))) != FED_CUR_INNER)
        WndCallHost(object, 8, 0, 0, WM_LBUTTONDBLCLK, 0);
      return 0;
    case WM_RBUTTONDOWN:
      // Control is tested before tab order, so tools can still be cycled there, while other right
      // clicks are ignored.
      if (wParam & MK_CONTROL) {
        if (!FedMovingActive() && !FedSizingActive() && FedEndPendingEdits()) FedCycleTool(object);
      } else if (InTabOrder(object)) {
      } else if (wParam & MK_SHIFT) {
        if (FedEndPendingEdits()) FedBeginCaptionEdit(object, FALSE);
      } else {
        WndCallHost(object, 8, 0, 0, WM_RBUTTONDOWN, 0);
      }
      return 0;
    case WM_MBUTTONDOWN:
      if (!InTabOrder(object) && FedEndPendingEdits()) FedBeginCaptionEdit(object, TRUE);
      return 0;
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
      return 0;
    case WM_SETFOCUS:
      // Objects don't keep the focus in design mode; it goes on to the top-level item, which then
      // gets the keys.
      if (HWND top = WndGetTopLevelItem(object)) SetFocus(top);
      return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
      return 0;
    case WM_PAINT: {
      LRESULT r = Base(base, window, message, wParam, lParam);
      if (self && IsWindow(object)) {
        // Drawn after the base procedure, or its painting would cover the handles.
        if (!WndIsGraphicItem(object) && FedNeedsSelectionMark(object)) FedDrawObjectHandles(object, 0, FALSE);
        if (HWND box = FedTabOrderDialogOf(object)) PostMessage(box, FED_TAB_BADGE, static_cast<WPARAM>(object), 0);
      }
      return r;
    }
    case WM_NCDESTROY:
      if (self) FrmSetObjectState(object, FALSE, 4);
      break;
    default: break;
  }
  *done = FALSE;
  return 0;
}

}  // namespace

LRESULT FedChildDesignProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, WNDPROC base, HWND object) {
  BOOL done = FALSE;
  LRESULT r = Handle(window, message, wParam, lParam, base, object, &done);
  if (!done) r = Base(base, window, message, wParam, lParam);
  if (window == object && message != WM_GETMINMAXINFO && message != WM_NCDESTROY && message != WM_NCCREATE &&
      IsWindow(object) && WndHasPropBlock(object)) {
    // Reads the style bit because IsWindowVisible also answers FALSE when just a parent is hidden.
    BOOL visible = (GetWindowLong(object, GWL_STYLE) & WS_VISIBLE) != 0;
    if (FedHasFlag(object, FED_VISIBLE) != visible) FedSyncVisibleFlag(object, visible);
  }
  return r;
}
