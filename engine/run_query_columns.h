// The columns of a running query table as the engine answers for them:
// their value kinds and pictures for the conversions and the design
// samples, the fill that message 0x2036 asks for, and the release of the
// data blocks the query put into a table creation record. The data layer,
// which reads the query records, installs its routines at start-up; with
// none installed a query table has no columns of its own and fills nothing.
#pragma once

#include "model/item.h"
#include "platform/user/user.h"

struct TblCreateRecord;

// Posted to a query table made with Auto Execute set: fill it from its query.
constexpr UINT TVM_VantorFill = 0x2036;

struct RunQueryServices {
  // Builds the window's SELECT and fills it (QryFill).
  BOOL (*fill)(HWND window);
  // Column index from 0 of the window item's column list: its value kind
  // (1 number, 2 text, 4 date); FALSE without a column list.
  BOOL (*columnKind)(WORD outline, HITEM item, int index, WORD* kind);
  // The column's title and its format text into the buffer; FALSE without
  // a column list.
  BOOL (*columnTitle)(WORD outline, HITEM item, int index, LPSTR buffer, int size);
  BOOL (*columnFormat)(WORD outline, HITEM item, int index, LPSTR buffer, int size);
};

// The table is copied; null installs nothing.
void RunSetQueryServices(const RunQueryServices* services);

// A window made from a query table item (the layer makes them with the
// table classes, so their class says only "table").
BOOL RunIsQueryTableWindow(HWND window);

// The value kind of column index (from 0) of a query table item, as the
// compiler types a column reference; FALSE without a column list.
BOOL RunGetQueryColumnKind(WORD outline, HITEM item, int index, WORD* kind);

// A column window of a query table: its title and value kind (FALSE for any
// other window).
BOOL RunGetChildControlText(HWND column, LPSTR text, int size, WORD* kind);
// The column's format text, empty when it has none; FALSE for any other window.
BOOL RunGetColumnAttrText(HWND column, LPSTR buffer, WORD size);
// The answer to TVM_VantorFill: the fill without the reset the built-in does.
BOOL RunQueryFill(HWND window);
// Frees the data blocks of the record's column descriptors, which the table
// copied when it was made.
void RunFreeQueryColumnBlocks(TblCreateRecord* record);
