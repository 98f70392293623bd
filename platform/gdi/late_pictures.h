// Bitmaps and icons whose pixels are made when first drawn or read: a
// program loads many pictures at start that most runs never show.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/gdi/gdi.h"

namespace tarn::gdi {

// CreateDIBitmap(hdc, header, CBM_INIT, bits, header, DIB_RGB_COLORS) of the
// packed DIB in `dib` (header, colour table, and the bits at `bits_offset`),
// decoded on first use; `dib` is kept until then. 0 for a DIB that
// CreateDIBitmap would refuse.
HBITMAP create_dib_bitmap_on_use(HDC hdc, std::shared_ptr<const std::vector<uint8_t>> dib, size_t bits_offset);

// CreateCompatibleBitmap(hdc, width, height) with `draw` run on a memory DC
// that holds it when it is first drawn or read; `draw` keeps what it needs
// by value. 0 for a size that CreateCompatibleBitmap would refuse.
HBITMAP create_bitmap_drawn_on_use(HDC hdc, int width, int height, std::function<void(HDC)> draw);

// What CreateIcon (`cursor` false) or CreateCursor would make of the masks
// that `make` answers, top-down rows padded to 16 bits, when the icon is
// first drawn or read. 0 for a size or depth that they would refuse.
using IconBits = std::function<void(std::vector<uint8_t>& and_bits, std::vector<uint8_t>& xor_bits)>;
HICON create_icon_on_use(bool cursor, POINT hotspot, int width, int height, int bits, IconBits make);

}  // namespace tarn::gdi
