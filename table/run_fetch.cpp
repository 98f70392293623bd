#include "table/run_fetch.h"

#include "engine/dispatch.h"
#include "engine/engine.h"
#include "table/run_builtins.h"
#include "table/run_sql.h"
#include "table/tbl_messages.h"

namespace {

LONG Dispatch(HWND table, UINT message, LONG row) {
  LRESULT result = kNoReturnValue;
  RunDispatchMessage(table, message, 0, static_cast<LPARAM>(LibRowToNumber(static_cast<short>(row))), &result);
  return static_cast<LONG>(result);
}

}  // namespace

int TblDefaultFetch(int, HWND table, LONG row) {
  LONG answer = Dispatch(table, TVM_FetchRow, row);
  int result;
  if (answer != kNoReturnValue) {
    result = static_cast<short>(static_cast<WORD>(answer));
  } else {
    WORD h = TblGetSqlHandle(table);
    if (!h) result = TBL_RowFetched;  // the row stays empty
    else if (!TblSql().isValidHandle(h)) result = 0;
    else result = TblSql().fetch(table, h, row);
  }
  if (result == TBL_RowFetched) Dispatch(table, TVM_FetchRowDone, row);
  return result;
}
