// The SQL side of an item table: the handle it was filled from, and what
// it asks of the data access layer, which installs its routines at
// start-up; without them no handle is valid and no row comes from SQL.
#pragma once

#include "platform/user/user.h"

// The table keeps the handle it was filled from in this property word.
constexpr WORD kTblSqlHandleWord = 28;
// The SQL handle the table was filled from (0: none).
void TblSetSqlHandle(HWND table, WORD h);
WORD TblGetSqlHandle(HWND table);
// Moves whenever a table is given another handle, so that a fill may look
// its table's handle up once.
DWORD TblSqlHandleSerial();

struct TblSqlRoutines {
  BOOL (*isValidHandle)(WORD h);
  BOOL (*disconnect)(WORD h);
  // The row from the table's SQL handle h (the table's, looked up by its
  // caller): the table's fetch answer.
  int (*fetch)(HWND table, WORD h, LONG row);
  // The row count of h's result set; FALSE outside result-set mode.
  BOOL (*resultSetCount)(WORD h, LONG* count);
};
// Null entries (or a null record) keep the least answers.
void TblInstallSqlRoutines(const TblSqlRoutines* routines);
const TblSqlRoutines& TblSql();
