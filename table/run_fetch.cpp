#include "table/run_fetch.h"

#include "builtins/table_builtins.h"
#include "builtins/yield.h"
#include "data/sql_builtins.h"
#include "data/sql_handles.h"
#include "data/table_fill.h"
#include "engine/catch_frame.h"
#include "engine/dispatch.h"
#include "engine/engine.h"
#include "engine/registers.h"
#include "table/tbl_messages.h"
#include "windows/prop_block.h"

namespace {

LONG Dispatch(HWND table, UINT message, LONG row) {
  LRESULT result = kNoReturnValue;
  RunDispatchMessage(table, message, 0, static_cast<LPARAM>(LibRowToNumber(static_cast<short>(row))), &result);
  return static_cast<LONG>(result);
}

}  // namespace

int TblDefaultFetch(int controlId, HWND table, LONG row) {
  LONG answer = Dispatch(table, TVM_FetchRow, row);
  int result;
  if (answer != kNoReturnValue) {
    result = static_cast<short>(static_cast<WORD>(answer));
  } else {
    WORD h = DbGetTableSqlHandle(table);
    if (!h) result = TBL_RowFetched;  // the row stays empty
    else if (!DbIsValidHandle(h)) result = 0;
    else result = TblSqlFetch(controlId, table, row);
  }
  if (result == TBL_RowFetched) Dispatch(table, TVM_FetchRowDone, row);
  return result;
}

int TblSqlFetch(int, HWND table, LONG row) {
  WORD h = DbGetTableSqlHandle(table);
  // No other message may reach the application while a row is half fetched.
  BOOL yielding = TevYieldQueryState();
  TevYieldEnable(FALSE);
  RunPushContext();
  LONG code = 0;
  BOOL fetched = FALSE;
  if (DbIsTableFill(h)) {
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
