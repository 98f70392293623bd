// The dialog demo tiles its MDI documents, opens its Options dialog over
// them and writes the screen while the dialog waits.
#include "tests/support/png_image.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

using testsupport::Image;
using testsupport::ReadPng;

TEST(DlgDemo, ScreenshotShowsTheDialogOverTheMdiFrame) {
  std::string shot = testing::TempDir() + "dlgdemo_" + std::to_string(getpid()) + ".png";
  std::string cmd = "env TARN_DISPLAY=headless TARN_SCREEN_SIZE=1024x768 '" DLGDEMO_PATH "' --screenshot '" + shot + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  Image img;
  ASSERT_TRUE(ReadPng(shot, img));
  ASSERT_EQ(img.width, 1024);
  EXPECT_EQ(img.at(150, 110), 0x000080ul) << "the dialog's caption is active";
  EXPECT_EQ(img.at(75, 80), 0xFFFFFFul) << "the documents' captions are not";
  EXPECT_EQ(img.at(200, 250), 0xFFFFFFul) << "the dialog's ground";
  EXPECT_NE(img.at(500, 430), 0xC0C0C0ul) << "the MDI client below the tiles";
  EXPECT_EQ(img.at(700, 500), 0xC0C0C0ul) << "the desktop";
  std::remove(shot.c_str());
}
