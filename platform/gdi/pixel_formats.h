// Packed rows of device-dependent bitmaps and DIBs to and from 32-bit pixels.
#pragma once

#include <cstdint>
#include <vector>

namespace tarn::gdi {

// The 16 colours of a 4-bit bitmap and the 256 of an 8-bit one that has no
// colour table of its own (the 20 static colours around a colour cube).
const std::vector<uint32_t>& vga16_colors();
const std::vector<uint32_t>& system256_colors();
int nearest_index(const std::vector<uint32_t>& table, uint32_t pixel);

// Bytes in one row of `width` pixels of `bits` each, padded to `align` bytes.
int row_bytes(int width, int bits, int align);

// bits: 1, 4, 8 (through `table`), 16 (5-5-5), 24 or 32 (blue first).
void unpack_row(const uint8_t* src, int bits, int width, const std::vector<uint32_t>& table, uint32_t* out);
void pack_row(const uint32_t* px, int width, int bits, const std::vector<uint32_t>& table, uint8_t* dst);

}  // namespace tarn::gdi
