// Text between the ANSI code page and the desktop's UTF-8, and the desktop's
// clipboard and file drops through SDL2 under a private X server.
#include "platform/display/desktop_exchange.h"
#include "platform/display/display.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <spawn.h>
#include <sys/stat.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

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

bool have_xvfb() {
  const char* path = std::getenv("PATH");
  std::string p = path ? path : "";
  size_t start = 0;
  while (start <= p.size()) {
    size_t end = p.find(':', start);
    std::string dir = p.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!dir.empty() && access((dir + "/Xvfb").c_str(), X_OK) == 0) return true;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return false;
}

// Starts Xvfb on a free display number; answers its pid (0 on failure).
pid_t start_xvfb(std::string& display) {
  for (int n = 400 + getpid() % 50; n < 600; ++n) {
    std::string sock = "/tmp/.X11-unix/X" + std::to_string(n), lock = "/tmp/.X" + std::to_string(n) + "-lock";
    struct stat st;
    if (stat(sock.c_str(), &st) == 0 || stat(lock.c_str(), &st) == 0) continue;
    display = ":" + std::to_string(n);
    std::string d = display;
    char* argv[] = {const_cast<char*>("Xvfb"), d.data(), const_cast<char*>("-screen"), const_cast<char*>("0"),
                    const_cast<char*>("640x480x24"), const_cast<char*>("-nolisten"), const_cast<char*>("tcp"), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "Xvfb", nullptr, nullptr, argv, environ) != 0) return 0;
    for (int i = 0; i < 100; ++i) {
      if (stat(sock.c_str(), &st) == 0) return pid;
      int status;
      if (waitpid(pid, &status, WNOHANG) == pid) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  return 0;
}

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
  if (!have_xvfb()) GTEST_SKIP() << "Xvfb is not installed";
  std::string display;
  pid_t xvfb = start_xvfb(display);
  ASSERT_NE(xvfb, 0) << "Xvfb did not start";
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(fds[0]);
    setenv("DISPLAY", display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    std::string r = check_exchange();
    ssize_t unused = write(fds[1], r.data(), r.size());
    (void)unused;
    _exit(r.empty() ? 0 : 1);
  }
  close(fds[1]);
  std::string report;
  char buf[256];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) report.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  kill(xvfb, SIGTERM);
  waitpid(xvfb, nullptr, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  EXPECT_EQ(report, "");
}
