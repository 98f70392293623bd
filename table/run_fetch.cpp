#include "table/run_fetch.h"

#include "engine/dispatch.h"
#include "engine/engine.h"
#include "table/run_builtins.h"
#include "table/run_sql.h"
#include "table/tbl_instance.h"
#include "windows/tbl_messages.h"

namespace {

// While a fill fetches a table's rows, whether the table's window has
// actions for the two offers is looked up once: the window's actions do
// not change under a fill, and the instance serial moves should the table
// go (its handle may then name another window). The table's SQL handle is
// looked up once too, again when the table is given another.
struct FillOffers {
  HWND table = 0;
  DWORD serial = 0;
  bool known = false;
  bool fetchRow = true, fetchRowDone = true;
  bool sqlKnown = false;
  WORD sql = 0;
  DWORD sqlSerial = 0, sqlInstanceSerial = 0;
};
FillOffers* fillOffers = nullptr;

bool Offered(HWND table, UINT message, LONG number) {
  FillOffers* f = fillOffers;
  if (!f || f->table != table) return true;
  if (!f->known || f->serial != tblInstanceSerial) {
    f->fetchRow = RunMessageFindsActions(table, TVM_FetchRow, 0, number);
    f->fetchRowDone = RunMessageFindsActions(table, TVM_FetchRowDone, 0, number);
    f->serial = tblInstanceSerial;
    f->known = true;
  }
  return (message == TVM_FetchRow ? f->fetchRow : f->fetchRowDone) || RunTracesMessages();
}

WORD SqlHandleOf(HWND table) {
  FillOffers* f = fillOffers;
  if (!f || f->table != table) return TblGetSqlHandle(table);
  if (!f->sqlKnown || f->sqlSerial != TblSqlHandleSerial() || f->sqlInstanceSerial != tblInstanceSerial) {
    f->sql = TblGetSqlHandle(table);
    f->sqlSerial = TblSqlHandleSerial();
    f->sqlInstanceSerial = tblInstanceSerial;
    f->sqlKnown = true;
  }
  return f->sql;
}

LONG Dispatch(HWND table, UINT message, LONG row) {
  LRESULT result = kNoReturnValue;
  LONG number = LibRowToNumber(static_cast<short>(row));
  if (Offered(table, message, number)) {
    RunDispatchMessage(table, message, 0, static_cast<LPARAM>(number), &result);
    // The application's actions may have changed what the hook leaves alone.
    TblFillPassesForget(table);
  }
  return static_cast<LONG>(result);
}

// In a fill whose table has neither offer's actions, with the message
// monitor off, neither offer is dispatched.
bool NoOffers(HWND table) {
  FillOffers* f = fillOffers;
  return f && f->table == table && f->known && f->serial == tblInstanceSerial && !f->fetchRow && !f->fetchRowDone &&
         !RunTracesMessages();
}

}  // namespace

TblFillOffersScope::TblFillOffersScope(HWND table) : outer_(fillOffers), passes_(table) {
  auto* f = new FillOffers;
  f->table = table;
  fillOffers = f;
}

TblFillOffersScope::~TblFillOffersScope() {
  delete fillOffers;
  fillOffers = static_cast<FillOffers*>(outer_);
}

int TblDefaultFetch(int, HWND table, LONG row) {
  bool offers = !NoOffers(table);
  LONG answer = offers ? Dispatch(table, TVM_FetchRow, row) : kNoReturnValue;
  int result;
  if (answer != kNoReturnValue) {
    result = static_cast<short>(static_cast<WORD>(answer));
  } else {
    WORD h = SqlHandleOf(table);
    if (!h) result = TBL_RowFetched;  // the row stays empty
    else if (!TblSql().isValidHandle(h)) result = 0;
    else result = TblSql().fetch(table, h, row);
  }
  if (result == TBL_RowFetched && offers) Dispatch(table, TVM_FetchRowDone, row);
  return result;
}
