// One drawing call's view of its DC: the target, the clipping in target
// coordinates and the resolved pen.
#pragma once

#include "platform/gdi/dc_internal.h"

#include <vector>

namespace tarn::gdi {

struct PenInfo {
  bool null = true;
  int style = PS_SOLID;
  int width = 1;  // device pixels
  uint32_t color = 0;
};

struct Canvas {
  DCObj* dc = nullptr;
  Target t;
  Region clip;

  // False when the handle is no DC or the DC cannot be drawn on.
  bool begin(HDC hdc);
  PenInfo pen() const;
  // Paints the pixels of `spans` (or `rgn`) that the clipping lets through.
  void fill(const std::vector<RowSpan>& spans, const Pattern& pat, uint8_t rop) const;
  void fill(const Region& rgn, const Pattern& pat, uint8_t rop) const;
};

#define CLR_INVALID 0xFFFFFFFFu

}  // namespace tarn::gdi
