/*
 * Fills one shared table with SDL2 entry points the first time open_sdl runs; the static
 * initialiser makes later calls repeat that first answer, a failure included.
 */
#include "platform/display/sdl_calls.h"

#include <SDL2/SDL_syswm.h>

namespace tarn::display {

namespace {

SdlCalls table;
bool opened = false;

}  // namespace

const SdlCalls* open_sdl() {
  static const bool loaded = [] {
    void* dl = open_late_library("libSDL2-2.0.so.0");
    bool ok = dl != nullptr;
    if (ok) {
      TARN_SDL_CALLS(TARN_LATE_RESOLVE)
      TARN_LATE_RESOLVE(SDL_, GetWindowWMInfo)
    }
    opened = ok;
    return ok;
  }();
  return loaded ? &table : nullptr;
}

const SdlCalls& sdl() { return table; }

bool sdl_opened() { return opened; }

}  // namespace tarn::display
