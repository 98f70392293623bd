/*
 * Loads fontconfig on the first request and hands out one shared table of its routines, or null if
 * it cannot be opened.
 */
#include "platform/gdi/fontconfig_calls.h"

namespace tarn::gdi {

namespace {

FcCalls table;

}  // namespace

const FcCalls* open_fontconfig() {
  static const bool loaded = [] {
    void* dl = open_late_library("libfontconfig.so.1");
    bool ok = dl != nullptr;
    if (ok) {
      TARN_FC_CALLS(TARN_LATE_RESOLVE)
    }
    return ok;
  }();
  return loaded ? &table : nullptr;
}

}  // namespace tarn::gdi
