// The demo program opens its windows on the SDL2 back end under a private
// X server and writes what it drew; skipped where Xvfb is not installed.
#include "tests/support/png_image.h"
#include "tests/support/xvfb.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

using testsupport::Image;
using testsupport::ReadPng;

TEST(WinDemo, OpensOverlappingWindowsOnSdlUnderXvfb) {
  if (!testsupport::XvfbInstalled()) GTEST_SKIP() << "Xvfb is not installed";
  testsupport::Xvfb x;
  ASSERT_TRUE(x.start("1280x1024x24"));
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
  ASSERT_TRUE(ReadPng(shot, img));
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
