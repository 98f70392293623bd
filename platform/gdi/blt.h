// The block transfer behind BitBlt, StretchBlt, StretchDIBits and
// SetDIBitsToDevice.
#pragma once

#include "platform/gdi/canvas.h"

namespace tarn::gdi {

// Source pixels and how they turn into the destination's format.
struct BltSource {
  const uint32_t* px = nullptr;
  int width = 0, height = 0, stride = 0;
  bool mono = false;        // 0/white pixels that take the destination's text and background colours
  bool has_bk = false;      // colour to monochrome: the source's background colour becomes white
  uint32_t bk = 0;
};

// Copies source rectangle (sx, sy, sw, sh) onto destination rectangle
// (dx, dy, dw, dh), both in target coordinates; negative sizes mirror.
// `src` may be null for raster operations without a source.
void blt(const Canvas& dst, int dx, int dy, int dw, int dh, const BltSource* src, int sx, int sy, int sw, int sh,
         uint8_t rop);

}  // namespace tarn::gdi
