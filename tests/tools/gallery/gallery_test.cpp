// The gallery draws its controls and writes the screen.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <string>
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
  ASSERT_TRUE(read_png(shot, img));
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
