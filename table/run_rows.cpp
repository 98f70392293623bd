#include "table/run_builtins.h"

#include "engine/engine.h"
#include "engine/run_context.h"
#include "model/run_state.h"
#include "model/item_record.h"
#include "model/type_groups.h"
#include "model/window_maps.h"
#include "platform/kernel/strings.h"
#include "table/run_fetch.h"
#include "table/table_window.h"
#include "windows/tbl_messages.h"
#include "windows/window_identity.h"

namespace {

LRESULT Send(HWND table, UINT msg, WPARAM wp = 0, LPARAM lp = 0) { return SendMessage(table, msg, wp, lp); }
// Each half passes through WORD so that a negative low half cannot spread into the high one:
// Words(-1, 1) is 0x0001FFFF. The DWORD step keeps a negative high half from being sign-extended
// in a wider LPARAM.
LPARAM Words(short lo, short hi) {
  return static_cast<LPARAM>(static_cast<DWORD>(MAKELONG(static_cast<WORD>(lo), static_cast<WORD>(hi))));
}
// Reads the low word as signed, so 0xFFFF becomes -1.
LONG Sx(LRESULT r) { return static_cast<short>(static_cast<WORD>(r)); }

}  // namespace

// On FALSE, out is left unwritten, so callers must test the result before using the row.
BOOL LibNumberToRowChecked(LONG row, short* out) {
  if (row == kLangMaxRow) *out = TBL_MaxRow;
  else if (row == kLangTempRow) *out = TBL_TempRow;
  else if (row == kLangMinRow) *out = TBL_MinRow;
  // Cutting a larger number to its low word would name some other row.
  else if (row < -0x8000 || row > 0x7FFF) return FALSE;
  else *out = static_cast<short>(row);
  return TRUE;
}

// The unchecked form keeps only the low word: 0x10005 gives row 5. Use LibNumberToRowChecked where
// such a number must be refused.
short LibNumberToRow(LONG row) {
  if (row == kLangMaxRow) return TBL_MaxRow;
  if (row == kLangTempRow) return TBL_TempRow;
  if (row == kLangMinRow) return TBL_MinRow;
  return static_cast<short>(static_cast<WORD>(row));
}

LONG LibRowToNumber(short row) {
  if (row == TBL_MaxRow) return kLangMaxRow;
  if (row == TBL_TempRow) return kLangTempRow;
  if (row == TBL_MinRow) return kLangMinRow;
  return row;
}

WORD LibTableItemType(HWND window) {
  WORD type = WndGetItemType(window);
  // A window whose class kind is not 1 gets its own type back, even when that is 0.
  if (type || TblGetClassKind(window) != 1) return type;
  // The table classes carry no item type of their own: the item's, else
  // the class's.
  if (HITEM item = ItemOfWindow(window)) return ItemGetType(item);
  char name[32] = {};
  GetClassName(window, name, sizeof name);
  return lstrcmp(name, TBL_TableClass) == 0 ? 2 : 3;
}

BOOL LibIsTableLike(HWND window) { return window && IsWindow(window) && ItemTypeIsTableLike(LibTableItemType(window)); }

LONG TevTblClearSelection(HWND table) { return static_cast<LONG>(Send(table, TBL_ClearSelection)); }

LONG TevTblDeleteRow(HWND table, LONG row, LONG mode) {
  short r;
  if (!LibNumberToRowChecked(row, &r)) return FALSE;
  return static_cast<LONG>(Send(table, TBL_DeleteRow, static_cast<WPARAM>(mode), Words(r, 1)));
}

// A number out of range answers TBL_NoMoreRows, which also ends the row-by-row loop in
// TblFetchRowsFrom.
LONG TevTblFetchRow(HWND table, LONG row) {
  short r;
  if (!LibNumberToRowChecked(row, &r)) return TBL_NoMoreRows;
  // The fetch may run the application's actions.
  RunPushContext();
  LRESULT answer = TblFetchRowMessage(table, r);
  RunPopContext();
  return Sx(answer);
}

// Returns how many rows were fetched, not the last row number. With first 10, if rows 10 to 12 are
// fetched and 13 is not, n stops at 13 and the answer is 3.
LONG TblFetchRowsFrom(HWND table, LONG first) {
  // One push for the rows: after each row the registers are loaded again
  // from its record, as the row's pop and the next row's push would leave
  // them. Should the stack change under a row, the rows go on one by one.
  LONG n = first;
  // Lives to the end of the function, so the row-by-row loop shares its lookups too.
  TblFillOffersScope offers(table);
  RunPushContext();
  // Taken after the push, so it is the depth that each row must leave behind.
  int depth = RunContextCount();
  bool oneByOne = RunContextOverflowed();
  short r;
  while (!oneByOne && LibNumberToRowChecked(n, &r)) {
    LONG answer = Sx(TblFetchRowMessage(table, r));
    oneByOne = RunContextCount() != depth || RunContextOverflowed();
    // Reloaded only while the stack is as it was; otherwise the top entry may not be the one
    // pushed here.
    if (!oneByOne) RunLoadContext(RunGetContextAt(0));
    if (answer != TBL_RowFetched) {
      RunPopContext();
      return n - first;
    }
    // A row that was fetched counts even if it disturbed the stack, so the row-by-row loop goes on
    // with the next one.
    ++n;
  }
  // The shared push is undone first, because TevTblFetchRow makes its own push and pop for each
  // row.
  RunPopContext();
  if (oneByOne)
    while (TevTblFetchRow(table, n) == TBL_RowFetched) ++n;
  return n - first;
}

namespace {
// row gives the starting point and receives the row found; it is unchanged when the number is
// refused or nothing matches.
BOOL Find(HWND table, UINT msg, LONG* row, LONG on, LONG off) {
  TblRowSearch s{};
  if (!LibNumberToRowChecked(*row, &s.row)) return FALSE;
  s.flagsOn = static_cast<WORD>(on);
  s.flagsOff = static_cast<WORD>(off);
  if (!Send(table, msg, 0, reinterpret_cast<LPARAM>(&s))) return FALSE;
  *row = LibRowToNumber(s.row);
  return TRUE;
}
}  // namespace

BOOL TevTblFindNextRow(HWND table, LONG* row, LONG on, LONG off) { return Find(table, TBL_FindNextRow, row, on, off); }
BOOL TevTblFindPrevRow(HWND table, LONG* row, LONG on, LONG off) { return Find(table, TBL_FindPrevRow, row, on, off); }

LONG TevTblInsertRow(HWND table, LONG row) {
  short r;
  if (!LibNumberToRowChecked(row, &r)) return kLangTblError;
  return LibRowToNumber(static_cast<short>(Send(table, TBL_InsertRow, 0, static_cast<WORD>(r))));
}

LONG TevTblKillEdit(HWND table) { return static_cast<LONG>(Send(table, TBL_KillEdit)); }
LONG TevTblKillFocus(HWND table) { return static_cast<LONG>(Send(table, TBL_HideFocus)); }

LONG TevTblPaintRows(HWND table, LONG from, LONG to) {
  short a, b;
  if (!LibNumberToRowChecked(from, &a) || !LibNumberToRowChecked(to, &b)) return FALSE;
  return static_cast<LONG>(Send(table, TBL_RepaintRows, 0, Words(a, b)));
}

LONG TevTblQueryContext(HWND table) { return LibRowToNumber(static_cast<short>(Send(table, TBL_GetContextRow))); }

// row and column are written only on success, so a caller's starting values survive a FALSE.
BOOL TevTblQueryFocus(HWND table, LONG* row, HWND* column) {
  TblCellRef ref{};
  if (!Send(table, TBL_GetFocusCell, 0, reinterpret_cast<LPARAM>(&ref))) return FALSE;
  *row = ref.row;
  *column = ref.column;
  return TRUE;
}

LONG TevTblQueryRowFlags(HWND table, LONG row, LONG flags) {
  short r;
  if (!LibNumberToRowChecked(row, &r)) return FALSE;
  return static_cast<LONG>(Send(table, TBL_QueryRowFlags, static_cast<WORD>(flags), Words(r, 0)));
}

BOOL TevTblQueryScroll(HWND table, LONG* a, LONG* b, LONG* c) {
  TblRangeRecord rec{};
  if (!Send(table, TBL_GetRange, 0, reinterpret_cast<LPARAM>(&rec))) return FALSE;
  *a = rec.top;
  *b = rec.first;
  *c = rec.last;
  return TRUE;
}

// The query's SQL handle is closed first and TBL_Reset comes last. In between the table is
// scrolled to row 0 and the column window at index 0, and repainted whole if its horizontal scroll
// range, read before scrolling, reached above zero.
LONG TevTblReset(HWND table) {
  LibTblCloseQuerySql(table);
  int low = 0, high = 0;
  GetScrollRange(table, SB_HORZ, &low, &high);
  TevTblScroll(table, 0, static_cast<HWND>(Send(table, TBL_GetColumnWindow, 0)), TBL_ScrollTop);
  if (high > 0) InvalidateRect(table, nullptr, TRUE);
  return static_cast<LONG>(Send(table, TBL_Reset));
}

BOOL TevTblQueryVisibleRange(HWND table, LONG* first, LONG* last) {
  TblRangeRecord rec{};
  if (!Send(table, TBL_GetVisibleRange, 0, reinterpret_cast<LPARAM>(&rec))) return FALSE;
  *first = rec.first;
  *last = rec.last;
  return TRUE;
}

LONG TevTblScroll(HWND table, LONG row, HWND column, LONG type) {
  short r;
  if (!LibNumberToRowChecked(row, &r)) return FALSE;
  return static_cast<LONG>(
      Send(table, TBL_ScrollIntoView, static_cast<WPARAM>(type), Words(r, static_cast<short>(static_cast<WORD>(column)))));
}

LONG TevTblSetContext(HWND table, LONG row) {
  short r;
  if (!LibNumberToRowChecked(row, &r)) return FALSE;
  return LibRowToNumber(static_cast<short>(Send(table, TBL_SetContextRowFetched, 0, static_cast<WORD>(r))));
}

LONG TevTblSetFocusRow(HWND table, LONG row) {
  short r;
  if (!LibNumberToRowChecked(row, &r)) return FALSE;
  return LibRowToNumber(static_cast<short>(Send(table, TBL_SetFocusRow, 0, static_cast<WORD>(r))));
}

LONG TevTblSetRowFlags(HWND table, LONG row, LONG flags, BOOL set) {
  short r;
  if (!LibNumberToRowChecked(row, &r)) return FALSE;
  // Row headers are repainted only for the three edit-state flags, and only if the table answers
  // that its headers mark edits.
  if ((flags & (ROW_Edited | ROW_New | ROW_MarkDeleted)) && Send(table, TBL_QueryRowHeaderFlags, TBL_RowHdr_MarkEdits))
    Send(table, TBL_RepaintRowHeaders, 0, Words(r, r));
  // The high word tells the table whether to set the flags (1) or clear them (0).
  return static_cast<LONG>(Send(table, TBL_SetRowFlags, static_cast<WORD>(flags), Words(r, set ? 1 : 0)));
}

BOOL TevTblSetRange(HWND table, LONG first, LONG last) {
  short a, b;
  if (last > 0x7FFF && last != kLangMaxRow) return FALSE;
  if (!LibNumberToRowChecked(first, &a) || !LibNumberToRowChecked(last, &b)) return FALSE;
  // With kLangMaxRow as the end, the table is told to count dynamically and first is not sent,
  // though it must still be a valid row number.
  BOOL ok = last == kLangMaxRow ? Send(table, TBL_StartDynamicCount) != 0 : Send(table, TBL_SetRange, 0, Words(a, b)) != 0;
  // Success also needs the repaint of the whole table, from the minimum to the maximum row, to
  // succeed.
  return ok && TevTblPaintRows(table, kLangMinRow, kLangMaxRow);
}

LONG LibTblDebug(HWND table, LONG option) {
  return static_cast<LONG>(Send(table, TBL_Debug, 0, static_cast<WORD>(option)));
}

BOOL TevTblAnyRows(HWND table, LONG on, LONG off) {
  if (!LibIsTableLike(table)) return FALSE;
  LONG row = kLangMinRow;
  // The search writes the row it finds into a local that is then dropped; only whether one exists
  // matters.
  return TevTblFindNextRow(table, &row, on, off);
}

BOOL TevTblSetFlagsAnyRows(HWND table, LONG flags, BOOL set, LONG on, LONG off) {
  if (!LibIsTableLike(table)) return FALSE;
  LONG row = kLangMinRow;
  BOOL any = FALSE;
  // Each search continues from the row last found. The answer tells whether any row matched, not
  // whether its flags were changed.
  while (TevTblFindNextRow(table, &row, on, off)) {
    any = TRUE;
    TevTblSetRowFlags(table, row, flags, set);
  }
  return any;
}

// Position 0 is the next row, 1 the previous, 2 the last and 3 the first, passing over hidden and
// skipped rows. Returns the new focus row, or kLangTblError if there is none or the focus cannot
// be set.
LONG TevTblSetRow(HWND table, LONG position) {
  constexpr LONG kSkip = ROW_Hidden | ROW_Skip;
  if (!LibIsTableLike(table)) return kLangTblError;
  LONG row = -1;
  HWND column = 0;
  // With no focus row the search starts before the first row.
  if (!TevTblQueryFocus(table, &row, &column)) row = -1;
  BOOL found = FALSE;
  switch (position) {
    case 0: found = TevTblFindNextRow(table, &row, 0, kSkip); break;
    case 1: found = TevTblFindPrevRow(table, &row, 0, kSkip); break;
    case 2:
    case 3: {
      row = position == 3 ? 0 : LibRowToNumber(static_cast<short>(Send(table, TBL_CountRows)));
      found = row != kLangTblError;
      // The end row itself is taken unless it has either flag; only then does a search run inward
      // from it.
      if (found && TevTblQueryRowFlags(table, row, kSkip)) {
        // The first row hidden: the next usable row follows it; the last
        // one hidden: the usable row before it.
        found = position == 3 ? TevTblFindNextRow(table, &row, 0, kSkip) : TevTblFindPrevRow(table, &row, 0, kSkip);
      }
      break;
    }
    default: return kLangTblError;
  }
  if (!found) return kLangTblError;
  return TevTblSetFocusRow(table, row) ? row : kLangTblError;
}
