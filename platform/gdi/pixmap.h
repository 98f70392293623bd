// Pixels of a bitmap, a page or a pattern: 32-bit 0x00RRGGBB like the
// screen. A monochrome pixmap holds only 0 (black) and 0x00FFFFFF (white),
// so that raster operations act on every bit alike.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tarn::gdi {

constexpr uint32_t kMonoBlack = 0x000000;
constexpr uint32_t kMonoWhite = 0xFFFFFF;

struct Pixmap {
  int width = 0, height = 0;
  bool mono = false;
  std::vector<uint32_t> px;

  Pixmap() = default;
  Pixmap(int w, int h, bool is_mono, uint32_t fill = 0)
      : width(w), height(h), mono(is_mono), px(static_cast<size_t>(w) * h, fill) {}
  uint32_t* row(int y) { return px.data() + static_cast<size_t>(y) * width; }
  const uint32_t* row(int y) const { return px.data() + static_cast<size_t>(y) * width; }
  uint32_t at(int x, int y) const { return row(y)[x]; }
};

}  // namespace tarn::gdi
