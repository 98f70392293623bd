// A rectangle of the headless screen compared pixel by pixel with a
// reference picture. TARN_UPDATE_REFS=1 writes the reference instead.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/display/display.h"
#include "tests/support/png_image.h"

namespace testsupport {

// The screen rectangle at (left, top); with copyAs set it is also written
// there as a picture.
inline void ExpectScreenLooksLike(int left, int top, int width, int height, const std::string& refPath,
                                  const std::string& copyAs = "") {
  const auto& fb = tarn::display::screen().framebuffer();
  ASSERT_GT(width, 0);
  ASSERT_GT(height, 0);
  ASSERT_LE(left + width, fb.width());
  ASSERT_LE(top + height, fb.height());
  std::vector<uint32_t> crop(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) crop[static_cast<size_t>(y) * width + x] = fb.row(top + y)[left + x];
  if (!copyAs.empty()) {
    ASSERT_TRUE(tarn::display::write_png(copyAs, crop.data(), width, height, width));
  }
  if (std::getenv("TARN_UPDATE_REFS")) {
    ASSERT_TRUE(tarn::display::write_png(refPath, crop.data(), width, height, width));
    return;
  }
  Image ref;
  ASSERT_TRUE(ReadPng(refPath, ref)) << refPath;
  ASSERT_EQ(ref.width, width);
  ASSERT_EQ(ref.height, height);
  int wrong = 0, firstX = -1, firstY = -1;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if ((crop[static_cast<size_t>(y) * width + x] & 0xFFFFFF) != ref.at(x, y) && !wrong++) firstX = x, firstY = y;
  EXPECT_EQ(wrong, 0) << refPath << ": first differing pixel at " << firstX << "," << firstY;
}

}  // namespace testsupport
