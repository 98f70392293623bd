// The dialog demo tiles its MDI documents, opens its Options dialog over
// them and writes the screen while the dialog waits.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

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

TEST(DlgDemo, ScreenshotShowsTheDialogOverTheMdiFrame) {
  std::string shot = testing::TempDir() + "dlgdemo_" + std::to_string(getpid()) + ".png";
  std::string cmd = "env TARN_DISPLAY=headless TARN_SCREEN_SIZE=1024x768 '" DLGDEMO_PATH "' --screenshot '" + shot + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  Image img;
  ASSERT_TRUE(read_png(shot, img));
  ASSERT_EQ(img.width, 1024);
  EXPECT_EQ(img.at(150, 110), 0x000080ul) << "the dialog's caption is active";
  EXPECT_EQ(img.at(75, 80), 0xFFFFFFul) << "the documents' captions are not";
  EXPECT_EQ(img.at(200, 250), 0xFFFFFFul) << "the dialog's ground";
  EXPECT_NE(img.at(500, 430), 0xC0C0C0ul) << "the MDI client below the tiles";
  EXPECT_EQ(img.at(700, 500), 0xC0C0C0ul) << "the desktop";
  std::remove(shot.c_str());
}
