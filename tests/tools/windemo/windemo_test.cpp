// The demo program opens its windows on the SDL2 back end under a private
// X server and writes what it drew; skipped where Xvfb is not installed.
#include <gtest/gtest.h>
#include <png.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

bool on_path(const std::string& prog) {
  const char* path = std::getenv("PATH");
  std::string p = path ? path : "";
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

class Xvfb {
 public:
  bool start() {
    for (int n = 200 + getpid() % 50; n < 400; ++n) {
      std::string sock = "/tmp/.X11-unix/X" + std::to_string(n), lock = "/tmp/.X" + std::to_string(n) + "-lock";
      struct stat st;
      if (stat(sock.c_str(), &st) == 0 || stat(lock.c_str(), &st) == 0) continue;
      display_ = ":" + std::to_string(n);
      std::string d = display_;
      char* argv[] = {const_cast<char*>("Xvfb"), d.data(), const_cast<char*>("-screen"), const_cast<char*>("0"),
                      const_cast<char*>("1280x1024x24"), const_cast<char*>("-nolisten"), const_cast<char*>("tcp"),
                      nullptr};
      if (posix_spawnp(&pid_, "Xvfb", nullptr, nullptr, argv, environ) != 0) return false;
      for (int i = 0; i < 100; ++i) {
        if (stat(sock.c_str(), &st) == 0) return true;
        int status;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
          pid_ = 0;
          break;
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

struct Image {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  unsigned long at(int x, int y) const {
    const unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    return (static_cast<unsigned long>(p[0]) << 16) | (p[1] << 8) | p[2];
  }
};

bool read_png(const std::string& path, Image& img) {
  png_image pi{};
  pi.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&pi, path.c_str())) return false;
  pi.format = PNG_FORMAT_RGB;
  img.width = static_cast<int>(pi.width);
  img.height = static_cast<int>(pi.height);
  img.rgb.resize(PNG_IMAGE_SIZE(pi));
  return png_image_finish_read(&pi, nullptr, img.rgb.data(), 0, nullptr) != 0;
}

}  // namespace

TEST(WinDemo, OpensOverlappingWindowsOnSdlUnderXvfb) {
  if (!on_path("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
  Xvfb x;
  ASSERT_TRUE(x.start());
  std::string shot = testing::TempDir() + "windemo_" + std::to_string(getpid()) + ".png";
  // The X and D-Bus client libraries that SDL loads keep memory until exit;
  // the sanitize build's leak check is for our code, which the unit tests
  // cover, so the demo runs without it.
  std::string cmd = "env ASAN_OPTIONS=detect_leaks=0 DISPLAY=" + x.display() + " TARN_DISPLAY=sdl TARN_SCREEN_SIZE=1024x768 '" WINDEMO_PATH
                    "' --screenshot '" + shot + "'";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_TRUE(p);
  char out[64] = {0};
  if (!fgets(out, sizeof out, p)) out[0] = 0;
  int status = pclose(p);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(std::string(out), "sdl\n") << "the demo ran on the SDL2 back end";
  Image img;
  ASSERT_TRUE(read_png(shot, img));
  ASSERT_EQ(img.width, 1024);
  ASSERT_EQ(img.height, 768);
  // The desktop, the active popup's caption in the active colour, the
  // inactive first window's white caption, and the second window over the
  // first where they overlap.
  EXPECT_EQ(img.at(900, 700), 0xC0C0C0ul);
  EXPECT_EQ(img.at(560, 100), 0x000080ul);
  EXPECT_EQ(img.at(150, 63), 0xFFFFFFul);
  EXPECT_EQ(img.at(478, 300), 0xFFFFFFul) << "the second window covers the first one's frame";
  EXPECT_EQ(img.at(300, 300), 0x000000ul) << "the second window's outer frame line";
  std::remove(shot.c_str());
}
