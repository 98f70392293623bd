#include "platform/display/display.h"
#include "platform/display/sdl_keys.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

using namespace tarn::display;

namespace {

bool on_path(const char* prog) {
  const char* path = std::getenv("PATH");
  if (!path) return false;
  std::string p = path;
  size_t start = 0;
  while (start <= p.size()) {
    size_t end = p.find(':', start);
    std::string dir = p.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!dir.empty() && access((dir + "/" + prog).c_str(), X_OK) == 0) return true;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return false;
}

// A private X server for the test, stopped when the test ends.
class Xvfb {
 public:
  bool start() {
    for (int n = 40 + getpid() % 50; n < 200; ++n) {
      std::string sock = "/tmp/.X11-unix/X" + std::to_string(n), lock = "/tmp/.X" + std::to_string(n) + "-lock";
      struct stat st;
      if (stat(sock.c_str(), &st) == 0 || stat(lock.c_str(), &st) == 0) continue;
      display_ = ":" + std::to_string(n);
      std::string d = display_;
      char* argv[] = {const_cast<char*>("Xvfb"), d.data(), const_cast<char*>("-screen"), const_cast<char*>("0"),
                      const_cast<char*>("1024x768x24"), const_cast<char*>("-nolisten"), const_cast<char*>("tcp"),
                      nullptr};
      if (posix_spawnp(&pid_, "Xvfb", nullptr, nullptr, argv, environ) != 0) return false;
      for (int i = 0; i < 100; ++i) {
        if (stat(sock.c_str(), &st) == 0) return true;
        int status;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
          pid_ = 0;
          break;  // it did not start on this number; try the next one
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
      if (pid_) return false;
    }
    return false;
  }
  ~Xvfb() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = 0;
  std::string display_;
};

}  // namespace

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
  if (!on_path("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (scripts/setup installs it); SDL2 back end not tested";
  Xvfb x;
  ASSERT_TRUE(x.start()) << "Xvfb did not start";
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(fds[0]);
    setenv("DISPLAY", x.display().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    std::string r = check_sdl_backend();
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
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  EXPECT_EQ(report, "");
}
