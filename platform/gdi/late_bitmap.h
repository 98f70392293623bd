// Bitmaps whose pixels are made when first drawn or read: a program loads
// many pictures at start that most runs never show.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gdi/gdi.h"

namespace tarn::gdi {

// CreateDIBitmap(hdc, header, CBM_INIT, bits, header, DIB_RGB_COLORS) of the
// packed DIB in `dib` (header, colour table, and the bits at `bits_offset`),
// decoded on first use; `dib` is kept until then. 0 for a DIB that
// CreateDIBitmap would refuse.
HBITMAP create_dib_bitmap_on_use(HDC hdc, std::shared_ptr<const std::vector<uint8_t>> dib, size_t bits_offset);

}  // namespace tarn::gdi
