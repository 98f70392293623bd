/*
 * Carries out the column, split-window, view and row-header built-ins by turning each call into
 * messages to the table or column window. Callers count columns from 1 while the messages count
 * from 0, so ids and positions shift by one on the way in and back on the way out. Widths pass
 * through a Number and the font of the table, so the same inches give other pixels under another
 * font. Handles are checked before a message goes out, and a failed check returns the entry's own
 * failure value, which is not the same everywhere.
 */
#include <algorithm>
#include <cstring>
#include <vector>

#include "table/builtin_routines.h"
#include "model/run_state.h"
#include "engine/tools_library.h"
#include "table/run_builtins.h"
#include "table/table_window.h"
#include "table/tbl_instance.h"
#include "windows/tbl_messages.h"
#include "windows/fonts.h"
#include "windows/window_identity.h"
#include "windows/windows.h"

namespace {

LRESULT Send(HWND w, UINT msg, WPARAM wp = 0, LPARAM lp = 0) { return SendMessage(w, msg, wp, lp); }

POINT CharSizeOf(HWND table) {
  POINT size{};
  WndGetFontCharSize(static_cast<HFONT>(Send(table, WM_GETFONT)), &size);
  return size;
}

// Form inches (a Number) to pixels in the table's font; FALSE for a width
// that is no number.
BOOL InchesToPixels(HWND table, const BYTE* inches, int* pixels) {
  // The shift works in place, so it is done on a local copy and the caller's bytes stay as they
  // were. The shift by 3 is undone by the shift by -3 in TevTblQueryColumnWidth; the two must
  // change together. On failure the pixel result is left unwritten.
  NUMBER n;
  std::memcpy(n.b, inches, sizeof n.b);
  int32_t units = 0;
  if (Tools().isNull(&n) || Tools().shift(&n, 3) != 0 || Tools().toLong(&n, &units) != 0) return FALSE;
  POINT c = CharSizeOf(table);
  *pixels = WndUnitsToPixels(c.x, c.y, FALSE, units);
  return TRUE;
}

}  // namespace

LONG TevTblSetColumnText(HWND table, LONG id, LPCSTR text) {
  // The table check applies only while the application runs; otherwise the message is sent to
  // whatever window was given.
  if (RunState.running && !LibIsTableLike(table)) return FALSE;
  return static_cast<LONG>(Send(table, TBL_SetCellText, static_cast<WPARAM>(id - 1), reinterpret_cast<LPARAM>(text ? text : "")));
}

BOOL TevTblGetColumnText(HWND table, LONG id, HSTRING* text) {
  if (!LibIsTableLike(table)) return FALSE;
  WORD index = static_cast<WORD>(id - 1);
  LONG length = static_cast<LONG>(Send(table, TBL_GetCellTextLength, index));
  // A negative length counts as empty, so the buffer always has at least its terminating zero.
  if (length < 0) length = 0;
  std::vector<char> buffer(static_cast<size_t>(length) + 1, 0);
  TblCellBuffer rec{0, index, buffer.data(), static_cast<WORD>(buffer.size())};
  Send(table, TBL_GetCellText, 0, reinterpret_cast<LPARAM>(&rec));
  TblBuiltins().strSetText(text, buffer.data(), static_cast<DWORD>(std::strlen(buffer.data())));
  return TRUE;
}

BOOL TevTblSetColumnTitle(HWND column, LPCSTR text) {
  if (!column || !IsWindow(column)) return FALSE;
  SetWindowText(column, text ? text : "");
  return TRUE;
}

LONG TevTblGetColumnTitle(HWND column, HSTRING* text, LONG maximum) {
  if (maximum <= 0 || !column || !IsWindow(column)) return 0;
  // One byte more than the maximum holds the terminator: a maximum of 10 gives 11 bytes and at
  // most 10 characters of title.
  std::vector<char> buffer(static_cast<size_t>(maximum) + 1, 0);
  int n = GetWindowText(column, buffer.data(), static_cast<int>(buffer.size()));
  TblBuiltins().strSetText(text, buffer.data(), static_cast<DWORD>(n));
  return n;
}

HWND TevTblGetColumnWindow(HWND table, LONG n, LONG mode) {
  if (!table || !IsWindow(table)) return 0;
  // Mode 1 takes n as a place in the column order and asks the table which index stands there; any
  // other mode takes n as the index plus one. With n = 3, mode 1 asks for the column at position
  // 2, while the other modes go straight to index 2.
  LONG index = n - 1;
  if (mode == 1) {
    index = static_cast<short>(static_cast<WORD>(Send(table, TBL_GetColumnOrder, static_cast<WPARAM>(n - 1))));
    if (index == -1) return 0;
  }
  // Catches an n of 0 or less in the modes that skip the order lookup.
  if (index < 0) return 0;
  return static_cast<HWND>(Send(table, TBL_GetColumnWindow, static_cast<WPARAM>(index)));
}

LONG TevTblQueryColumnID(HWND column) {
  if (!column || !IsWindow(column)) return -1;
  // Control ids start at 0x8000 for index 0, so taking off 0x7FFF gives the id counted from 1:
  // 0x8002 becomes 3.
  return static_cast<LONG>(GetDlgCtrlID(column)) - 0x7FFF;
}

LONG TevTblQueryColumnPos(HWND column) {
  if (!column || !IsWindow(column)) return -1;
  // The low 16 bits are read as signed, so 0xFFFF becomes -1. A negative answer is passed on
  // unchanged, as adding one would turn -1 into 0.
  LONG at = static_cast<short>(static_cast<WORD>(Send(column, TBL_GetColumnPos)));
  return at >= 0 ? at + 1 : at;
}

LONG TevTblSetColumnPos(HWND column, LONG position) {
  if (!column || !IsWindow(column)) return FALSE;
  return static_cast<LONG>(Send(column, TBL_SetColumnPos, 0, static_cast<LPARAM>(position - 1)));
}

LONG TevTblSetColumnFlags(HWND column, LONG flags, LONG set) {
  if (!column || !IsWindow(column)) return FALSE;
  return static_cast<LONG>(Send(column, TBL_SetColumnFlags, static_cast<WPARAM>(set), static_cast<LPARAM>(static_cast<DWORD>(flags))));
}

LONG TevTblQueryColumnFlags(HWND column, LONG flags) {
  if (!column || !IsWindow(column)) return FALSE;
  return static_cast<LONG>(Send(column, TBL_QueryColumnFlags, 0, static_cast<LPARAM>(static_cast<DWORD>(flags))));
}

LONG TevTblSetColumnWidth(HWND column, const BYTE* inches) {
  if (!column || !IsWindow(column) || !inches) return FALSE;
  int pixels = 0;
  if (!InchesToPixels(GetParent(column), inches, &pixels)) return FALSE;
  return static_cast<LONG>(Send(column, TBL_SetColumnWidth, 0, pixels));
}

BOOL TevTblQueryColumnWidth(HWND column, BYTE* inches) {
  if (!column || !IsWindow(column)) return FALSE;
  int pixels = static_cast<short>(static_cast<WORD>(Send(column, TBL_GetColumnWidth)));
  // A width of 0 is answered as failure, and the caller's Number is not written.
  if (pixels == 0) return FALSE;
  POINT c = CharSizeOf(GetParent(column));
  NUMBER n;
  Tools().fromLong(&n, WndPixelsToUnits(pixels, FALSE, c.x, c.y));
  Tools().shift(&n, -3);
  std::memcpy(inches, n.b, sizeof n.b);
  return TRUE;
}

LONG TevTblSetCellTextColor(HWND column, LONG colour, LONG flag) {
  if (!column || !IsWindow(column) || TblGetClassKind(column) != 2) return 0;
  return static_cast<LONG>(Send(column, TBL_SetCellColor, static_cast<WPARAM>(flag), static_cast<LPARAM>(static_cast<DWORD>(colour))));
}

LONG LibTblQueryCellTextColor(HWND column) {
  if (!column || !IsWindow(column) || TblGetClassKind(column) != 2) return 0;
  return static_cast<LONG>(Send(column, TBL_GetCellColor));
}

HWND TevTblCreateColumn(HWND table, LONG position, const BYTE* inches, LONG maximum, LPCSTR title) {
  // The result is a number in a window handle's type: the new column's id counted from 1, or
  // 0xFFFF on failure. Callers must not use it as a window.
  const HWND kFailed = static_cast<HWND>(static_cast<WORD>(0xFFFF));
  if (!table || !IsWindow(table) || (RunState.running && !LibIsTableLike(table))) return kFailed;
  int pixels = 0;
  if (!inches || !InchesToPixels(table, inches, &pixels)) return kFailed;
  TblColumnDescriptor d{};
  d.width = static_cast<WORD>(pixels);
  d.maxLength = static_cast<WORD>(maximum);
  d.flags = COL_Visible | COL_Editable;
  d.dataType = COL_DataText;
  d.title = title ? title : "";
  if (!Send(table, TBL_CreateColumn, static_cast<WPARAM>(position - 1), reinterpret_cast<LPARAM>(&d))) return kFailed;
  // The index of the new column need not equal its position, so it is looked up through the order
  // before the window is fetched.
  LONG index = static_cast<short>(static_cast<WORD>(Send(table, TBL_GetColumnOrder, static_cast<WPARAM>(position - 1))));
  HWND column = index >= 0 ? static_cast<HWND>(Send(table, TBL_GetColumnWindow, static_cast<WPARAM>(index))) : 0;
  if (!column) return kFailed;
  // This mark is what TevTblDestroyColumns looks for while the application runs; without it the
  // column could not be removed then.
  Send(column, TBL_SetColumnFlags, 1, COL_RunTime);
  return static_cast<HWND>(static_cast<WORD>(index + 1));
}

BOOL TevTblDestroyColumns(HWND table) {
  if (!table || !IsWindow(table)) return FALSE;
  if (RunState.running) {
    if (!LibIsTableLike(table)) return FALSE;
    // Only columns this run made may go.
    LONG count = static_cast<LONG>(Send(table, TBL_GetColumnCount));
    // All columns are checked before any is destroyed, so a single unmarked one refuses the call
    // and leaves the table whole.
    for (LONG i = 0; i < count; ++i) {
      HWND column = static_cast<HWND>(Send(table, TBL_GetColumnWindow, static_cast<WPARAM>(i)));
      if (!column || !Send(column, TBL_QueryColumnFlags, 0, COL_RunTime)) return FALSE;
    }
  }
  if (!Send(table, TBL_DestroyColumns)) return FALSE;
  return TblBuiltins().invalidateWindow(table);
}

LONG TevTblSetTableFlags(HWND table, LONG flags, LONG set) {
  if (!table || !IsWindow(table)) return FALSE;
  return static_cast<LONG>(Send(table, TBL_SetTableFlags, static_cast<WORD>(flags), set));
}

LONG TevTblQueryTableFlags(HWND table, LONG flags) {
  if (!table || !IsWindow(table)) return FALSE;
  return static_cast<LONG>(Send(table, TBL_QueryTableFlags, static_cast<WORD>(flags)));
}

LONG TevTblDefineSplitWindow(HWND table, LONG rows, LONG adjustable) {
  if (!table || !IsWindow(table)) return FALSE;
  TevTblSetTableFlags(table, TBL_Flag_AdjustableSplit, adjustable);
  // The first argument only says whether there is a split: 5 rows send 1 and 5, 0 rows send 0 and
  // 0.
  return static_cast<LONG>(Send(table, TBL_DefineSplit, rows > 0, static_cast<LPARAM>(rows)));
}

BOOL TevTblQuerySplitWindow(HWND table, LONG* rows, LONG* adjustable) {
  if (!table || !IsWindow(table)) return FALSE;
  *adjustable = TevTblQueryTableFlags(table, TBL_Flag_AdjustableSplit) != 0;
  *rows = static_cast<LONG>(Send(table, TBL_GetSplitRowCount));
  return TRUE;
}

LONG TevTblSetLockedColumns(HWND table, LONG count) {
  if (!table || !IsWindow(table)) return FALSE;
  return static_cast<LONG>(Send(table, TBL_SetLockedColumns, static_cast<WPARAM>(count)));
}

LONG TevTblQueryLockedColumns(HWND table) {
  if (!table || !IsWindow(table)) return 0;
  return static_cast<LONG>(Send(table, TBL_GetLockedColumns));
}

BOOL TevTblSetView(HWND table, LONG view) {
  if (!LibIsTableLike(table)) return FALSE;
  if (view < TBL_ViewColumns || view > TBL_ViewField) return FALSE;
  // Item type 2, a table window, is refused field view; child tables and query tables may have it.
  if (view == TBL_ViewField && LibTableItemType(table) == 2) return FALSE;
  Send(table, TBL_SetView, static_cast<WPARAM>(view));
  return TblBuiltins().invalidateWindow(table);
}

LONG TevTblQueryView(HWND table) {
  if (!LibIsTableLike(table)) return 0xFFFF;
  return static_cast<LONG>(Send(table, TBL_GetView));
}

BOOL TevTblDefineRowHeader(HWND table, LPCSTR title, LONG width, LONG flags, HWND column) {
  if (!table || !IsWindow(table)) return FALSE;
  // A null title keeps the present one, while an empty string is sent on.
  if (title) Send(table, TBL_SetRowHeaderTitle, 0, reinterpret_cast<LPARAM>(title));
  Send(table, TBL_SetRowHeaderWidth, static_cast<WPARAM>(width));
  // Marking edits takes precedence over showing a column, so the column is dropped before its flag
  // and id are worked out.
  if (flags & TBL_RowHdr_MarkEdits) column = 0;
  if (column) flags |= TBL_RowHdr_ShowColumn;
  Send(table, TBL_SetRowHeaderColumn, column ? static_cast<WPARAM>(GetDlgCtrlID(column)) : 0xFFFF);
  // All flags are cleared first, so the given ones replace the old set instead of adding to it.
  Send(table, TBL_SetRowHeaderFlags, 0xFFFF, 0);
  Send(table, TBL_SetRowHeaderFlags, static_cast<WORD>(flags), 1);
  return TRUE;
}

BOOL TevTblQueryRowHeader(HWND table, HSTRING* title, LONG maximum, LONG* width, LONG* flags, HWND* column) {
  if (!table || !IsWindow(table)) return FALSE;
  if (maximum > 0) {
    // The cap must come before the buffer is sized, since the same value plus one is told to the
    // table as the room available.
    maximum = LibCapTextMax(maximum);
    std::vector<char> buffer(static_cast<size_t>(maximum) + 1, 0);
    Send(table, TBL_GetRowHeaderTitle, static_cast<WPARAM>(maximum + 1), reinterpret_cast<LPARAM>(buffer.data()));
    TblBuiltins().strSetText(title, buffer.data(), static_cast<DWORD>(std::strlen(buffer.data())));
  }
  *width = static_cast<WORD>(Send(table, TBL_GetRowHeaderWidth));
  LONG f = 0;
  // Flags are asked for one bit at a time. TBL_RowHdr_ShowColumn is not among them, so a shown
  // column is reported through the column result alone.
  for (WORD bit : {TBL_RowHdr_Sizable, TBL_RowHdr_ShareColor, TBL_RowHdr_Visible, TBL_RowHdr_MarkEdits})
    if (Send(table, TBL_QueryRowHeaderFlags, bit)) f |= bit;
  *flags = f;
  WORD id = static_cast<WORD>(Send(table, TBL_GetRowHeaderColumn));
  *column = id < TBL_ColumnId ? 0 : static_cast<HWND>(Send(table, TBL_GetColumnWindow, id - TBL_ColumnId));
  return TRUE;
}
