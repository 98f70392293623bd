// The gallery draws its controls and writes the screen.
#include "tests/support/png_image.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

using testsupport::Image;
using testsupport::ReadPng;

TEST(Gallery, DrawsTheControlsAndWritesTheScreen) {
  std::string shot = testing::TempDir() + "gallery_" + std::to_string(getpid()) + ".png";
  std::string cmd = "env TARN_DISPLAY=headless TARN_SCREEN_SIZE=1024x768 '" GALLERY_PATH "' --screenshot '" + shot + "'";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_TRUE(p);
  char out[64] = {0};
  if (!fgets(out, sizeof out, p)) out[0] = 0;
  ASSERT_EQ(pclose(p), 0);
  EXPECT_EQ(std::string(out), "headless\n");
  Image img;
  ASSERT_TRUE(ReadPng(shot, img));
  ASSERT_EQ(img.width, 1024);
  // The gallery's window is at (20, 20); its client area starts below the
  // caption. The list box's selected item is in the highlight colour, and
  // the open drop-down list shows over the group box below the combo box.
  int highlight = 0, dropped = 0;
  for (int y = 330; y < 500; ++y)
    for (int x = 40; x < 170; ++x) highlight += img.at(x, y) == 0x000080ul;
  for (int y = 355; y < 450; ++y)
    for (int x = 586; x < 676; ++x) dropped += img.at(x, y) == 0x000080ul;
  EXPECT_GT(highlight, 100) << "the selected list item";
  EXPECT_GT(dropped, 100) << "the selected item of the dropped list";
  std::remove(shot.c_str());
}

}  // namespace
