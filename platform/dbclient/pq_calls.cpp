/*
 * Resolves the libpq routines into one shared table on the first open_pq call; pq() returns it
 * without loading or checking.
 */
#include "platform/dbclient/pq_calls.h"

namespace tarn::dbclient {

namespace {

PqCalls table;

}  // namespace

const PqCalls* open_pq() {
  static const bool loaded = [] {
    void* dl = open_late_library("libpq.so.5");
    bool ok = dl != nullptr;
    if (ok) {
      TARN_PQ_CALLS(TARN_LATE_RESOLVE)
    }
    return ok;
  }();
  return loaded ? &table : nullptr;
}

const PqCalls& pq() { return table; }

}  // namespace tarn::dbclient
