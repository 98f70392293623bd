// The SQLite routines of the embedded engine, from the library opened when
// the first SQLite database is opened: runs that use none never load it.
#pragma once

#include <sqlite3.h>

#include "platform/kernel/late_library.h"

namespace tarn::dbclient {

#define TARN_SQLITE_CALLS(X) \
  X(sqlite3_, bind_blob) X(sqlite3_, bind_blob64) X(sqlite3_, bind_double) X(sqlite3_, bind_int) \
  X(sqlite3_, bind_int64) X(sqlite3_, bind_null) X(sqlite3_, bind_parameter_count) \
  X(sqlite3_, bind_parameter_name) X(sqlite3_, bind_text) X(sqlite3_, bind_text64) \
  X(sqlite3_, busy_handler) X(sqlite3_, busy_timeout) X(sqlite3_, changes64) \
  X(sqlite3_, clear_bindings) X(sqlite3_, close_v2) X(sqlite3_, column_blob) \
  X(sqlite3_, column_bytes) X(sqlite3_, column_count) X(sqlite3_, column_decltype) \
  X(sqlite3_, column_int) X(sqlite3_, column_name) X(sqlite3_, column_type) \
  X(sqlite3_, column_value) X(sqlite3_, errmsg) X(sqlite3_, error_offset) X(sqlite3_, exec) \
  X(sqlite3_, extended_result_codes) X(sqlite3_, finalize) X(sqlite3_, get_autocommit) \
  X(sqlite3_, libversion) X(sqlite3_, open_v2) X(sqlite3_, prepare_v2) X(sqlite3_, progress_handler) \
  X(sqlite3_, reset) X(sqlite3_, sql) X(sqlite3_, step) X(sqlite3_, stmt_isexplain) \
  X(sqlite3_, stmt_readonly) X(sqlite3_, system_errno) X(sqlite3_, txn_state) \
  X(sqlite3_, value_blob) X(sqlite3_, value_bytes) X(sqlite3_, value_double) \
  X(sqlite3_, value_int64) X(sqlite3_, value_type)

struct SqliteCalls {
  TARN_SQLITE_CALLS(TARN_LATE_SLOT)
};

// Opens SQLite on the first call; null when it is not installed.
const SqliteCalls* open_sqlite_library();
// The routines once open_sqlite_library has answered them.
const SqliteCalls& sq();

}  // namespace tarn::dbclient
