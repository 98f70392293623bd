// Painted parts of the headless screen compared with reference pictures in
// tests/table/refs. TARN_UPDATE_REFS=1 writes the pictures instead.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/display/display.h"
#include "platform/user/user.h"
#include "tests/support/png_image.h"

namespace tabletest {

inline std::string RefPath(const std::string& name) {
  const char* root = std::getenv("TARN_SOURCE_DIR");
  return std::string(root ? root : ".") + "/tests/table/refs/" + name + ".png";
}

// Compares the client rectangle r of window w with the reference picture.
inline void ExpectLooksLike(HWND w, RECT r, const std::string& name) {
  POINT o{r.left, r.top};
  ClientToScreen(w, &o);
  const auto& fb = tarn::display::screen().framebuffer();
  int width = r.right - r.left, height = r.bottom - r.top;
  std::vector<uint32_t> crop(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) crop[static_cast<size_t>(y) * width + x] = fb.row(o.y + y)[o.x + x];
  if (std::getenv("TARN_UPDATE_REFS")) {
    ASSERT_TRUE(tarn::display::write_png(RefPath(name), crop.data(), width, height, width));
    return;
  }
  testsupport::Image ref;
  ASSERT_TRUE(testsupport::ReadPng(RefPath(name), ref)) << RefPath(name);
  ASSERT_EQ(ref.width, width);
  ASSERT_EQ(ref.height, height);
  int wrong = 0, firstX = -1, firstY = -1;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if ((crop[static_cast<size_t>(y) * width + x] & 0xFFFFFF) != ref.at(x, y)) {
        if (!wrong++) firstX = x, firstY = y;
      }
  EXPECT_EQ(wrong, 0) << name << ": first differing pixel at " << firstX << "," << firstY;
}

}  // namespace tabletest
