#include "windows/design_hooks.h"

#include "model/routine_table.h"
#include "windows/tbl_messages.h"
#include "windows/containers.h"
#include "windows/frame_painter.h"
#include "windows/host_callbacks.h"
#include "windows/lib_startup.h"
#include "windows/table_prehook.h"

namespace {
BOOL NoTabOrder() { return FALSE; }
BOOL CannotAct(HWND) { return FALSE; }
BOOL NotSelected(HWND) { return FALSE; }
void SelectNothing(HWND, BOOL) {}
void MarkNothing(HWND, BOOL) {}
BOOL NoMark(HWND) { return FALSE; }
void PaintNothing(HWND) {}
void NoStrips(HWND, const RECT*, const RECT*) {}
void NoBand(HWND) {}
BOOL TableUnhandled(LRESULT*, HWND, UINT, WPARAM, LPARAM) { return FALSE; }
BOOL TableNoMark(HWND, HDC) { return FALSE; }
// Design tables take the layer's hooks, which reach the designer's routines;
// user-mode tables the least pre-hook, which routes their columns' messages.
void AttachLayerHooks(HWND table, BOOL run, BOOL, WORD) {
  if (!run) WndInstallTableDesignHooks(table);
  else WndInstallTableRunHooks(table);
}
BOOL FilterNothing(LRESULT*, HWND, UINT, WPARAM, LPARAM) { return FALSE; }
LRESULT ChildToBase(HWND window, UINT message, WPARAM wParam, LPARAM lParam, WNDPROC base, HWND) {
  return base ? CallWindowProc(base, window, message, wParam, lParam) : DefWindowProc(window, message, wParam, lParam);
}

void PlaceNothing(HWND) {}
WORD NoStyle(HWND) { return 0; }
void PlainLine(HDC dc, POINT end, POINT start, DWORD style, BOOL keepColour) {
  COLORREF old = keepColour ? 0 : SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  FrmDrawLine(dc, start.x, start.y, end.x, end.y, style);
  if (!keepColour) SetTextColor(dc, old);
}
// With the context's pen.
void PlainFrameLine(HDC dc, POINT end, POINT start, DWORD) {
  MoveTo(dc, start.x, start.y);
  LineTo(dc, end.x, end.y);
}

// The whole border in the bar brush: for a plain bar that is the size bar,
// the other edges lying outside the frame's client area.
void PlainSizeBar(HWND toolBar, WORD, BOOL) {
  RECT w, c;
  GetWindowRect(toolBar, &w);
  GetClientRect(toolBar, &c);
  // The client rectangle goes to screen coordinates first, then both are shifted so that the
  // window's corner is 0,0, the origin of a window DC: a window at 100,50 with its client at
  // 104,54 gives a client corner of 4,4. With the client clipped out, the fill reaches the border
  // alone.
  MapWindowPoints(toolBar, 0, reinterpret_cast<POINT*>(&c), 2);
  OffsetRect(&c, -w.left, -w.top);
  OffsetRect(&w, -w.left, -w.top);
  HDC dc = GetWindowDC(toolBar);
  if (!dc) return;
  ExcludeClipRect(dc, c.left, c.top, c.right, c.bottom);
  HBRUSH bar = wndShared.windowFrameBrush ? wndShared.windowFrameBrush : static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  FillRect(dc, &w, bar);
  ReleaseDC(toolBar, dc);
}

void NoHandles(HWND) {}

const WndDesignerRoutines kLeast{NoTabOrder,     CannotAct,     NotSelected,      SelectNothing,
                                 MarkNothing,    NoMark,        PaintNothing,     NoStrips,
                                 NoBand,         TableUnhandled, TableNoMark,     AttachLayerHooks,
                                 FilterNothing,  WndPaintDesignWindowLeast,       ChildToBase,
                                 PlaceNothing,   nullptr,       NoStyle,          PlainLine,
                                 PlainFrameLine, PlainSizeBar,  NoHandles};
WndDesignerRoutines designer = kLeast;

// MDI clients share one set of scroll flags: only one is scrolled at a time.
BOOL thumbTracking = FALSE;
// While this is TRUE, knownClient holds the client rectangle from before a size change.
BOOL clientKnown = FALSE;
RECT knownClient{};
// Set while a column's selection changes, so that the notifications it
// causes do not change it again.
BOOL changingColumns = FALSE;

LRESULT CallBase(HWND client, UINT message, WPARAM wParam, LPARAM lParam) {
  // The hook replaces only the window's procedure; the class keeps the base.
  WNDPROC base = GetClassProc(client);
  return base ? CallWindowProc(base, client, message, wParam, lParam)
              : DefWindowProc(client, message, wParam, lParam);
}

BOOL KeyDown(int key) { return (GetKeyState(key) & 0x8000) != 0; }

// Shift adds the object to the selection. Without Shift an object already selected goes to the
// host as call 4, with no selection change made here, and an unselected one is selected without
// adding.
void ClickObject(HWND target, BOOL shift) {
  if (shift) designer.selectObject(target, TRUE);
  else if (designer.isSelected(target)) WndCallHost(target, 4, 0, 0, 0, 0);
  else designer.selectObject(target, FALSE);
}
}  // namespace

void WndInstallDesignerRoutines(const WndDesignerRoutines* r) {
  static const WndDesignerRoutines none{};
  const WndDesignerRoutines& from = r ? *r : none;
  TakeRoutine(designer.tabOrderMode, from.tabOrderMode, kLeast.tabOrderMode);
  TakeRoutine(designer.endEditing, from.endEditing, kLeast.endEditing);
  TakeRoutine(designer.isSelected, from.isSelected, kLeast.isSelected);
  TakeRoutine(designer.selectObject, from.selectObject, kLeast.selectObject);
  TakeRoutine(designer.setColumnSelected, from.setColumnSelected, kLeast.setColumnSelected);
  TakeRoutine(designer.showsSelectionMark, from.showsSelectionMark, kLeast.showsSelectionMark);
  TakeRoutine(designer.paintSelectionMark, from.paintSelectionMark, kLeast.paintSelectionMark);
  TakeRoutine(designer.invalidateEdgeStrips, from.invalidateEdgeStrips, kLeast.invalidateEdgeStrips);
  TakeRoutine(designer.invalidateFrameBand, from.invalidateFrameBand, kLeast.invalidateFrameBand);
  TakeRoutine(designer.tableDesignHook, from.tableDesignHook, kLeast.tableDesignHook);
  TakeRoutine(designer.tablePaintMark, from.tablePaintMark, kLeast.tablePaintMark);
  TakeRoutine(designer.attachTableHooks, from.attachTableHooks, kLeast.attachTableHooks);
  TakeRoutine(designer.designModeFilter, from.designModeFilter, kLeast.designModeFilter);
  TakeRoutine(designer.paintDesignWindow, from.paintDesignWindow, kLeast.paintDesignWindow);
  TakeRoutine(designer.childDesignProc, from.childDesignProc, kLeast.childDesignProc);
  TakeRoutine(designer.placeComboList, from.placeComboList, kLeast.placeComboList);
  designer.paintGrayText = from.paintGrayText;
  TakeRoutine(designer.classStyle, from.classStyle, kLeast.classStyle);
  TakeRoutine(designer.drawLine, from.drawLine, kLeast.drawLine);
  TakeRoutine(designer.drawFrameLine, from.drawFrameLine, kLeast.drawFrameLine);
  TakeRoutine(designer.drawSizeBar, from.drawSizeBar, kLeast.drawSizeBar);
  TakeRoutine(designer.raiseGrabHandles, from.raiseGrabHandles, kLeast.raiseGrabHandles);
  thumbTracking = clientKnown = changingColumns = FALSE;
}

const WndDesignerRoutines& WndDesigner() { return designer; }

void WndPlaceComboList(HWND combo) { designer.placeComboList(combo); }

BOOL WndPaintGrayText(HWND window) {
  // FALSE has to come before BeginPaint, which would validate the window and leave the caller
  // nothing to paint. Once begun, the painting is ended even when no context came.
  if (!designer.paintGrayText) return FALSE;
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  if (dc) designer.paintGrayText(window, dc);
  EndPaint(window, &ps);
  return TRUE;
}

WORD WndRecordedClassStyle(HWND object) { return designer.classStyle(object); }
void WndDrawLineObject(HDC dc, POINT end, POINT start, DWORD style, BOOL keepColour) {
  designer.drawLine(dc, end, start, style, keepColour);
}
void WndDrawFrameLine(HDC dc, POINT end, POINT start, DWORD style) { designer.drawFrameLine(dc, end, start, style); }
void WndDrawToolBarSizeBar(HWND toolBar, WORD side, BOOL highlighted) {
  if (toolBar && IsWindow(toolBar)) designer.drawSizeBar(toolBar, side, highlighted);
}

BOOL WndMdiClientDesignHook(LRESULT* result, HWND client, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND mdi = GetParent(client);
  switch (message) {
    case WM_SIZE: {
      RECT now{};
      GetClientRect(client, &now);
      designer.invalidateEdgeStrips(mdi, clientKnown ? &knownClient : nullptr, &now);
      clientKnown = FALSE;
      return FALSE;
    }
    case WM_PAINT:
      *result = CallBase(client, message, wParam, lParam);
      if (!thumbTracking) designer.paintSelectionMark(mdi);
      return TRUE;
    case WM_WINDOWPOSCHANGING:
      // When several of these come before one WM_SIZE, the first rectangle is kept until WM_SIZE
      // has used it.
      if (!clientKnown) {
        GetClientRect(client, &knownClient);
        clientKnown = TRUE;
      }
      return FALSE;
    case WM_HSCROLL:
    case WM_VSCROLL:
      if (!designer.showsSelectionMark(mdi)) return FALSE;
      // UpdateWindow sends WM_PAINT at once while thumbTracking is on, so the client is repainted
      // without the mark before the base procedure scrolls. The band is invalidated again
      // afterwards, with the flag off, so that the next paint can draw the mark.
      thumbTracking = TRUE;
      designer.invalidateFrameBand(mdi);
      UpdateWindow(client);
      *result = CallBase(client, message, wParam, lParam);
      thumbTracking = FALSE;
      designer.invalidateFrameBand(mdi);
      return TRUE;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
      // The click is finished here in either case, so the base procedure does not get it. With the
      // least routines endEditing answers FALSE and nothing is selected.
      if (!designer.tabOrderMode() && designer.endEditing(mdi)) {
        if (message == WM_LBUTTONDOWN) ClickObject(mdi, (wParam & MK_SHIFT) != 0);
        else WndCallHost(mdi, 8, 0, 0, static_cast<WORD>(message), 0);
      }
      *result = 0;
      return TRUE;
    default:
      return FALSE;
  }
}

void WndInstallTableDesignHooks(HWND table) {
  // The messages carry the pointers installed at this moment; a later WndInstallDesignerRoutines
  // sends nothing to tables hooked before it.
  SendMessage(table, TBL_SetHook, TBL_HookPreNotLive, reinterpret_cast<LPARAM>(designer.tableDesignHook));
  SendMessage(table, TBL_SetHook, TBL_HookAfterPaint, reinterpret_cast<LPARAM>(designer.tablePaintMark));
  SendMessage(table, TBL_SetHook, TBL_HookScroll, reinterpret_cast<LPARAM>(&WndTableDesignScroll));
  SendMessage(table, TBL_SetDesignWidth, GetSystemMetrics(SM_CXFRAME), 0);
}

LRESULT WndTableDesignNotify(HWND table, WORD notification, int columnId) {
  if (designer.tabOrderMode()) return 0;
  // An id of -1 means no column, and an id without a child window also gives 0; the cases that
  // need a column then do nothing.
  HWND column = columnId == -1 ? 0 : GetDlgItem(table, columnId);
  BOOL shift = KeyDown(VK_SHIFT);
  switch (notification) {
    case 1801: case 1814: case 1829: {
      HWND target = notification == 1801 ? table : column;
      if (target) WndCallHost(target, 8, 0, 0, WM_LBUTTONDBLCLK, 0);
      return 0;
    }
    case 1826: case 1827: {
      HWND target = notification == 1827 ? table : column;
      if (target && !shift && !KeyDown(VK_CONTROL)) WndCallHost(target, 8, 0, 0, WM_RBUTTONDOWN, 0);
      return 0;
    }
    case 1806: case 1810:
      break;
    default:
      return 0;
  }
  if (!column || changingColumns) return 0;
  changingColumns = TRUE;
  auto shiftClick = reinterpret_cast<HostWindowProc>(WndGetHostCallback(9));
  // There are three outcomes. 1806 with Shift, when host callback 9 answers 0, unmarks the column;
  // 1806 without Shift selects it without adding; the rest, 1810 included, adds it and marks the
  // column when the designer reports it as selected.
  if (notification == 1806 && shift && shiftClick && shiftClick(column) == 0) {
    designer.setColumnSelected(column, FALSE);
  } else if (!shift && notification == 1806) {
    designer.selectObject(column, FALSE);
  } else {
    designer.selectObject(column, TRUE);
    if (designer.isSelected(column)) designer.setColumnSelected(column, TRUE);
  }
  changingColumns = FALSE;
  return 0;
}

BOOL WndTableDesignScroll(HWND table, POINT* delta, RECT* rect) {
  BOOL noLeftBand = SendMessage(table, TBL_QueryRowHeaderFlags, 8, 0) != 0;
  RECT scroll = *rect, left = *rect, right = *rect;
  if (delta->x != 0) {
    // In a horizontal scroll, strips of 6 pixels at the sides stay out of the move and are
    // repainted instead: a rectangle from 0 to 200 scrolls 6 to 194 and repaints 0 to 6 and 194 to
    // 200. Without a left band the scroll starts at 0.
    scroll.right -= 6;
    right.left = right.right - 6;
    if (!noLeftBand) scroll.left += 6;
    left.right = left.left + 6;
  }
  ScrollWindow(table, delta->x, delta->y, &scroll, &scroll);
  if (!noLeftBand) InvalidateRect(table, &left, TRUE);
  InvalidateRect(table, &right, TRUE);
  return 0;
}
