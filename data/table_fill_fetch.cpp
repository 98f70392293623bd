// A table row from the SQL handle the table was filled from: straight into
// its columns for a fill handle, else through the handle's INTO names.
#include "builtins/yield.h"
#include "data/sql_builtins.h"
#include "data/sql_handles.h"
#include "data/table_fill.h"
#include "model/catch_frame.h"
#include "engine/engine.h"
#include "engine/registers.h"

int TblSqlFetch(int, HWND table, LONG row) { return DbFetchTableRow(table, TblGetSqlHandle(table), row); }

int DbFetchTableRow(HWND table, WORD h, LONG row) {
  // No other message may reach the application while a row is half fetched.
  BOOL yielding = TevYieldQueryState();
  TevYieldEnable(FALSE);
  RunPushContext();
  LONG code = 0;
  BOOL fetched = FALSE;
  DbCursorRecord* r = DbRecord(h);
  if (r && (r->flags & kDbTableFill)) {
    fetched = DbFetchIntoTable(table, h, FALSE, row, &code);
  } else {
    RunRegs.hWndItem = table;
    // A throw from the application's SQL error handling leaves the row
    // unfetched; the application goes on.
    int thrown = RunGuarded([&] {
      fetched = DbIsResultSetMode(h) ? SqlFetchRow(h, row, &code) : SqlFetchNext(h, &code);
    });
    if (thrown) fetched = FALSE, code = -1;
  }
  RunPopContext();
  TevYieldEnable(yielding);
  return DbFetchCodeToAnswer(fetched, code);
}
