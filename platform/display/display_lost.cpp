#include "platform/display/display_lost.h"

// Ours first: the X headers' macros (None, Screen) would break it.
#include "platform/display/display.h"

#include <SDL2/SDL.h>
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
  if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) XSetIOErrorHandler(on_display_lost);
}

}  // namespace tarn::display
