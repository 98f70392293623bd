// The SDL2 routines of the real-window back end, from the library opened
// when that back end is first chosen: a headless run never loads it.
#pragma once

#include <SDL2/SDL.h>

#include "platform/kernel/late_library.h"

struct SDL_SysWMinfo;

namespace tarn::display {

#define TARN_SDL_CALLS(X)                                                                                     \
  X(SDL_, AddEventWatch) X(SDL_, CreateColorCursor) X(SDL_, CreateRGBSurfaceWithFormatFrom)                   \
  X(SDL_, CreateRenderer) X(SDL_, CreateTexture) X(SDL_, CreateWindow) X(SDL_, DestroyRenderer)              \
  X(SDL_, DestroyTexture) X(SDL_, DestroyWindow) X(SDL_, FreeCursor) X(SDL_, FreeSurface)                    \
  X(SDL_, GetClipboardText) X(SDL_, GetDefaultCursor) X(SDL_, GetError) X(SDL_, GetModState)                 \
  X(SDL_, GetMouseState) X(SDL_, HasClipboardText) X(SDL_, InitSubSystem)           \
  X(SDL_, PollEvent) X(SDL_, PushEvent) X(SDL_, Quit) X(SDL_, RegisterEvents) X(SDL_, RenderClear)           \
  X(SDL_, RenderCopy) X(SDL_, RenderPresent) X(SDL_, RenderSetLogicalSize) X(SDL_, SetClipboardText)         \
  X(SDL_, SetCursor) X(SDL_, SetHint) X(SDL_, ShowCursor) X(SDL_, StartTextInput) X(SDL_, UpdateTexture)     \
  X(SDL_, WaitEventTimeout) X(SDL_, WasInit) X(SDL_, free)

struct SdlCalls {
  TARN_SDL_CALLS(TARN_LATE_SLOT)
  // Declared by SDL_syswm.h, whose X headers' macros (None) would break
  // the files that use these.
  SDL_bool(SDLCALL* GetWindowWMInfo)(SDL_Window*, ::SDL_SysWMinfo*) = nullptr;
};

// Opens SDL2 on the first call; null when it is not installed.
const SdlCalls* open_sdl();
// The routines once open_sdl has answered them.
const SdlCalls& sdl();
// Whether SDL2 has been opened (nothing of it is loaded before).
bool sdl_opened();

}  // namespace tarn::display
