// The table window built-ins: thin wrappers over the table's private
// messages, the mapping between the language's 32-bit row numbers and the
// table's 16-bit ones, column widths in form inches, and the few that work
// on top of the messages (clipboard copy and paste, sorting, column sums,
// focus moves, row headers).
#pragma once

#include "engine/builtin_family.h"
#include "model/string_handles.h"
#include "platform/user/user.h"
#include "table/run_cells.h"

// Language row numbers of the table's three special rows.
constexpr LONG kLangMaxRow = 0x7FFFFFF0;
constexpr LONG kLangTempRow = 0x7FFFFFF1;  // also TBL_Error
constexpr LONG kLangMinRow = static_cast<LONG>(0x80000010u);
constexpr LONG kLangTblError = kLangTempRow;

// A language row to the table's row. A row that names no table row (outside
// the 16-bit range and not one of the specials) answers FALSE.
BOOL LibNumberToRowChecked(LONG row, short* out);
// The plain mapping: the specials, else the low 16 bits.
short LibNumberToRow(LONG row);
LONG LibRowToNumber(short row);

// The item type of a table window (2 table window, 3 child table, 273 and
// 274 query tables), else the window's item type.
WORD LibTableItemType(HWND window);
// The window is a table window, child table or query table.
BOOL LibIsTableLike(HWND window);

// Rows, focus, selection, scrolling.
LONG TevTblClearSelection(HWND table);
LONG TevTblDeleteRow(HWND table, LONG row, LONG mode);
LONG TevTblFetchRow(HWND table, LONG row);
// Fetches rows first, first + 1, ... as TevTblFetchRow would, one after
// another, until one is not fetched: the number fetched.
LONG TblFetchRowsFrom(HWND table, LONG first);
BOOL TevTblFindNextRow(HWND table, LONG* row, LONG on, LONG off);
BOOL TevTblFindPrevRow(HWND table, LONG* row, LONG on, LONG off);
LONG TevTblInsertRow(HWND table, LONG row);
LONG TevTblKillEdit(HWND table);
LONG TevTblKillFocus(HWND table);
LONG TevTblPaintRows(HWND table, LONG from, LONG to);
LONG TevTblQueryContext(HWND table);
BOOL TevTblQueryFocus(HWND table, LONG* row, HWND* column);
LONG TevTblQueryRowFlags(HWND table, LONG row, LONG flags);
BOOL TevTblQueryScroll(HWND table, LONG* a, LONG* b, LONG* c);
LONG TevTblReset(HWND table);
BOOL TevTblQueryVisibleRange(HWND table, LONG* first, LONG* last);
LONG TevTblScroll(HWND table, LONG row, HWND column, LONG type);
LONG TevTblSetContext(HWND table, LONG row);
LONG TevTblSetFocusCell(HWND table, LONG row, HWND column, LONG start, LONG end);
LONG TevTblSetFocusRow(HWND table, LONG row);
LONG TevTblSetRowFlags(HWND table, LONG row, LONG flags, BOOL set);
BOOL TevTblSetRange(HWND table, LONG first, LONG last);
LONG LibTblDebug(HWND table, LONG option);
BOOL TevTblAnyRows(HWND table, LONG on, LONG off);
BOOL TevTblSetFlagsAnyRows(HWND table, LONG flags, BOOL set, LONG on, LONG off);
LONG TevTblSetRow(HWND table, LONG position);

// Columns.
LONG TevTblSetColumnText(HWND table, LONG id, LPCSTR text);
BOOL TevTblGetColumnText(HWND table, LONG id, HSTRING* text);
BOOL TevTblSetColumnTitle(HWND column, LPCSTR text);
LONG TevTblGetColumnTitle(HWND column, HSTRING* text, LONG maximum);
HWND TevTblGetColumnWindow(HWND table, LONG n, LONG mode);
LONG TevTblQueryColumnID(HWND column);
LONG TevTblQueryColumnPos(HWND column);
LONG TevTblSetColumnPos(HWND column, LONG position);
LONG TevTblSetColumnFlags(HWND column, LONG flags, LONG set);
LONG TevTblQueryColumnFlags(HWND column, LONG flags);
LONG TevTblSetColumnWidth(HWND column, const BYTE* inches);
BOOL TevTblQueryColumnWidth(HWND column, BYTE* inches);
LONG TevTblSetCellTextColor(HWND column, LONG colour, LONG flag);
LONG LibTblQueryCellTextColor(HWND column);
HWND TevTblCreateColumn(HWND table, LONG position, const BYTE* inches, LONG maximum, LPCSTR title);
BOOL TevTblDestroyColumns(HWND table);

// Table flags, split windows, locked columns, views, row headers.
LONG TevTblSetTableFlags(HWND table, LONG flags, LONG set);
LONG TevTblQueryTableFlags(HWND table, LONG flags);
LONG TevTblDefineSplitWindow(HWND table, LONG rows, LONG adjustable);
BOOL TevTblQuerySplitWindow(HWND table, LONG* rows, LONG* adjustable);
LONG TevTblSetLockedColumns(HWND table, LONG count);
LONG TevTblQueryLockedColumns(HWND table);
BOOL TevTblSetView(HWND table, LONG view);
LONG TevTblQueryView(HWND table);
BOOL TevTblDefineRowHeader(HWND table, LPCSTR title, LONG width, LONG flags, HWND column);
BOOL TevTblQueryRowHeader(HWND table, HSTRING* title, LONG maximum, LONG* width, LONG* flags, HWND* column);

// Clipboard, sorting, totals.
BOOL TevTblCopyRows(HWND table, LONG on, LONG off);
BOOL TevTblPasteRows(HWND table);
BOOL TevTblSortRows(HWND table, LONG id, LONG order);
BYTE* TevTblColumnSum(HWND table, LONG id, LONG on, LONG off, BYTE* result);
BYTE* TevTblColumnAverage(HWND table, LONG id, LONG on, LONG off, BYTE* result);

// The engine's pre-filter hands a form's message 0x300E here: the focus
// change that a field validation deferred (lParam names it).
constexpr UINT kTblDeferredFocusMessage = 0x300E;
BOOL LibTblDeferredFocusCell(HWND table, LPARAM deferred);
// Closes the SQL handle a query table keeps (property word 28).
void LibTblCloseQuerySql(HWND window);

// The entries by number, ended by number 0.
const LibBuiltin* LibTblBuiltinTable();
