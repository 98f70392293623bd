// Messages that the layer hands back to the engine in user mode: those of
// table windows and columns, the mouse on an MDI client, and drags
// between the application's windows.
#include "engine/upper_routines.h"
#include "model/data_records.h"
#include "engine/dispatch.h"
#include "engine/engine.h"
#include "engine/host_callbacks.h"
#include "engine/host_shell.h"
#include "engine/run_query_columns.h"
#include "model/run_state.h"
#include "engine/run_window_services.h"
#include "model/outline.h"
#include "model/type_info.h"
#include "model/window_maps.h"
#include "platform/kernel/module.h"
#include "windows/tbl_messages.h"
#include "windows/menu_build.h"
#include "windows/prop_block.h"
#include "windows/window_identity.h"

namespace {

constexpr UINT TVM_DragStart = 0x202E;
// The base of a run of four messages: RunHostDragDrop adds the drag kind to it, so the value
// cannot change alone.
constexpr UINT TVM_DragEnter = 0x202F;
constexpr UINT TVM_DragNotify = 0x2035;
constexpr UINT TVM_DragCanAutoStart = 0x2033;
constexpr UINT TVM_DragEnd = 0x2034;
constexpr WORD kPropFormat = 12;
constexpr UINT kQueryDetailsReset = 0x2037;


bool OwnInstance(HWND w) { return GetWindowWord(w, GWW_HINSTANCE) == tarn::ProgramInstance(); }

LONG Send(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT r = RunSendToActions(w, message, wParam, lParam);
  return static_cast<LONG>(r);
}

}  // namespace

// The window or its parent must belong to this program's instance, which admits a child that
// another module created inside one of its windows. It must also be a window of the layer and not
// a form's toolbar.
BOOL RunIsAppWindow(HWND window) {
  if (!window || !IsWindow(window)) return FALSE;
  HWND parent = GetParent(window);
  if (!OwnInstance(window) && !(parent && OwnInstance(parent))) return FALSE;
  return WndIsOwnWindow(window) && WndGetItemType(window) != itype::FormToolBar;
}

// Climbs from a foreign child, such as a part inside a control, to the window that holds it. It
// can end at 0 or at a top-level window that is not the layer's, so the result still needs a
// check.
HWND RunNearestItemWindow(HWND window) {
  HWND w = window;
  while (w && IsWindow(w) && WndIsChildStyle(w) && !WndIsOwnWindow(w)) w = GetParent(w);
  return w;
}

BOOL RunHasSysMenuOrMdiChild(HWND window) {
  if (!window || !IsWindow(window)) return FALSE;
  return (GetWindowLong(window, GWL_STYLE) & WS_SYSMENU) || WndIsMdiChildItem(window);
}

// 0 stands for the current outline.
WORD RunOutlineIfNotCurrent(WORD outline) { return outline == OutlCurrentIndex() ? 0 : outline; }

// Only kind 6 asks a question; the other kinds answer TRUE whatever the actions return.
BOOL RunHostDragDrop(WORD kind, HWND source, DWORD point, HWND target) {
  // The words are signed, since a point can lie left of or above the origin: 0xFFFE is -2 and not
  // 65534.
  LONG x = static_cast<SHORT>(LOWORD(point)), y = static_cast<SHORT>(HIWORD(point));
  if (target) {
    target = RunNearestItemWindow(target);
    // A window of another program takes no drop of the application's.
    if (!RunIsAppWindow(target)) return TRUE;
  }
  switch (kind) {
    case 1: Send(source, TVM_DragStart, static_cast<WPARAM>(x), y); return TRUE;
    case 2: case 3: case 4: case 5: {
      // Kinds 2 to 5 become messages 0x202F to 0x2032; kind 4, for example, gives 0x2031.
      UINT message = TVM_DragEnter + (kind - 2);
      // The target hears first, with the source in wParam. The source is then told which message
      // it was and for which window, even when there is no target.
      if (target) Send(target, message, source, 0);
      Send(source, TVM_DragNotify, target, message);
      return TRUE;
    }
    case 6: {
      LONG r = Send(source, TVM_DragCanAutoStart, static_cast<WPARAM>(x), y);
      // Without a Return, or with a Return of 0, the drag does not start by itself.
      return r != kNoReturnValue && r != 0;
    }
    case 7: Send(source, TVM_DragEnd, 0, 0); return TRUE;
    default: return TRUE;
  }
}

BOOL RunHostMdiClientFilter(LRESULT* result, HWND client, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message < WM_MOUSEFIRST || message > 0x209 || !RunState.running) return FALSE;
  if (RunBuiltins().yieldIsActive() && RunBuiltins().yieldWindow() == static_cast<HWND>(-1)) return FALSE;
  HWND mdi = GetParent(client);
  if (!mdi || !WndIsRunMode(mdi)) return FALSE;
  POINT p{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
  ClientToScreen(client, &p);
  ScreenToClient(mdi, &p);
  LRESULT r = 0;
  if (!RunDispatchMessage(mdi, message, wParam, MAKELPARAM(p.x, p.y), &r)) return FALSE;
  *result = r;
  return TRUE;
}

BOOL RunHostRunWindowMessage(LRESULT* result, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WORD type = WndGetItemType(window);
  switch (message) {
    case WM_DESTROY:
      if (type == itype::TableColumn) {
        WndSetPropWordAt(window, kPropFormat, 0);
        if (HITEM item = ItemOfWindow(window); item && OutlCurrentHeader()) ItemSetWindow(item, 0);
      } else {
        RunHostWindowDestroyed(window);
      }
      return FALSE;
    case WM_CLOSE:
      RunBuiltins().destroyWindow(window);
      *result = 0;
      return TRUE;
    case WM_SETCURSOR:
      if (!RunHostWaitCursor(0, lParam)) return FALSE;
      *result = TRUE;
      return TRUE;
    case WM_SYSCOMMAND:
      if (RunShell().frameSysCommand(result, window, wParam, lParam)) return TRUE;
      if ((wParam & 0xFFF0) == SC_CLOSE && !RunHasSysMenuOrMdiChild(window)) {
        *result = 0;
        return TRUE;
      }
      return FALSE;
    case WM_MDIACTIVATE:
      // A table that is an MDI child shows its menu in its MDI window.
      if (wParam && GetParent(window) && WndIsMdiClientClass(GetParent(window)))
        WndBuildMenuBar(GetParent(GetParent(window)), FALSE);
      return FALSE;
    case WM_CUT: case WM_COPY: case WM_PASTE: case WM_CLEAR:
      if (!WndIsTableClass(window) || !RunShell().tableEdit(window, message)) return FALSE;
      *result = 0;
      return TRUE;
    case kQueryDetailsReset:
      *result = RunVantorTblReset(window);
      return TRUE;
    case TVM_VantorFill:
      *result = RunQueryFill(window);
      return TRUE;
    default:
      if (message >= 0x3E0 && message <= 0x3E8 && IsWindow(static_cast<HWND>(wParam)) &&
          OwnInstance(static_cast<HWND>(wParam)))
        return RunShell().ddeWindowProc(result, window, message, wParam, lParam);
      return FALSE;
  }
}

LONG RunHostPrintObject(HWND window, HDC printer, const RECT* rect) {
  // Sent and not posted, so the rectangle stays valid until the table has printed.
  return static_cast<LONG>(SendMessage(window, TVM_Print, reinterpret_cast<WPARAM>(printer), reinterpret_cast<LPARAM>(rect)));
}

// The table asks before the current row changes; the value that stands
// for no row needs no validation.
BOOL RunHostRowValidate(HWND table, LONG row) {
  if (static_cast<SHORT>(row) == TBL_TempRow) return TRUE;
  LRESULT r = RunSendToActions(table, TVM_RowValidate, 0, row);
  // No Return, a Return of 2 or an application that stopped during the validation lets the row
  // change; otherwise the returned value decides, and 0 refuses.
  if (r == kNoReturnValue || r == 2 || !RunState.running) return TRUE;
  return static_cast<BOOL>(r);
}

void RunHostFormShown(HWND window, BOOL shown) { RunShell().registerModeless(window, shown); }

BOOL RunHostControlMessage(LRESULT* result, HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  // Keyboard, mouse, cursor and clipboard messages and those from WM_USER up can reach the
  // actions; the rest go back to the layer without a dispatch.
  bool forActions = (message >= WM_KEYFIRST && message <= 0x108) || (message >= WM_MOUSEFIRST && message <= 0x209) ||
                    message == WM_SETCURSOR || (message >= WM_CUT && message <= 0x304) || message >= WM_USER;
  if (!forActions || !RunState.running || !ItemOfWindow(control)) return FALSE;
  LRESULT r = 0;
  BOOL handled = RunDispatchMessage(control, message, wParam, lParam, &r);
  // Tested before handled: a control that its own actions destroyed must not go back to the layer,
  // even if no action answered.
  if (!IsWindow(control)) {
    *result = 0;
    return TRUE;
  }
  if (!handled) return FALSE;
  *result = r;
  return TRUE;
}
