#include "platform/display/display_lost.h"

// Ours first: the X headers' macros (None, Screen) would break it.
#include "platform/display/display.h"

#include "platform/display/sdl_calls.h"

#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

namespace tarn::display {

namespace {

// Xlib ends the process from inside whatever call found the connection
// gone, and the ordinary exit then talks to the dead display again from
// the screen's destructors. The program ends here instead, keeping what it
// can.
int on_display_lost(::Display*) { end_program(EndReason::DisplayLost); }

}  // namespace

void end_when_display_lost(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!sdl().GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  // Xlib is SDL's, loaded with it: only its handler is set here.
  if (void* x11 = open_late_library("libX11.so.6"))
    if (auto set = reinterpret_cast<decltype(&::XSetIOErrorHandler)>(::dlsym(x11, "XSetIOErrorHandler")))
      set(on_display_lost);
}

}  // namespace tarn::display
