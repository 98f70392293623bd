// The SDL2 window's display going away under the program. Apart from the
// back end because the X headers' macros clash with our names.
#pragma once

struct SDL_Window;

namespace tarn::display {

// On X11, a lost connection to the display ends the program through
// end_program(EndReason::DisplayLost) instead of Xlib's own exit.
void end_when_display_lost(SDL_Window* window);

}  // namespace tarn::display
