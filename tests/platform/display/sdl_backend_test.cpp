#include "platform/display/display.h"
#include "platform/display/sdl_keys.h"
#include "tests/support/xvfb.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>

using namespace tarn::display;

TEST(SdlKeys, WindowsCodesForCommonKeys) {
  struct Case {
    SDL_Scancode sdl;
    uint16_t vk, scan;
    bool extended;
  } cases[] = {
      {SDL_SCANCODE_A, 'A', 0x1E, false},      {SDL_SCANCODE_RETURN, 0x0D, 0x1C, false},
      {SDL_SCANCODE_KP_ENTER, 0x0D, 0x1C, true}, {SDL_SCANCODE_LEFT, 0x25, 0x4B, true},
      {SDL_SCANCODE_F1, 0x70, 0x3B, false},    {SDL_SCANCODE_ESCAPE, 0x1B, 0x01, false},
      {SDL_SCANCODE_RCTRL, 0x11, 0x1D, true},  {SDL_SCANCODE_DELETE, 0x2E, 0x53, true},
  };
  for (const Case& c : cases) {
    KeyCodes k = key_codes_for_sdl_scancode(c.sdl);
    EXPECT_EQ(k.vk, c.vk) << c.sdl;
    EXPECT_EQ(k.scan, c.scan) << c.sdl;
    EXPECT_EQ(k.extended, c.extended) << c.sdl;
  }
  EXPECT_EQ(key_codes_for_sdl_scancode(SDL_SCANCODE_AUDIOPLAY).vk, 0);
  // The keypad is digits with Num Lock and cursor keys without.
  EXPECT_EQ(key_codes_for_sdl_scancode(SDL_SCANCODE_KP_4, true).vk, 0x64);
  KeyCodes left = key_codes_for_sdl_scancode(SDL_SCANCODE_KP_4, false);
  EXPECT_EQ(left.vk, 0x25);
  EXPECT_EQ(left.scan, 0x4B);
  EXPECT_FALSE(left.extended);
  EXPECT_EQ(key_codes_for_sdl_scancode(SDL_SCANCODE_KP_PLUS, false).vk, 0x6B);
}

namespace {

// Opens the SDL back end on the display in $DISPLAY, presents a frame and
// reads back injected events; answers what went wrong, or "".
std::string check_sdl_backend() {
  std::string problems;
  auto fail = [&](const std::string& what) { problems += what + "\n"; };
  Config cfg;
  cfg.width = 320;
  cfg.height = 200;
  cfg.backend = "sdl";
  std::string err;
  Screen& s = open_screen(cfg, &err);
  if (std::string(s.backend().name()) != "sdl") return "no SDL back end: " + err;
  for (int y = 0; y < 200; ++y)
    for (int xx = 0; xx < 320; ++xx) s.framebuffer().row(y)[xx] = static_cast<uint32_t>(xx << 16 | y);
  s.invalidate_all();
  s.present();

  // Events that SDL delivers come out in Windows terms.
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.scancode = SDL_SCANCODE_LEFT;
  SDL_PushEvent(&key);
  SDL_Event click{};
  click.type = SDL_MOUSEBUTTONDOWN;
  click.button.button = SDL_BUTTON_RIGHT;
  click.button.x = 12;
  click.button.y = 34;
  SDL_PushEvent(&click);
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  std::snprintf(text.text.text, sizeof text.text.text, "a\xC3\xA9");  // "a", e acute
  SDL_PushEvent(&text);

  bool got_key = false, got_click = false;
  std::string chars;
  InputEvent e;
  for (int i = 0; i < 50 && !(got_key && got_click && chars.size() == 2); ++i) {
    s.wait_event(20);
    while (s.next_event(e)) {
      if (e.kind == EventKind::KeyDown && e.vk == 0x25) {
        got_key = true;
        if (!e.extended || e.scan != 0x4B) fail("left arrow without its extended scan code");
      }
      if (e.kind == EventKind::ButtonDown && e.button == MouseButton::Right) {
        got_click = true;
        if (e.x != 12 || e.y != 34) fail("click at the wrong place");
      }
      if (e.kind == EventKind::Char) chars += static_cast<char>(e.ch);
    }
  }
  if (!got_key) fail("no key event");
  if (!got_click) fail("no button event");
  if (chars != "a\xE9") fail("text input came out as '" + chars + "'");
  s.present();  // nothing dirty: nothing to do
  PointerImage arrow;
  arrow.width = arrow.height = 8;
  arrow.argb.assign(64, 0xFF000000u);
  s.set_pointer(arrow);
  s.set_pointer(PointerImage{});  // back to the platform's own
  close_screen();
  return problems;
}

}  // namespace

// SDL runs in a child process: the X and session bus libraries that it
// loads keep memory of their own until the process ends, which the leak
// checker of the sanitizer build would count against the test.
TEST(SdlBackend, OpensPresentsAndTranslatesInputUnderXvfb) {
  if (!testsupport::XvfbInstalled())
    GTEST_SKIP() << "Xvfb is not installed (scripts/setup installs it); SDL2 back end not tested";
  EXPECT_EQ(testsupport::RunUnderXvfb(check_sdl_backend, "1024x768x24"), "");
}
