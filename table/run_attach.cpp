// Item tables as window-layer objects: the table's classes are its own, so
// the property blocks and the host's creation and destruction handling
// that the layer's item procedure gives other windows are given here,
// through the table's default-procedure and column-destroy hooks.
#include "platform/user/mdi.h"
#include "table/run_fetch.h"
#include "windows/tbl_messages.h"
#include "windows/host_callbacks.h"
#include "windows/prop_block.h"
#include "windows/window_identity.h"

namespace {

// The style bit with which a table window is an MDI child.
constexpr LONG kMdiChildStyle = 0x0001;

LRESULT ItemTableDefProc(HWND table, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kTblWindowQueryMessage) return TblWindowQuery(table, wParam, lParam);
  LRESULT ignored = 0;
  // A design table's close goes through the host as other design windows'
  // do, which hands back the tool windows it owns before they go with it.
  // A running table's system commands go there too: the environment's own
  // entries, and the refusal of a close without a system menu.
  if (message == WM_SYSCOMMAND || (message == WM_CLOSE && !WndIsRunMode(table))) {
    LRESULT result = 0;
    if (WndHostPostFilter(&result, table, message, wParam, lParam)) return result;
  }
  if (message == WM_DESTROY) WndHostPreFilter(&ignored, table, message, wParam, lParam);
  if (message == WM_NCDESTROY) FrmFreeObjectWindow(table);
  if (GetWindowLong(table, GWL_STYLE) & kMdiChildStyle) return DefMDIChildProc(table, message, wParam, lParam);
  return DefWindowProc(table, message, wParam, lParam);
}

BOOL ItemColumnDestroyed(HWND column, WORD) {
  LRESULT ignored = 0;
  WndHostPreFilter(&ignored, column, WM_DESTROY, 0, 0);
  FrmFreeObjectWindow(column);
  return FALSE;
}

}  // namespace

void TblAttachItemColumns(HWND table, BOOL run) {
  WndCreateParams columnParams{13, static_cast<WORD>(run ? WND_CREATE_USER : 0), nullptr};
  for (WORD i = 0;; ++i) {
    HWND column = static_cast<HWND>(SendMessage(table, TBL_GetColumnWindow, i, 0));
    if (!column) break;
    FrmInitObjectWindow(column, &columnParams);
  }
  SendMessage(table, TBL_SetHook, TBL_HookDefProc, reinterpret_cast<LPARAM>(&ItemTableDefProc));
  SendMessage(table, TBL_SetHook, TBL_HookColumnDestroy, reinterpret_cast<LPARAM>(&ItemColumnDestroyed));
}

BOOL TblAttachItemWindow(HWND table, const WndCreateParams* params) {
  if (!FrmInitObjectWindow(table, params)) {
    DestroyWindow(table);
    return FALSE;
  }
  TblAttachItemColumns(table, (params->flags & WND_CREATE_USER) != 0);
  // What the host does for an item window's creation: window variables,
  // the item's window and its actions.
  HWND parent = GetParent(table);
  CREATESTRUCT cs{};
  MDICREATESTRUCT mdi{};
  cs.hwndParent = parent;
  cs.hMenu = static_cast<HMENU>(GetDlgCtrlID(table));
  cs.style = GetWindowLong(table, GWL_STYLE);
  if (parent && WndIsMdiClientClass(parent)) {
    mdi.lParam = reinterpret_cast<LPARAM>(params);
    cs.lpCreateParams = &mdi;
  } else {
    cs.lpCreateParams = const_cast<WndCreateParams*>(params);
  }
  LRESULT answer = 1;
  if (WndHostPreFilter(&answer, table, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) && !answer) {
    DestroyWindow(table);
    return FALSE;
  }
  return TRUE;
}
