/*
 * Converts rows between packed 1, 4, 8, 16, 24 and 32 bit pixels and 32-bit 0x00RRGGBB, and
 * supplies two built-in colour tables. Unpacking looks an index up in the caller's table, while
 * packing goes the other way through the nearest-colour search. The row functions handle one row
 * of pixels and write no padding, so a caller that steps through a bitmap takes the distance
 * between rows from the row size calculation. The tables are built on first use and then shared by
 * reference.
 */
#include "platform/gdi/pixel_formats.h"

#include <climits>
#include <cstring>
#include <unordered_map>

namespace tarn::gdi {

// The position of a colour is the pixel value that stands for it, so the order must not change.
const std::vector<uint32_t>& vga16_colors() {
  static const std::vector<uint32_t> t = {
      0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
      0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
  };
  return t;
}

// 10 static colours, 216 cube colours, 20 greys and 10 more static colours make exactly 256
// entries, which lets unpack_row index the table with a whole byte unchecked.
const std::vector<uint32_t>& system256_colors() {
  static const std::vector<uint32_t> t = [] {
    const uint32_t first[10] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080,
                                0x800080, 0x008080, 0xC0C0C0, 0xC0DCC0, 0xA6CAF0};
    const uint32_t last[10] = {0xFFFBF0, 0xA0A0A4, 0x808080, 0xFF0000, 0x00FF00,
                               0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    std::vector<uint32_t> v(first, first + 10);
    // Cube colour (r, g, b) lands at index 10 + 36r + 6g + b: (1, 2, 3) is entry 61, 0x336699.
    for (int r = 0; r < 6; ++r)
      for (int g = 0; g < 6; ++g)
        for (int b = 0; b < 6; ++b) v.push_back((r * 51u) << 16 | (g * 51u) << 8 | (b * 51u));
    // Greys run from 8 to 236 in steps of 12.
    for (int i = 0; i < 20; ++i) {
      uint32_t k = static_cast<uint32_t>(8 + i * 12);
      v.push_back(k << 16 | k << 8 | k);
    }
    v.insert(v.end(), last, last + 10);
    return v;
  }();
  return t;
}

// Compares squared distances over red, green and blue and ignores the top byte. The largest
// distance, 3 * 255 * 255, fits an int. On a tie the lowest index wins, so black in the 256-colour
// table gives 0 and not the cube's black at 10. An empty table gives 0.
int nearest_index(const std::vector<uint32_t>& table, uint32_t p) {
  int best = 0, best_d = INT_MAX;
  int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
  for (size_t i = 0; i < table.size(); ++i) {
    uint32_t q = table[i];
    int dr = r - static_cast<int>((q >> 16) & 0xFF), dg = g - static_cast<int>((q >> 8) & 0xFF),
        db = b - static_cast<int>(q & 0xFF);
    int d = dr * dr + dg * dg + db * db;
    if (d < best_d) {
      best_d = d;
      best = static_cast<int>(i);
      if (!d) break;
    }
  }
  return best;
}

int row_bytes(int width, int bits, int align) {
  // Computed in 64 bits because width * bits can exceed an int. Ten 1-bit pixels need 2 bytes,
  // which an align of 4 rounds up to 4.
  long long b = (static_cast<long long>(width) * bits + 7) / 8;
  return static_cast<int>((b + align - 1) / align * align);
}

void unpack_row(const uint8_t* src, int bits, int width, const std::vector<uint32_t>& table, uint32_t* out) {
  auto lookup = [&](unsigned i) { return i < table.size() ? table[i] : 0u; };
  // The colours of a short index, indices past the table's end black.
  auto colours = [&](uint32_t* c, unsigned n) {
    for (unsigned i = 0; i < n; ++i) c[i] = lookup(i);
  };
  switch (bits) {
    case 1: {
      uint32_t c[2];
      colours(c, 2);
      // The leftmost pixel is the highest bit: x = 10 reads byte 1, shifted right by 5.
      for (int x = 0; x < width; ++x) out[x] = c[(src[x >> 3] >> (7 - (x & 7))) & 1];
      break;
    }
    case 4: {
      uint32_t c[16];
      colours(c, 16);
      int x = 0;
      for (; x + 1 < width; x += 2) {
        uint8_t b = src[x >> 1];
        out[x] = c[b >> 4];
        out[x + 1] = c[b & 0x0F];
      }
      // An odd width leaves one pixel, held in the high half of the last byte.
      if (x < width) out[x] = c[src[x >> 1] >> 4];
      break;
    }
    case 8:
      // With 256 entries no byte can index past the end, so the check is dropped from the loop.
      if (table.size() >= 256)
        for (int x = 0; x < width; ++x) out[x] = table[src[x]];
      else
        for (int x = 0; x < width; ++x) out[x] = lookup(src[x]);
      break;
    case 16:
      for (int x = 0; x < width; ++x) {
        unsigned v = src[2 * x] | (src[2 * x + 1] << 8);
        unsigned r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
        // The top bits of each 5-bit value are repeated below it so that 31 becomes 255 rather
        // than 248; 16 becomes 132.
        out[x] = ((r << 3 | r >> 2) << 16) | ((g << 3 | g >> 2) << 8) | (b << 3 | b >> 2);
      }
      break;
    case 24:
      for (int x = 0; x < width; ++x)
        out[x] = static_cast<uint32_t>(src[3 * x + 2]) << 16 | static_cast<uint32_t>(src[3 * x + 1]) << 8 | src[3 * x];
      break;
    case 32:
      for (int x = 0; x < width; ++x)
        out[x] = static_cast<uint32_t>(src[4 * x + 2]) << 16 | static_cast<uint32_t>(src[4 * x + 1]) << 8 | src[4 * x];
      break;
    default:
      // An unknown depth gives a black row.
      std::memset(out, 0, sizeof(uint32_t) * width);
  }
}

// The table search is linear, so each distinct colour of the row is looked up once and remembered
// for this call.
void pack_row(const uint32_t* px, int width, int bits, const std::vector<uint32_t>& table, uint8_t* dst) {
  std::unordered_map<uint32_t, int> memo;
  auto index = [&](uint32_t p) {
    auto it = memo.find(p);
    if (it != memo.end()) return it->second;
    int i = nearest_index(table, p);
    memo.emplace(p, i);
    return i;
  };
  switch (bits) {
    case 1:
      // Pixels are OR-ed into the bytes below, so the bytes must start at zero.
      std::memset(dst, 0, (width + 7) / 8);
      for (int x = 0; x < width; ++x)
        if (index(px[x])) dst[x >> 3] |= static_cast<uint8_t>(0x80 >> (x & 7));
      break;
    case 4:
      std::memset(dst, 0, (width + 1) / 2);
      for (int x = 0; x < width; ++x) dst[x >> 1] |= static_cast<uint8_t>(index(px[x]) << ((x & 1) ? 0 : 4));
      break;
    case 8:
      for (int x = 0; x < width; ++x) dst[x] = static_cast<uint8_t>(index(px[x]));
      break;
    case 16:
      for (int x = 0; x < width; ++x) {
        // Drops the low 3 bits of each channel, which undoes the widening in unpack_row: 132 goes
        // back to 16. Bit 15 stays 0.
        unsigned v = ((px[x] >> 19) & 31) << 10 | ((px[x] >> 11) & 31) << 5 | ((px[x] >> 3) & 31);
        dst[2 * x] = static_cast<uint8_t>(v);
        dst[2 * x + 1] = static_cast<uint8_t>(v >> 8);
      }
      break;
    case 24:
      for (int x = 0; x < width; ++x) {
        dst[3 * x] = static_cast<uint8_t>(px[x]);
        dst[3 * x + 1] = static_cast<uint8_t>(px[x] >> 8);
        dst[3 * x + 2] = static_cast<uint8_t>(px[x] >> 16);
      }
      break;
    case 32:
      for (int x = 0; x < width; ++x) {
        dst[4 * x] = static_cast<uint8_t>(px[x]);
        dst[4 * x + 1] = static_cast<uint8_t>(px[x] >> 8);
        dst[4 * x + 2] = static_cast<uint8_t>(px[x] >> 16);
        dst[4 * x + 3] = 0;
      }
      break;
    default:
      break;
  }
}

}  // namespace tarn::gdi
