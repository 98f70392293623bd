/*
 * Loads libcairo.so.2 once, remembering failure too, and fills one table; cairo() returns it
 * unchecked, so open_cairo must have answered non-null first.
 */
#include "platform/printer/cairo_calls.h"

namespace tarn::printer {

namespace {

CairoCalls table;

}  // namespace

const CairoCalls* open_cairo() {
  static const bool loaded = [] {
    void* dl = open_late_library("libcairo.so.2");
    bool ok = dl != nullptr;
    if (ok) {
      TARN_CAIRO_CALLS(TARN_LATE_RESOLVE)
    }
    return ok;
  }();
  return loaded ? &table : nullptr;
}

const CairoCalls& cairo() { return table; }

}  // namespace tarn::printer
