// The desktop clipboard and file drops through SDL2. Drops are caught by an
// event watch, so the back end's event loop needs no part in them; the
// files of one drop gather until SDL_DROPCOMPLETE.
#include "platform/display/desktop_exchange.h"

#include "platform/display/sdl_calls.h"

#include <cstdint>
#include "platform/kernel/code_page.h"

namespace tarn::display {

namespace {

// Bytes the code page leaves empty, and code points it cannot hold, become '?'.
uint32_t code_point_of(unsigned char c) {
  uint32_t cp = code_page::AnsiToUnicode(c);
  return cp || !c ? cp : '?';
}

char ansi_of(uint32_t cp) {
  int b = code_page::UnicodeToAnsi(cp);
  return static_cast<char>(b < 0 ? '?' : b);
}

DropSink g_sink = nullptr;
std::vector<std::string> g_pending;

void deliver() {
  if (g_pending.empty()) return;
  std::vector<std::string> paths;
  paths.swap(g_pending);
  if (g_sink) g_sink(paths);
}

int watch(void*, SDL_Event* ev) {
  if (ev->type == SDL_DROPFILE) {
    if (ev->drop.file) g_pending.push_back(ev->drop.file);
    // Without the completion event (older SDL) each file is a drop.
    if (!SDL_VERSION_ATLEAST(2, 0, 5)) deliver();
  } else if (ev->type == SDL_DROPCOMPLETE) {
    deliver();
  }
  return 0;
}

}  // namespace

std::string ansi_to_utf8(const std::string& ansi) {
  std::string out;
  for (unsigned char c : ansi) {
    uint32_t cp = code_point_of(c);
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

std::string utf8_to_ansi(const std::string& utf8) {
  std::string out;
  const auto* s = reinterpret_cast<const unsigned char*>(utf8.c_str());
  const auto* end = s + utf8.size();
  while (s < end) {
    uint32_t cp;
    int extra;
    if (*s < 0x80) { cp = *s; extra = 0; }
    else if ((*s & 0xE0) == 0xC0) { cp = *s & 0x1F; extra = 1; }
    else if ((*s & 0xF0) == 0xE0) { cp = *s & 0x0F; extra = 2; }
    else if ((*s & 0xF8) == 0xF0) { cp = *s & 0x07; extra = 3; }
    else { ++s; out += '?'; continue; }
    ++s;
    bool bad = false;
    for (int i = 0; i < extra; ++i, ++s) {
      if (s >= end || (*s & 0xC0) != 0x80) { bad = true; break; }
      cp = (cp << 6) | (*s & 0x3F);
    }
    out += bad ? '?' : ansi_of(cp);
  }
  return out;
}

bool desktop_clipboard_active() { return sdl_opened() && sdl().WasInit(SDL_INIT_VIDEO) != 0; }

bool desktop_clipboard_text(std::string& ansi) {
  if (!desktop_clipboard_active() || !sdl().HasClipboardText()) return false;
  char* t = sdl().GetClipboardText();
  if (!t) return false;
  ansi = utf8_to_ansi(t);
  sdl().free(t);
  return true;
}

void set_desktop_clipboard_text(const std::string& ansi) {
  if (desktop_clipboard_active()) sdl().SetClipboardText(ansi_to_utf8(ansi).c_str());
}

void watch_desktop_drops() {
  static bool watching = false;
  if (!watching && g_sink && sdl_opened()) {
    sdl().AddEventWatch(watch, nullptr);
    watching = true;
  }
}

void set_drop_sink(DropSink sink) {
  g_sink = sink;
  watch_desktop_drops();
}

}  // namespace tarn::display
