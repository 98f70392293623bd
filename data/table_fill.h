// Table windows and list boxes filled from a SELECT: columns made from the
// select list, rows fetched now, on demand or in the background, and the
// write-back of a table's new, edited and deleted rows.
#pragma once

#include <string>
#include <vector>

#include "builtins/contract.h"
#include "platform/user/user.h"
#include "table/run_sql.h"

// Fill methods of TevTblPopulate.
enum : LONG { TBL_FillNormal = 0, TBL_FillAll = 1, TBL_FillAllBackground = 2 };
// The language message sent when a background fill has fetched every row.
constexpr UINT TVM_FetchDone = 0x201A;
constexpr int kDbFillSlots = 16;
constexpr UINT kDbFillTick = 250;

BOOL TevTblPopulate(HWND table, WORD h, LPCSTR select, LONG method);
BOOL TevListPopulate(HWND list, WORD h, LPCSTR select);
BOOL TevTblDoInserts(HWND table, WORD h, BOOL clear);
BOOL TevTblDoUpdates(HWND table, WORD h, BOOL clear);
BOOL TevTblDoDeletes(HWND table, WORD h, LONG flags);
BOOL TevTblDeleteSelected(HWND table, WORD h);

// Gives the select list columns: the table's own (or new ones), or a list's
// tab stops (*width: the list's character width, 0 with several columns).
BOOL DbCreateAutoColumns(WORD h, HWND window, int* width, BOOL list);
// Bind mode (bind TRUE) points the client's select buffers at the INTO
// slots; fetch mode fetches row `row` into the table's context row.
BOOL DbFetchIntoTable(HWND table, WORD h, BOOL bind, LONG row, LONG* code);
// A list fill's row: the select buffers of its columns and the row's line.
struct DbListRow {
  std::vector<char> slots;
  WORD total = 0;
  std::string text;
  WORD code = 0;  // the last fetch's code
};
// Bind mode points the client's select buffers at the row's slots (1 when
// there are columns, else 0); fetch mode fetches the next row into its
// line: TRUE for a row, FALSE at the end, else the SQL error path's answer.
LONG DbListFetchRow(WORD h, DbListRow* row, BOOL bind);
// The table's row from its SQL handle (the data layer's part of an item
// table's default fetch).
int TblSqlFetch(int controlId, HWND table, LONG row);
// The same from the handle h the table was filled from.
int DbFetchTableRow(HWND table, WORD h, LONG row);
// A fetch code of the SQL layer as a table's fetch answer.
int DbFetchCodeToAnswer(BOOL fetched, LONG code);

BOOL DbAddFillSlot(HWND table, LONG next);
void DbFreeFillSlot(int index);
// Tables in the background fill now.
int DbFillSlotsInUse();
void CALLBACK TEVTBLTIMERPROC(HWND window, UINT message, UINT id, DWORD time);

// The fill and write-back built-ins by number; installing them puts them,
// the table built-ins and the tables' SQL routines in place.
const LibBuiltin* DbTableFillBuiltinTable();
void DbInstallTableBuiltins();
