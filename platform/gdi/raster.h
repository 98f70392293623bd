// The raster engine: ternary raster operations over rows of 32-bit pixels,
// brush patterns and region fills.
#pragma once

#include "platform/gdi/pixmap.h"
#include "platform/gdi/region.h"

#include <cstdint>

namespace tarn::display { class Screen; }

namespace tarn::gdi {

// Where drawing goes: a bitmap, a page or the screen's framebuffer.
struct Target {
  uint32_t* px = nullptr;
  int width = 0, height = 0, stride = 0;
  bool mono = false;
  display::Screen* screen = nullptr;  // told what changed
  uint32_t* row(int y) const { return px + static_cast<size_t>(y) * stride; }
  bool valid() const { return px != nullptr; }
  void changed(const RECT& r) const;
};

Target target_of(Pixmap& pm);

// The raster operation index of a ROP3 DWORD (bits 16-23).
constexpr uint8_t rop3_index(uint32_t rop) { return static_cast<uint8_t>(rop >> 16); }
// Bit (P << 2 | S << 1 | D) of the index is the result for those inputs.
uint32_t rop3(uint8_t index, uint32_t p, uint32_t s, uint32_t d);
// The ROP3 index that does what a ROP2 mode does to the pen (as P) and D.
uint8_t rop3_from_rop2(int rop2);
bool rop_uses_source(uint8_t index);
bool rop_uses_pattern(uint8_t index);
bool rop_uses_dest(uint8_t index);

// d[i] = rop(p[i], s[i], d[i]) for n pixels; p or s may be null when the
// operation ignores them. Results keep the top byte 0.
void rop_row(uint8_t index, uint32_t* d, const uint32_t* p, const uint32_t* s, int n);

// A brush or pen as resolved for one target: one colour, or an 8 x 8 tile
// aligned to the brush origin (target coordinates); pixels whose mask is 0
// are left alone (the gaps of a hatch drawn in transparent mode).
struct Pattern {
  bool none = false;  // a null brush: draws nothing
  bool solid = true;
  uint32_t color = 0;
  uint32_t cells[64] = {};
  bool masked = false;
  uint8_t mask[64] = {};
  int org_x = 0, org_y = 0;
  void fill_row(uint32_t* out, int x, int y, int n) const;
  bool draws(int x, int y) const {
    return !masked || mask[((y - org_y) & 7) * 8 + ((x - org_x) & 7)];
  }
};

Pattern solid_pattern(uint32_t pixel);

// Applies `index` with the pattern as P (no source) to every pixel of
// `rgn`, which must lie inside the target.
void fill_region(const Target& t, const Region& rgn, const Pattern& pat, uint8_t index);

// Nearest of black and white for a monochrome target.
uint32_t mono_from_pixel(uint32_t pixel);

}  // namespace tarn::gdi
