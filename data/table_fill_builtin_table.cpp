#include "data/client_api.h"
#include "data/sql_builtins.h"
#include "data/sql_handles.h"
#include "data/table_fill.h"
#include "table/run_builtins.h"

namespace {

template <class F>
LIBPROC P(F* f) {
  return reinterpret_cast<LIBPROC>(f);
}

// Ascending by number; the numbers are those of the language tables.
const LibBuiltin kFillTable[] = {
    {303, "TevTblPopulate", P(TevTblPopulate)},
    {304, "TevTblDeleteSelected", P(TevTblDeleteSelected)},
    {305, "TevTblDoInserts", P(TevTblDoInserts)},
    {306, "TevTblDoUpdates", P(TevTblDoUpdates)},
    {318, "TevListPopulate", P(TevListPopulate)},
    {431, "TevTblDoDeletes", P(TevTblDoDeletes)},
    {0, nullptr, nullptr},
};

// A table's row count from the result set it was filled from.
BOOL ResultSetCount(WORD h, LONG* count) {
  DbCursorRecord* r = DbRecord(h);
  return r && r->resultSetRow != -1 && DbApi().ResultSetCount(r->cursor, count) == 0;
}

}  // namespace

const LibBuiltin* DbTableFillBuiltinTable() { return kFillTable; }

void DbInstallTableBuiltins() {
  static const TblSqlRoutines routines{DbIsValidHandle, SqlDisconnect, DbFetchTableRow, ResultSetCount};
  TblInstallSqlRoutines(&routines);
  LibInstallBuiltins(LibTblBuiltinTable());
  LibInstallBuiltins(DbTableFillBuiltinTable());
}
