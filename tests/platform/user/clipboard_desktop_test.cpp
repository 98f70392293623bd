// CF_TEXT follows the desktop's clipboard while the screen is an SDL2
// window.
#include "platform/display/display.h"
#include "platform/kernel/global_memory.h"
#include "platform/user/clipboard.h"
#include "xvfb_child.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>

namespace {

std::string check_clipboard() {
  std::string problems;
  tarn::display::Config cfg;
  cfg.width = 200;
  cfg.height = 100;
  cfg.backend = "sdl";
  std::string err;
  tarn::display::Screen& s = tarn::display::open_screen(cfg, &err);
  if (std::string(s.backend().name()) != "sdl") return "no SDL back end: " + err;

  // The program's text goes to the desktop when the clipboard closes.
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 8);
  strcpy(static_cast<char*>(GlobalLock(h)), "caf\xE9");
  GlobalUnlock(h);
  OpenClipboard(0);
  EmptyClipboard();
  SetClipboardData(CF_TEXT, h);
  CloseClipboard();
  char* t = SDL_GetClipboardText();
  if (std::string(t ? t : "") != "caf\xC3\xA9") problems += "desktop has '" + std::string(t ? t : "") + "'\n";
  SDL_free(t);

  // The desktop's new text replaces the program's data.
  SDL_SetClipboardText("from the desktop");
  if (!IsClipboardFormatAvailable(CF_TEXT)) problems += "no text available\n";
  OpenClipboard(0);
  HANDLE got = GetClipboardData(CF_TEXT);
  const char* p = got ? static_cast<const char*>(GlobalLock(got)) : nullptr;
  if (!p || std::string(p) != "from the desktop") problems += "got '" + std::string(p ? p : "") + "'\n";
  if (p) GlobalUnlock(got);
  if (GlobalFlags(h) != GMEM_INVALID_HANDLE) problems += "the old text was not freed\n";
  CloseClipboard();
  // Unchanged desktop text is not taken again (the program's own stays).
  OpenClipboard(0);
  UINT mine = RegisterClipboardFormat("Mine");
  HGLOBAL m = GlobalAlloc(GMEM_MOVEABLE, 4);
  SetClipboardData(mine, m);
  CloseClipboard();
  if (!IsClipboardFormatAvailable(mine)) problems += "the program's own format went\n";
  tarn::display::close_screen();
  return problems;
}

}  // namespace

TEST(ClipboardDesktop, TextFollowsTheDesktopUnderXvfb) {
  if (!xvfb_child::available()) GTEST_SKIP() << "Xvfb is not installed";
  EXPECT_EQ(xvfb_child::run(check_clipboard), "");
}
