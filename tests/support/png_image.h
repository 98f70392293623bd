// Screenshots written by the demo programs, read back for their tests.
#pragma once

#include <png.h>

#include <string>
#include <vector>

namespace testsupport {

// An RGB image; at() answers a pixel as 0xRRGGBB.
struct Image {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  unsigned long at(int x, int y) const {
    const unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    return (static_cast<unsigned long>(p[0]) << 16) | (p[1] << 8) | p[2];
  }
};

// Reads a PNG file into img as RGB; false when it cannot be read.
inline bool ReadPng(const std::string& path, Image& img) {
  png_image pi{};
  pi.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&pi, path.c_str())) return false;
  pi.format = PNG_FORMAT_RGB;
  img.width = static_cast<int>(pi.width);
  img.height = static_cast<int>(pi.height);
  img.rgb.resize(PNG_IMAGE_SIZE(pi));
  return png_image_finish_read(&pi, nullptr, img.rgb.data(), 0, nullptr) != 0;
}

}  // namespace testsupport
