/*
 * Converts device-independent bitmaps between their packed bytes and the 32-bit pixels of a
 * Pixmap. read_dib_info checks and summarises a header and its colour table, and decode_rows
 * depends on that summary to place rows in a top-down pixmap, so the header has to be read first.
 * The bitmap calls store the rows through set_rows, while StretchDIBits and SetDIBitsToDevice
 * decode into a temporary image and pass it to blt. GetDIBits goes the other way and packs rows
 * out of the bitmap.
 */
#include "platform/display/display.h"
#include "platform/gdi/blt.h"
#include "platform/gdi/late_pictures.h"
#include "platform/gdi/pixel_formats.h"
#include "platform/kernel/bytes.h"

#include <algorithm>
#include <cstring>

using namespace tarn::gdi;

namespace {

// A DIB header and colour table as read from its bytes.
struct DibInfo {
  int width = 0, height = 0;  // height > 0: rows bottom-up
  int bits = 0;
  bool top_down = false;
  // Bytes from one row to the next, padding included; the stride of a BltSource counts pixels
  // instead.
  int stride = 0;
  // One pixel value for each possible index at 1, 4 or 8 bits; empty at higher depths.
  std::vector<uint32_t> colors;
};

// Returns false with d possibly half filled, so callers use d only after success. The dc matters
// only for DIB_PAL_COLORS; without one those entries become 0.
bool read_dib_info(const BITMAPINFO* info, UINT usage, const DCObj* dc, DibInfo& d) {
  if (!info) return false;
  const auto* b = reinterpret_cast<const uint8_t*>(info);
  uint32_t size = tarn::get32(b);
  const uint8_t* table;
  int entry;
  int used = 0;
  if (size == 12) {  // core header
    d.width = tarn::get16(b + 4);
    d.height = tarn::get16(b + 6);
    d.bits = tarn::get16(b + 10);
    table = b + 12;
    entry = 3;
  } else if (size >= 40) {
    d.width = tarn::gets32(b + 4);
    d.height = tarn::gets32(b + 8);
    d.bits = tarn::get16(b + 14);
    if (tarn::get32(b + 16) != BI_RGB) return false;  // compressed DIBs are not drawn
    used = static_cast<int>(tarn::get32(b + 32));
    // The table starts after the size the header declares, so the extra fields of a header longer
    // than 40 bytes are stepped over.
    table = b + size;
    entry = 4;
  } else {
    return false;
  }
  if (d.height < 0) {
    d.top_down = true;
    d.height = -d.height;
  }
  // Drawing decodes the whole image: sizes stay within what a program could
  // have in memory, whatever a file's header claims.
  if (d.width <= 0 || d.height <= 0 || d.width > 32767 || d.height > 32767 ||
      static_cast<long long>(d.width) * d.height > (1LL << 25))
    return false;
  // Must precede the shifts by d.bits below: it limits the table to 256 entries.
  if (d.bits != 1 && d.bits != 4 && d.bits != 8 && d.bits != 16 && d.bits != 24 && d.bits != 32) return false;
  d.stride = row_bytes(d.width, d.bits, 4);
  if (d.bits <= 8) {
    // A count of 0 means a full table, and a larger count is cut to what the depth can index: at 4
    // bits, 0 and 20 both give 16. With a count of 5, entries 5 to 15 stay 0, so a pixel using
    // them still finds an entry.
    int n = used > 0 ? std::min(used, 1 << d.bits) : 1 << d.bits;
    d.colors.assign(1u << d.bits, 0);
    for (int i = 0; i < n; ++i) {
      if (usage == DIB_PAL_COLORS) {
        // With DIB_PAL_COLORS the table holds 16-bit palette indexes, two bytes apart whichever
        // header kind is used.
        WORD idx = tarn::get16(table + 2 * i);
        Target probe;
        d.colors[i] = dc ? dc_pixel(*dc, probe, PALETTEINDEX(idx)) : 0;
      } else {
        const uint8_t* e = table + entry * i;
        // Entries are stored blue, green, red; the fourth byte of a long header's entry is
        // ignored.
        d.colors[i] = static_cast<uint32_t>(e[2]) << 16 | static_cast<uint32_t>(e[1]) << 8 | e[0];
      }
    }
  }
  return true;
}

// Rows [first, first + count) counted from the bottom, read into a top-down
// pixmap of the whole image.
void decode_rows(const DibInfo& d, const void* bits, int first, int count, Pixmap& out) {
  const auto* src = static_cast<const uint8_t*>(bits);
  for (int i = 0; i < count; ++i) {
    // bits points at row first, not at row 0 of the image. In a bottom-up image 10 rows high,
    // first 2 and count 3 fill pixmap rows 7, 6 and 5.
    int y = d.top_down ? first + i : d.height - 1 - (first + i);
    // Rows outside the image are dropped, but each still takes up one stride of the source.
    if (y < 0 || y >= d.height) continue;
    unpack_row(src + static_cast<size_t>(i) * d.stride, d.bits, d.width, d.colors, out.row(y));
  }
}

// The result borrows the pixmap's pixels, so the pixmap must outlive it and keep its size.
BltSource source_of(const Pixmap& pm) {
  BltSource s;
  s.px = pm.px.data();
  s.width = pm.width;
  s.height = pm.height;
  s.stride = pm.width;
  return s;
}

void to_bitmap_format(Pixmap& pm, bool mono) {
  if (!mono) return;
  for (uint32_t& p : pm.px) p = mono_from_pixel(p);
  pm.mono = true;
}

// The colours GetDIBits writes and matches against. Depths above 8 bits also land on the last
// return, but GetDIBits stores no table for them.
const std::vector<uint32_t>& default_table(int bits) {
  static const std::vector<uint32_t> mono = {0x000000, 0xFFFFFF};
  if (bits == 1) return mono;
  if (bits == 4) return vga16_colors();
  return system256_colors();
}

// SetDIBits' rows once the DIB is read.
int set_rows(BitmapObj* bm, const DibInfo& d, UINT start, UINT scans, const void* bits) {
  bm->pixels();
  // Clamps the rows to those the DIB has: start 8 and scans 5 on 10 rows give 2, and a start at or
  // past the end gives 0.
  int first = static_cast<int>(start), count = static_cast<int>(std::min<UINT>(scans, d.height - std::min<UINT>(start, d.height)));
  if (first == 0 && count == d.height && d.width == bm->pm.width && d.height == bm->pm.height) {
    // The DIB covers the whole bitmap (as every bitmap loaded from a
    // resource does): its rows go straight in.
    decode_rows(d, bits, first, count, bm->pm);
    if (bm->pm.mono)
      for (uint32_t& p : bm->pm.px) p = mono_from_pixel(p);
    return count;
  }
  // When sizes differ or only some rows are given, the work is done on an image of the DIB's size.
  // The shared top left part is copied in, overwritten by the decoded rows and copied back, so
  // bitmap pixels beyond the DIB's width or height are not touched.
  Pixmap img(d.width, d.height, false);
  int rows = std::min(d.height, bm->pm.height), cols = std::min(d.width, bm->pm.width);
  // Keep what the DIB does not cover.
  for (int y = 0; y < rows; ++y) std::copy_n(bm->pm.row(y), cols, img.row(y));
  decode_rows(d, bits, first, count, img);
  to_bitmap_format(img, bm->pm.mono);
  for (int y = 0; y < rows; ++y) std::copy_n(img.row(y), cols, bm->pm.row(y));
  return count;
}

// CreateDIBitmap's size of the bitmap for a DIB header.
void header_size(const BITMAPINFOHEADER* header, int& w, int& h) {
  const auto* b = reinterpret_cast<const uint8_t*>(header);
  if (tarn::get32(b) == 12) {
    w = tarn::get16(b + 4);
    h = tarn::get16(b + 6);
  } else {
    w = tarn::gets32(b + 4);
    h = std::abs(tarn::gets32(b + 8));
  }
}

}  // namespace

namespace tarn::gdi {

HBITMAP create_dib_bitmap_on_use(HDC hdc, std::shared_ptr<const std::vector<uint8_t>> dib, size_t bits_offset) {
  if (!dib || dib->size() < 12 || bits_offset > dib->size()) return 0;
  const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(dib->data());
  DibInfo d;
  if (!read_dib_info(reinterpret_cast<const BITMAPINFO*>(dib->data()), DIB_RGB_COLORS, get_dc(hdc), d)) return 0;
  int w, h;
  header_size(header, w, h);
  HBITMAP hbm = bitmap_for(hdc, w, h, false);
  BitmapObj* bm = get_bitmap(hbm);
  if (!bm) return 0;
  // The header is checked now, but the rows are decoded only when this closure runs. It holds its
  // own share of the bytes and a copy of d, so the caller may let go of both.
  bm->pending = [dib = std::move(dib), bits_offset, d](BitmapObj& into) {
    set_rows(&into, d, 0, static_cast<UINT>(d.height), dib->data() + bits_offset);
  };
  return hbm;
}

}  // namespace tarn::gdi

int WINAPI SetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT scans, const void* bits, const BITMAPINFO* info,
                     UINT usage) {
  BitmapObj* bm = get_bitmap(hbm);
  DibInfo d;
  if (!bm || !bits || !read_dib_info(info, usage, get_dc(hdc), d)) return 0;
  return set_rows(bm, d, start, scans, bits);
}

HBITMAP WINAPI CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                              const BITMAPINFO* info, UINT usage) {
  if (!header) return 0;
  const auto* b = reinterpret_cast<const uint8_t*>(header);
  uint32_t size = tarn::get32(b);
  int w, h;
  if (size == 12) {
    w = tarn::get16(b + 4);
    h = tarn::get16(b + 6);
  } else {
    w = tarn::gets32(b + 4);
    h = std::abs(tarn::gets32(b + 8));
  }
  HBITMAP hbm;
  if (hdc) {
    hbm = CreateCompatibleBitmap(hdc, w, h);
  } else {
    // Without a DC there is no format to match, so the bitmap is monochrome.
    hbm = CreateBitmap(w, h, 1, 1, nullptr);
  }
  if (!hbm) return 0;
  if ((init & CBM_INIT) && bits) {
    DibInfo d;
    // The bitmap's size came from header, but the rows are described by info, which can differ;
    // set_rows copes with the mismatch. If info cannot be read, the new bitmap is deleted so that
    // it does not leak.
    if (!read_dib_info(info, usage, get_dc(hdc), d)) {
      DeleteObject(hbm);
      return 0;
    }
    SetDIBits(hdc, hbm, 0, static_cast<UINT>(d.height), bits, info, usage);
  }
  return hbm;
}

int WINAPI GetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT scans, void* bits, BITMAPINFO* info, UINT usage) {
  BitmapObj* bm = get_bitmap(hbm);
  if (!bm || !info || !get_dc(hdc)) return 0;
  bm->pixels();
  auto* b = reinterpret_cast<uint8_t*>(info);
  uint32_t size = tarn::get32(b);
  if (size < 40) return 0;
  int bitcount = tarn::get16(b + 14);
  if (bitcount == 0) {
    // Fill in the header from the bitmap: its size and format.
    int bpp = bm->planes * bm->bits_pixel;
    tarn::put32(b + 4, static_cast<uint32_t>(bm->pm.width));
    tarn::put32(b + 8, static_cast<uint32_t>(bm->pm.height));
    tarn::put16(b + 12, 1);
    // A 32-bit bitmap is reported as 24-bit, and the image size below is computed for the same
    // depth.
    tarn::put16(b + 14, static_cast<uint16_t>(bpp == 32 ? 24 : bpp));
    tarn::put32(b + 16, BI_RGB);
    tarn::put32(b + 20, static_cast<uint32_t>(row_bytes(bm->pm.width, bpp == 32 ? 24 : bpp, 4) * bm->pm.height));
    tarn::put32(b + 24, 0);
    tarn::put32(b + 28, 0);
    tarn::put32(b + 32, 0);
    tarn::put32(b + 36, 0);
    if (!bits) return bm->pm.height;
    // With a buffer given, the call goes on and delivers rows in the format just filled in.
    bitcount = tarn::get16(b + 14);
  }
  if (bitcount != 1 && bitcount != 4 && bitcount != 8 && bitcount != 16 && bitcount != 24 && bitcount != 32) return 0;
  int w = bm->pm.width, h = bm->pm.height;
  int stride = row_bytes(w, bitcount, 4);
  tarn::put32(b + 4, static_cast<uint32_t>(w));
  // The height is written as positive whatever sign the caller had, matching the bottom-up rows
  // produced below.
  tarn::put32(b + 8, static_cast<uint32_t>(h));
  tarn::put16(b + 12, 1);
  tarn::put32(b + 16, BI_RGB);
  tarn::put32(b + 20, static_cast<uint32_t>(stride * h));
  const std::vector<uint32_t>& table = default_table(bitcount);
  if (bitcount <= 8) {
    tarn::put32(b + 32, 0);
    uint8_t* t = b + size;
    // The caller's info needs room behind the header for the whole table: 2 bytes an entry for
    // DIB_PAL_COLORS, otherwise 4.
    for (size_t i = 0; i < table.size(); ++i) {
      if (usage == DIB_PAL_COLORS) {
        tarn::put16(t + 2 * i, static_cast<uint16_t>(i));
      } else {
        t[4 * i] = static_cast<uint8_t>(table[i]);
        t[4 * i + 1] = static_cast<uint8_t>(table[i] >> 8);
        t[4 * i + 2] = static_cast<uint8_t>(table[i] >> 16);
        t[4 * i + 3] = 0;
      }
    }
  }
  if (!bits) return h;
  int first = static_cast<int>(std::min<UINT>(start, h));
  int count = static_cast<int>(std::min<UINT>(scans, h - first));
  auto* dst = static_cast<uint8_t*>(bits);
  for (int i = 0; i < count; ++i) {
    // Start counts from the bottom: with h 10 and start 2, the first row packed is pixmap row 7.
    int y = h - 1 - (first + i);
    pack_row(bm->pm.row(y), w, bitcount, table, dst + static_cast<size_t>(i) * stride);
  }
  return count;
}

int WINAPI StretchDIBits(HDC hdc, int x, int y, int w, int h, int xs, int ys, int ws, int hs, const void* bits,
                         const BITMAPINFO* info, UINT usage, DWORD rop) {
  Canvas c;
  DibInfo d;
  if (!bits || !c.begin(hdc) || !read_dib_info(info, usage, c.dc, d)) return 0;
  Pixmap img(d.width, d.height, false);
  decode_rows(d, bits, 0, d.height, img);
  BltSource s = source_of(img);
  // Both corners are mapped and left unordered, so a mirrored extent reaches blt as a negative
  // width or height.
  POINT a = lp_to_target(*c.dc, x, y), b = lp_to_target(*c.dc, x + w, y + h);
  // The source rectangle's y counts from the bottom row.
  int top = d.height - (ys + hs);
  blt(c, a.x, a.y, b.x - a.x, b.y - a.y, &s, xs, top, ws, hs, rop3_index(rop));
  return hs;
}

int WINAPI SetDIBitsToDevice(HDC hdc, int x, int y, int w, int h, int xs, int ys, UINT start, UINT scans,
                             const void* bits, const BITMAPINFO* info, UINT usage) {
  Canvas c;
  DibInfo d;
  if (!bits || !c.begin(hdc) || !read_dib_info(info, usage, c.dc, d)) return 0;
  Pixmap img(d.width, d.height, false);
  int count = static_cast<int>(std::min<UINT>(scans, static_cast<UINT>(d.height)));
  decode_rows(d, bits, static_cast<int>(start), count, img);
  // Only the rows that were handed over are drawn.
  Canvas part = c;
  // With 100 rows, start 20 and count 10, the band begins at row 70 of img.
  int top_row = d.height - static_cast<int>(start) - count;  // in img
  int src_top = d.height - (ys + h);
  POINT a = lp_to_target(*c.dc, x, y);
  // Moves that band to the target by its distance from the source's top row. Only the origin went
  // through the mapping; w, h and the rows are target pixels, one to one.
  Region rows = Region::from_rect(a.x, a.y + (top_row - src_top), a.x + w, a.y + (top_row - src_top) + count);
  part.clip = c.clip & rows;
  BltSource s = source_of(img);
  blt(part, a.x, a.y, w, h, &s, xs, src_top, w, h, 0xCC);
  return count;
}
