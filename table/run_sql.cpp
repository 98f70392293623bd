// The SQL handle a table window was filled from. Item windows keep it in
// their property block; a table window made by the table's own class has
// none, so the handle is kept beside it, for as long as the window lives.
#include "table/run_sql.h"

#include <map>

#include "windows/prop_block.h"

namespace {

std::map<HWND, WORD> kept;
DWORD handleSerial = 0;

const TblSqlRoutines kLeast = {
    [](WORD) -> BOOL { return FALSE; },
    [](WORD) -> BOOL { return FALSE; },
    [](HWND, WORD, LONG) -> int { return 0; },
    [](WORD, LONG*) -> BOOL { return FALSE; },
};
TblSqlRoutines sql = kLeast;

}  // namespace

void TblSetSqlHandle(HWND table, WORD h) {
  ++handleSerial;
  for (auto it = kept.begin(); it != kept.end();) it = IsWindow(it->first) ? std::next(it) : kept.erase(it);
  WndSetPropWordAt(table, kTblSqlHandleWord, h);
  if (h) kept[table] = h;
  else kept.erase(table);
}

WORD TblGetSqlHandle(HWND table) {
  if (WORD h = WndGetPropWordAt(table, kTblSqlHandleWord)) return h;
  auto it = kept.find(table);
  return it != kept.end() && IsWindow(table) ? it->second : 0;
}

DWORD TblSqlHandleSerial() { return handleSerial; }

void TblInstallSqlRoutines(const TblSqlRoutines* routines) {
  TblSqlRoutines from = routines ? *routines : kLeast;
  sql.isValidHandle = from.isValidHandle ? from.isValidHandle : kLeast.isValidHandle;
  sql.disconnect = from.disconnect ? from.disconnect : kLeast.disconnect;
  sql.fetch = from.fetch ? from.fetch : kLeast.fetch;
  sql.resultSetCount = from.resultSetCount ? from.resultSetCount : kLeast.resultSetCount;
}

const TblSqlRoutines& TblSql() { return sql; }
