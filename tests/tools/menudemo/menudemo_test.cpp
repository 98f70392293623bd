// The menu demo opens its Edit menu and the cascading Arrange popup by
// keys and writes the screen while they are open.
#include "tests/support/png_image.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

using testsupport::Image;
using testsupport::ReadPng;

TEST(MenuDemo, ScreenshotShowsTheOpenCascade) {
  std::string shot = testing::TempDir() + "menudemo_" + std::to_string(getpid()) + ".png";
  std::string cmd = "env TARN_DISPLAY=headless TARN_SCREEN_SIZE=1024x768 '" MENUDEMO_PATH "' --screenshot '" + shot + "'";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_TRUE(p);
  char out[64] = {0};
  // If the demo prints nothing, the text stays empty and the comparison below fails instead of
  // reading an unset buffer.
  if (!fgets(out, sizeof out, p)) out[0] = 0;
  // Waits for the demo to end, so the screenshot is complete before it is read, and catches a
  // failing exit status.
  ASSERT_EQ(pclose(p), 0);
  EXPECT_EQ(std::string(out), "headless\n");
  Image img;
  ASSERT_TRUE(ReadPng(shot, img));
  ASSERT_EQ(img.width, 1024);
  const unsigned long highlight = 0x000080, menu = 0xFFFFFF;
  EXPECT_EQ(img.at(124, 86), highlight) << "Edit is selected in the bar";
  EXPECT_EQ(img.at(124, 198), highlight) << "Arrange is selected in Edit";
  EXPECT_EQ(img.at(318, 214), highlight) << "Align Right is selected in the cascade";
  // Same column of pixels, 18 lower: the highlight must cover one item and not the whole popup.
  EXPECT_EQ(img.at(318, 232), menu) << "Snap to Grid below it is not";
  EXPECT_EQ(img.at(700, 500), 0xC0C0C0ul) << "the desktop";
  std::remove(shot.c_str());
}
