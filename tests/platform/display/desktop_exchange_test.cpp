// Text between the ANSI code page and the desktop's UTF-8, and the desktop's
// clipboard and file drops through SDL2 under a private X server.
#include "platform/display/desktop_exchange.h"
#include "platform/display/display.h"
#include "tests/support/xvfb.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tarn::display;

TEST(DesktopExchange, AnsiAndUtf8BothWays) {
  struct Case {
    std::string ansi, utf8;
  } cases[] = {
      {"plain", "plain"},
      {"caf\xE9", "caf\xC3\xA9"},                   // e acute, Latin-1 range
      {"\x80 5", "\xE2\x82\xAC 5"},                 // the euro sign
      {"\x93quoted\x94", "\xE2\x80\x9Cquoted\xE2\x80\x9D"},
      {"a\r\nb", "a\r\nb"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ansi_to_utf8(c.ansi), c.utf8);
    EXPECT_EQ(utf8_to_ansi(c.utf8), c.ansi);
  }
  // What the code page cannot hold, and broken sequences.
  EXPECT_EQ(utf8_to_ansi("\xE6\x97\xA5!"), "?!");
  EXPECT_EQ(utf8_to_ansi("\xC3"), "?");
  EXPECT_EQ(utf8_to_ansi("\xFF" "a"), "?a");
  EXPECT_EQ(ansi_to_utf8("\x81"), "?");  // a hole of the code page
}

// ---- under a private X server ---------------------------------------------

namespace {

std::vector<std::string> g_dropped;

// Runs in the child: answers what went wrong, or "".
std::string check_exchange() {
  std::string problems;
  Config cfg;
  cfg.width = 200;
  cfg.height = 100;
  cfg.backend = "sdl";
  std::string err;
  Screen& s = open_screen(cfg, &err);
  if (std::string(s.backend().name()) != "sdl") return "no SDL back end: " + err;
  if (!desktop_clipboard_active()) problems += "clipboard not active\n";
  set_desktop_clipboard_text("caf\xE9 \x80");
  char* t = SDL_GetClipboardText();
  if (std::string(t ? t : "") != "caf\xC3\xA9 \xE2\x82\xAC") problems += "the desktop got '" + std::string(t ? t : "") + "'\n";
  SDL_free(t);
  SDL_SetClipboardText("na\xC3\xAFve");
  std::string back;
  if (!desktop_clipboard_text(back) || back != "na\xEFve") problems += "read back '" + back + "'\n";

  set_drop_sink([](const std::vector<std::string>& paths) { g_dropped = paths; });
  for (const char* f : {"/tmp/one.txt", "/tmp/two.txt"}) {
    SDL_Event e{};
    e.type = SDL_DROPFILE;
    e.drop.file = SDL_strdup(f);
    SDL_PushEvent(&e);
  }
  SDL_Event done{};
  done.type = SDL_DROPCOMPLETE;
  SDL_PushEvent(&done);
  InputEvent ie;
  s.wait_event(20);
  while (s.next_event(ie)) {
  }
  if (g_dropped != std::vector<std::string>{"/tmp/one.txt", "/tmp/two.txt"})
    problems += "dropped " + std::to_string(g_dropped.size()) + " files\n";
  close_screen();
  return problems;
}

}  // namespace

// SDL runs in a child process, as in the back end's own test: the X
// libraries keep memory until the process ends.
TEST(DesktopExchange, ClipboardAndDropsUnderXvfb) {
  if (!testsupport::XvfbInstalled()) GTEST_SKIP() << "Xvfb is not installed";
  EXPECT_EQ(testsupport::RunUnderXvfb(check_exchange), "");
}
