/*
 * Fills one shared table of SQLite routines once and keeps the outcome, so a failed load is not
 * tried again by later calls.
 */
#include "platform/dbclient/sqlite_calls.h"

namespace tarn::dbclient {

namespace {

SqliteCalls table;

}  // namespace

const SqliteCalls* open_sqlite_library() {
  static const bool loaded = [] {
    void* dl = open_late_library("libsqlite3.so.0");
    bool ok = dl != nullptr;
    if (ok) {
      TARN_SQLITE_CALLS(TARN_LATE_RESOLVE)
    }
    return ok;
  }();
  return loaded ? &table : nullptr;
}

const SqliteCalls& sq() { return table; }

}  // namespace tarn::dbclient
