#include "designer/table_hooks.h"

#include "designer/design_filter.h"
#include "designer/drag_drop.h"
#include "designer/input_mask.h"
#include "designer/run_cursor.h"
#include "designer/hit_test.h"
#include "designer/object_flags.h"
#include "designer/selection.h"
#include "designer/tab_order.h"
#include "designer/tracking.h"
#include "engine/run_window_services.h"
#include "model/type_info.h"
#include "platform/user/controls.h"
#include "platform/user/user_constants.h"
#include "table/run_builtins.h"
#include "table/run_fetch.h"
#include "table/table_window.h"
#include "table/tbl_hook_passes.h"
#include "windows/tbl_messages.h"
#include "windows/containers.h"
#include "windows/ctl3d_frames.h"
#include "windows/design_hooks.h"
#include "windows/drawing.h"
#include "windows/form_services.h"
#include "windows/host_callbacks.h"
#include "windows/lib_startup.h"
#include "windows/palette_manager.h"
#include "windows/prop_block.h"
#include "windows/window_identity.h"

namespace {

// The two masks differ only in the bit of value 4 (31 - 27), so the table can claim a point under
// the wider mask that it does not claim under the drag mask.
constexpr WPARAM kClaimKinds = 31;
constexpr WPARAM kClaimDragKinds = 27;
// SC_MOVE with HTCAPTION in its low four bits, which starts a move that follows the mouse at once,
// as if the caption had been pressed.
constexpr UINT kSysMoveByClient = 0xF012;
// Turns a sizing cursor id into the edge number that SC_SIZE takes in its low bits: 11000 gives 1,
// the left edge, and 11008 gives 8, the bottom right corner.
constexpr int kCursorToSysCommand = 10999;
// As a LONG this is 32768, one more than the largest short, so a sign-extended row number never
// equals it.
constexpr LPARAM kNoRow = 0x8000;

// Holds back the messages 1024 to 1223 from the host's filters: 1062, a cell's text, is not
// offered, while 1224 is.
bool Offered(UINT message) { return message < 1024 || message >= 1224; }
bool IsColumn(HWND w) { return WndGetItemType(w) == 13; }
// A table's column window, with or without its property block.
bool IsColumnWindow(HWND w) { return TblGetClassKind(w) == 2; }
HWND TableOf(HWND w) { return IsColumn(w) ? GetParent(w) : w; }
// The casts to SHORT keep the sign, because a captured mouse can lie left of or above the client
// area: a low word of 0xFFFB is x = -5, not 65531.
POINT PointOf(LPARAM lParam) { return POINT{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))}; }

// The table's attach path gives the host these messages of the table
// window itself already.
bool GivenByAttach(HWND w, UINT message) {
  // The exception covers the table window alone, so a column's destroy and close messages still go
  // through the host's filters.
  if (IsColumn(w)) return false;
  return message == WM_NCCREATE || message == WM_DESTROY || message == WM_NCDESTROY || message == WM_CLOSE ||
         message == WM_SYSCOMMAND;
}

BOOL HostFirst(LRESULT* result, HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
  return Offered(message) && !GivenByAttach(w, message) && WndHostPreFilter(result, w, message, wParam, lParam);
}
BOOL HostLast(LRESULT* result, HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
  // The steps since the pre-filter may have destroyed the window, so the post-filter runs only
  // while the handle is valid.
  return Offered(message) && !GivenByAttach(w, message) && IsWindow(w) &&
         WndHostPostFilter(result, w, message, wParam, lParam);
}

// Messages both hooks handle alike; TRUE when finished.
BOOL Common(LRESULT* result, HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ACTIVATE:
    case WM_MDIACTIVATE:
      // The answer is dropped and the message goes on; only the two palette messages below are
      // finished with the realized result.
      if (!IsColumn(w)) FrmRealizePalette(w, message, wParam, lParam);
      return FALSE;
    case WM_PALETTECHANGED:
    case WM_QUERYNEWPALETTE:
      if (IsColumn(w)) return FALSE;
      *result = FrmRealizePalette(w, message, wParam, lParam);
      return TRUE;
    case WM_SYSCOLORCHANGE: FrmSysColorChange(); return FALSE;
    case WM_PAINT:
      if (IsColumn(w) || !IsIconic(w)) return FALSE;
      {
        // BeginPaint also validates the update region; without the pair Windows would keep sending
        // WM_PAINT to the iconic table.
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(w, &ps);
        WndPaintIconic(w, dc);
        EndPaint(w, &ps);
      }
      *result = 0;
      return TRUE;
    case WM_QUERYDRAGICON:
      if (IsColumn(w)) return FALSE;
      *result = static_cast<LRESULT>(WndHostItemIcon(w));
      // With no icon from the host the message is left unfinished.
      return *result != 0;
    case WM_NCDESTROY: {
      LONG value = 0;
      // The pending field must not keep the handle of a destroyed column, because a later focus
      // change would validate it.
      if (WndGetPendingField(&value) == w) WndClearPendingField();
      return FALSE;
    }
    default: return FALSE;
  }
}

// A top-level table's press on its own client area, as a form's.
void TopLevelPress(HWND table, WPARAM keys, POINT p) {
  // The hit test's id decides: no action ends here, the move id selects or moves the table, and
  // the sizing ids become a system sizing command.
  WORD id = FedHitTest(table, keys, p);
  if (id == FED_CUR_NO_ACTION) return;
  if (id == FED_CUR_MOVE) {
    if (keys & MK_SHIFT) FedSelectObject(table, FALSE);
    else if (FedIsSelected(table)) WndCallHost(table, 4, 0, 0, 0, 0);
    else FedSelectObject(table, TRUE);
    // Only a table without a full caption is dragged by its client area. WS_CAPTION consists of
    // two style bits, so the whole mask is compared; a table with just WS_BORDER still counts as
    // having no caption.
    if (IsWindow(table) && !WndIsClientChild(table) && (GetWindowLong(table, GWL_STYLE) & WS_CAPTION) != WS_CAPTION)
      SendMessage(table, WM_SYSCOMMAND, kSysMoveByClient, MAKELPARAM(p.x, p.y));
    return;
  }
  if (id >= FED_CUR_SIZE_LEFT && id <= FED_CUR_SIZE_BOTTOMRIGHT)
    SendMessage(table, WM_SYSCOMMAND, SC_SIZE + (id - kCursorToSysCommand), MAKELPARAM(p.x, p.y));
}

HWND EnterTarget(HWND table) {
  // The first selected column in z-order wins; with none selected, the table itself is the target.
  for (HWND c = GetWindow(table, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (IsColumn(c) && FedIsSelected(c)) return c;
  return table;
}

BOOL InTabOrder(HWND w) { return WndTestGlobalFlags(2) || FedTabOrderDialogOf(w) != 0; }

void NotifyHook(HWND table, WORD code, int id) {
  LRESULT answer = 0;
  // The running program sees the notification first; when it takes it, no host event is sent.
  if (RunTblNotify(table, code, 0, &answer)) return;
  FedTableNotify(table, code, id);
}

int FocusColumn(HWND, WORD id) { return id; }
// The language numbers rows in 32 bits; no row stays 0x8000.
LONG Number(LONG row) { return row == kNoRow ? kNoRow : LibRowToNumber(static_cast<short>(row)); }

bool MaskedMessage(UINT message) {
  return message == WM_SETTEXT || message == WM_KEYDOWN || message == WM_CHAR || message == WM_PASTE ||
         message == WM_CLEAR || message == TBL_KillEdit || message == TBL_SetCellText;
}

BOOL EditFilter(LRESULT* result, HWND column, HWND editor, UINT message, WPARAM wParam, LPARAM lParam) {
  // Done before any filter can end the message, so the column counts as validated again however
  // the editor's destruction is handled.
  if (message == WM_DESTROY && column) FedSetObjectFlags(column, FED_VALIDATED, TRUE);
  // The host's control filter comes before the input mask, so a message it takes is neither masked
  // nor seen by drag detection.
  auto controls = reinterpret_cast<HostFilterProc>(WndGetHostCallback(41));
  if (controls && controls(result, editor, message, wParam, lParam)) return TRUE;
  if (column && MaskedMessage(message) &&
      FedInputMaskFormat(result, column, editor, message, wParam, lParam, itype::TableColumn))
    return TRUE;
  // The range 0x200 to 0x202 holds the move, the left press and the left release; a double click
  // lies outside it.
  if (column && (message == WM_DESTROY || (message >= WM_MOUSEMOVE && message <= WM_LBUTTONUP))) {
    // The press on the editor counts as one on its table for automatic drags.
    LRESULT ignored = 0;
    if (FedDragDetect(&ignored, GetParent(column), editor, message, wParam, lParam)) {
      *result = ignored;
      return TRUE;
    }
  }
  return FALSE;
}

// Drag detection and tracking of a running table; TRUE when finished.
BOOL RunDragSteps(LRESULT* result, HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
  // While a drag holds the capture on this window, its messages go to the tracker before any other
  // test, for columns as well as tables.
  if (FedDragActive() && GetCapture() == w &&
      (message == WM_CANCELMODE || message == WM_MOUSEMOVE || message == WM_LBUTTONUP || message == WM_RBUTTONUP ||
       message == WM_MBUTTONUP || message == WM_PARENTNOTIFY))
    return FedDragTrack(result, w, message, wParam, lParam);
  if (IsColumn(w)) return FALSE;
  // A press that the table wants for itself, under the drag mask, must not start an automatic
  // drag.
  if (message == WM_LBUTTONDOWN && SendMessage(w, TBL_DesignHitTest, kClaimDragKinds, lParam)) return FALSE;
  if (message == WM_DESTROY || message == WM_LBUTTONDOWN || message == WM_MOUSEMOVE || message == WM_LBUTTONUP)
    return FedDragDetect(result, w, w, message, wParam, lParam);
  return FALSE;
}

// A cell's new editor starts modified when the cell was changed before:
// that value is to be validated again when the focus leaves it. A cell
// entered unchanged keeps its column's validated state.
void EditorCreated(HWND editor, short, WORD column) {
  if (!editor || !SendMessage(editor, EM_GETMODIFY, 0, 0)) return;
  // The editor need not be a direct child of the table, so the parents are climbed until a table
  // is found; without one the flag stays untouched.
  HWND table = GetParent(editor);
  while (table && !WndIsTableClass(table)) table = GetParent(table);
  if (HWND c = table ? GetDlgItem(table, column) : 0) FedSetObjectFlags(c, FED_VALIDATED, FALSE);
}

// What the pre-hook below does nothing with: the table's row fetch, which
// is below the messages it offers the host, and the cell texts of a column
// without an input mask (a column's own cell text it never takes).
bool LeftAlone(UINT message, HWND column) {
  if (message == TBL_FetchRow) return true;
  return message == TBL_SetCellText && column && !FedHasInputMask(column);
}

}  // namespace

BOOL FedTableClaimsMouse(HWND table, POINT point) {
  // The gesture test must come first: the next line takes any capture as the table's claim, and
  // one held during a move or size would then block the gesture.
  if (FedMovingActive() || FedSizingActive()) return FALSE;
  if (GetCapture()) return TRUE;
  return SendMessage(table, TBL_DesignHitTest, kClaimKinds, MAKELPARAM(point.x, point.y)) != 0;
}

BOOL FedTablePreHook(LRESULT* result, HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
  // A question about another message: wParam is that message and lParam the column. It is answered
  // before the host's filter and tells the table which messages need not come through here.
  if (message == TBL_QueryHookPasses) {
    *result = LeftAlone(static_cast<UINT>(wParam), static_cast<HWND>(lParam)) ? TBL_HookPassesAnswer : 0;
    return *result != 0;
  }
  // A cell text is masked once, as its column takes it: the table passes
  // its own 1062 (column by id or index) on to the column window.
  if (message == TBL_SetCellText && IsColumnWindow(w) &&
      FedInputMaskFormat(result, w, w, message, wParam, lParam, itype::TableColumn))
    return TRUE;
  if (HostFirst(result, w, message, wParam, lParam)) return TRUE;
  // The host's filter may have destroyed the window. The message then ends with 0, since the steps
  // below would work on a dead handle.
  if (!IsWindow(w)) {
    *result = 0;
    return TRUE;
  }
  if (RunDragSteps(result, w, message, wParam, lParam)) return TRUE;
  if (Common(result, w, message, wParam, lParam)) return TRUE;
  switch (message) {
    case WM_SHOWWINDOW:
    case WM_WINDOWPOSCHANGING:
    case WM_NCPAINT:
      // A child table on an etched form keeps its 3-D frame.
      if (!IsColumn(w) && GetParent(w) && WndFormHasFlag(GetParent(w), WND_FF_ETCHED))
        FedCtl3dFrameMsg(w, message, wParam, lParam);
      break;
    case WM_SETFOCUS: {
      // A child table that the focus enters from outside comes into view.
      HWND from = static_cast<HWND>(wParam);
      // Focus returning from the table's own children, such as a column, does not scroll; focus
      // from another window, or from none, does.
      if (!IsColumn(w) && !WndIsTopLevelItem(w) && (!from || (from != w && !IsChild(w, from)))) WndScrollIntoView(w);
      break;
    }
    case WM_SETCURSOR:
      // A top-level table asks the host's cursor callback first; the cursor of a drag source is
      // tried only when the host declines.
      if (!IsColumn(w) && WndIsTopLevelItem(w)) {
        auto host = reinterpret_cast<HostSetCursorProc>(WndGetHostCallback(25));
        if (host && host(w, wParam, lParam)) {
          *result = TRUE;
          return TRUE;
        }
      }
      if (!IsColumn(w) && FedDragIsSource(w) && FedSetItemCursor(w)) {
        *result = TRUE;
        return TRUE;
      }
      break;
    default: break;
  }
  return HostLast(result, w, message, wParam, lParam);
}

BOOL FedTableDesignHook(LRESULT* result, HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
  *result = 0;
  if (HostFirst(result, w, message, wParam, lParam)) return TRUE;
  if (!IsWindow(w)) return TRUE;
  HWND table = TableOf(w);
  // Columns count as children even when their table is top-level, so their mouse messages go to
  // the child design procedure and not to TopLevelPress.
  BOOL child = IsColumn(w) || !WndIsTopLevelItem(w);
  switch (message) {
    case WM_PAINT:
      // Posted, not sent, so that the number is drawn after this paint and is not covered by it.
      if (child)
        if (HWND box = FedTabOrderDialogOf(w)) PostMessage(box, FED_TAB_BADGE, static_cast<WPARAM>(w), 0);
      break;
    case WM_SHOWWINDOW: FedSyncVisibleFlag(w, wParam != 0); break;
    case WM_SETCURSOR: {
      if (IsColumn(w) || static_cast<HWND>(wParam) != w || LOWORD(lParam) != HTCLIENT) break;
      POINT p;
      GetCursorPos(&p);
      ScreenToClient(w, &p);
      // Where the table claims the point it keeps its own cursor, except in tab order, where
      // clicks number objects. FedHitTest below is called for its effect; its id is not used.
      if (!InTabOrder(w) && FedTableClaimsMouse(w, p)) break;
      FedHitTest(w, FedKeyDown(VK_SHIFT) ? MK_SHIFT : 0, p);
      *result = TRUE;
      return TRUE;
    }
    case WM_NCHITTEST:
    case WM_NCLBUTTONDOWN:
      if (!child && FedDesignFilter(result, w, message, wParam, lParam)) return TRUE;
      break;
    case WM_CHAR:
      // Plain Enter goes to the host as call 8, for the first selected column or else for the
      // table; with Shift or Ctrl it stays an ordinary character.
      if (wParam == VK_RETURN && !FedKeyDown(VK_SHIFT) && !FedKeyDown(VK_CONTROL)) {
        WndCallHost(EnterTarget(table), 8, 0, 0, WM_CHAR, 0);
        return TRUE;
      }
      break;
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
      // A running gesture keeps getting moves and the release even over a spot that the table
      // would claim.
      if (child && (FedMovingActive() || FedSizingActive() || !FedTableClaimsMouse(table, PointOf(lParam)))) {
        *result = FedChildDesignProc(w, message, wParam, lParam, nullptr, w);
        return TRUE;
      }
      break;
    case WM_LBUTTONDOWN: {
      POINT p = PointOf(lParam);
      BOOL claimed = SendMessage(table, TBL_DesignHitTest, kClaimDragKinds, lParam) != 0;
      // In tab order a claimed press still goes on, so a click on a column border or title can
      // number the object.
      if (!InTabOrder(w) && claimed) break;
      // For a top-level table the press is swallowed when pending edits cannot be ended; ending
      // them may also destroy the table, hence the second test.
      if (child) {
        *result = FedChildDesignProc(w, message, wParam, lParam, nullptr, w);
      } else if (FedEndPendingEdits() && IsWindow(w)) {
        TopLevelPress(w, wParam, p);
      }
      return TRUE;
    }
    default:
      if (Common(result, w, message, wParam, lParam)) return TRUE;
      break;
  }
  return HostLast(result, w, message, wParam, lParam);
}

void FedTableNotify(HWND table, WORD code, int columnId) {
  WORD event = 0;
  bool toColumn = false, columnAsWParam = false;
  // Translates the notification into an event number and decides whether a column hears it too. A
  // double click on column id 5 becomes event 2 with the column's handle as wParam, sent to that
  // column and then to the table.
  switch (code) {
    case TBN_SetFocus: event = 6; break;
    case TBN_KillFocus: event = 5; break;
    case TBN_CellChanged: event = 3, toColumn = true; break;
    case TBN_NoMemory: case 1799: case TBN_RowSetFull: event = 13; break;
    case TBN_FocusMoved: event = 1, toColumn = true; break;
    case TBN_DoubleClick: event = 2, toColumn = columnAsWParam = true; break;
    case TBN_TitleDoubleClick: event = 11, toColumn = columnAsWParam = true; break;
    case TBN_RowHeaderClick: event = 7; break;
    case TBN_RowHeaderDoubleClick: event = 8; break;
    case TBN_CornerClick: event = 9; break;
    case TBN_CornerDoubleClick: event = 10; break;
    case TBN_ColumnClickSelected: event = 12, toColumn = columnAsWParam = true; break;
    default: return;  // a discarded row's notice among them: one a row of a long fill
  }
  auto send = reinterpret_cast<HostItemEventProc>(WndGetHostCallback(32));
  if (!send || !table || !IsWindow(table)) return;
  HWND column = columnId == -1 ? 0 : GetDlgItem(table, static_cast<WORD>(columnId));
  LONG row = static_cast<SHORT>(static_cast<WORD>(WndSendItemMessage(table, TBL_GetContextRow, 0, 0)));
  // A double click in a table whose list-view byte is set reports no row.
  if (event == 2 && SendMessage(table, TBL_GetListViewByte, 0, 0)) row = kNoRow;
  WORD wParam = columnAsWParam && column ? static_cast<WORD>(column) : 0;
  // Focus events name the other window in wParam: on a loss the window that has the focus now, on
  // a gain the one the table recorded for the crossing. A loss also reports the row being left
  // instead of the context row.
  if (event == 5 || event == 6) {
    HWND concerned = static_cast<HWND>(SendMessage(table, TBL_GetPendingFocusColumn, code, 0));
    HWND other = event == 5 ? GetFocus() : static_cast<HWND>(SendMessage(table, TBL_GetFocusCrossing, 0, 0));
    if (event == 5) row = static_cast<SHORT>(static_cast<WORD>(SendMessage(table, TBL_GetLeavingRow, 0, 0)));
    wParam = static_cast<WORD>(other);
    if (concerned && IsWindow(concerned) && GetParent(concerned) == table) send(concerned, event, wParam, Number(row));
  } else if (toColumn && column) {
    // The flag is cleared before the event is sent, so the column's handler already sees the
    // changed value as not validated.
    if (event == 3) FedSetObjectFlags(column, FED_VALIDATED, FALSE);
    send(column, event, wParam, Number(row));
  }
  // The table always comes after its column, and the column's handler may have destroyed it, hence
  // the new test.
  if (IsWindow(table)) send(table, event, wParam, Number(row));
}

int FedTableFocusHook(HWND table, WORD oldColumn, short oldRow, WORD newColumn, short newRow) {
  (void)oldColumn;
  LONG row = newRow == -1 ? kNoRow : newRow;
  // Three cases follow, each answering 1 to allow the move and 0 to refuse it: another row without
  // a column, leaving the cells, and entering a cell. Going from row 3 to row 4 with column 0 asks
  // the host about row 4.
  if (!newColumn && newRow != oldRow && newRow != -1) {
    // A plain move to another row asks the application.
    auto ask = reinterpret_cast<HostRowValidateProc>(WndGetHostCallback(27));
    return ask ? (ask(table, row) ? 1 : 0) : 1;
  }
  if (!newColumn) {
    // Leaving the cells: the column's pending value is checked and let go.
    LONG value = 0;
    HWND pending = WndGetPendingField(&value);
    // A pending field of another table is neither checked nor cleared here, and the move is
    // allowed.
    if (!pending || GetParent(pending) != table) return 1;
    BOOL valid = WndHostValidateField(pending, 0, value);
    // Cleared after the check even when the value is refused; the row stored with the column was
    // handed to the check as its value.
    WndClearPendingField();
    return valid ? 1 : 0;
  }
  // Entering a cell is never refused; it only records the column and row for the check made on
  // leaving.
  if (HWND column = GetDlgItem(table, static_cast<WORD>(FocusColumn(table, newColumn)))) WndSetPendingField(column, row);
  return 1;
}

void FedAttachTableHooks(HWND table, BOOL run, BOOL, WORD) {
  if (!table || !IsWindow(table)) return;
  SendMessage(table, TBL_SetHook, TBL_HookPreLive, reinterpret_cast<LPARAM>(&FedTablePreHook));
  if (run) {
    SendMessage(table, TBL_SetHook, TBL_HookPreNotLive, reinterpret_cast<LPARAM>(&FedTablePreHook));
    SendMessage(table, TBL_SetHook, TBL_HookValidate, reinterpret_cast<LPARAM>(&FedTableFocusHook));
    SendMessage(table, TBL_SetHook, TBL_HookEditFilter, reinterpret_cast<LPARAM>(&EditFilter));
    SendMessage(table, TBL_SetHook, TBL_HookEditorCreated, reinterpret_cast<LPARAM>(&EditorCreated));
    // A notify hook that is already in the slot is kept, so NotifyHook fills only an empty one.
    if (!SendMessage(table, TBL_GetHook, TBL_HookNotify, 0))
      SendMessage(table, TBL_SetHook, TBL_HookNotify, reinterpret_cast<LPARAM>(&NotifyHook));
    return;
  }
  WndInstallTableDesignHooks(table);
  RunTblSetColumnDropCallback(table);
}
