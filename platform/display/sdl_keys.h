// Windows virtual-key codes and PC scan codes for the keys of an SDL2
// keyboard, by SDL scan code.
#pragma once

#include <cstdint>

namespace tarn::display {

struct KeyCodes {
  uint16_t vk = 0;
  uint16_t scan = 0;
  bool extended = false;
};

// vk 0 for keys without a Windows counterpart. `sdl_scancode` is an
// SDL_Scancode value. Without Num Lock the keypad's digits and point are
// the cursor keys they are labelled with (same scan codes, not extended).
KeyCodes key_codes_for_sdl_scancode(int sdl_scancode, bool num_lock = true);

}  // namespace tarn::display
