// A table's changes back to the database: a prepared INSERT, UPDATE or
// DELETE run once for each flagged row, with the row made current so that
// the statement's bind variables read its cells.
#include "data/sql_builtins.h"
#include "data/sql_handles.h"
#include "data/table_fill.h"
#include "table/run_builtins.h"
#include "windows/tbl_messages.h"

namespace {

BOOL CanWrite(HWND table, WORD h) { return LibIsTableLike(table) && DbIsValidHandle(h); }

}  // namespace

BOOL TevTblDoDeletes(HWND table, WORD h, LONG flags) {
  if (!CanWrite(table, h)) return FALSE;
  LONG row = kLangMinRow;
  while (TevTblFindNextRow(table, &row, flags, 0)) {
    if (!TevTblFetchRow(table, row)) return FALSE;
    // A row the database never had goes from the table alone.
    BOOL isNew = TevTblQueryRowFlags(table, row, ROW_New) != 0;
    if (!isNew && !SqlExecute(h)) return FALSE;
    // Adjusted: the other rows keep their numbers.
    if (!TevTblDeleteRow(table, row, 1)) return FALSE;
  }
  return TRUE;
}

BOOL TevTblDoInserts(HWND table, WORD h, BOOL clear) {
  if (!CanWrite(table, h)) return FALSE;
  LONG row = kLangMinRow;
  while (TevTblFindNextRow(table, &row, ROW_New, 0)) {
    if (!TevTblSetContext(table, row) || !SqlExecute(h)) return FALSE;
    if (clear && (!TevTblSetRowFlags(table, row, ROW_New, FALSE) || !TevTblSetRowFlags(table, row, ROW_Edited, FALSE)))
      return FALSE;
  }
  return TRUE;
}

BOOL TevTblDoUpdates(HWND table, WORD h, BOOL clear) {
  if (!CanWrite(table, h)) return FALSE;
  LONG row = kLangMinRow;
  while (TevTblFindNextRow(table, &row, ROW_Edited, ROW_New)) {
    if (!TevTblFetchRow(table, row) || !SqlExecute(h)) return FALSE;
    if (clear && !TevTblSetRowFlags(table, row, ROW_Edited, FALSE)) return FALSE;
  }
  return TRUE;
}

BOOL TevTblDeleteSelected(HWND table, WORD h) { return TevTblDoDeletes(table, h, ROW_Selected); }
