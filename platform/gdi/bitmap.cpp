/*
 * Creates device-dependent bitmaps, copies their contents in and out as packed rows, and offers
 * the block transfer calls. A BitmapObj holds one 32-bit value per pixel whatever its declared
 * depth, and the packed form exists just at the GetBitmapBits and SetBitmapBits boundary. A bitmap
 * may be made without pixels and with a drawing function instead; code that needs the pixels goes
 * through pixels(), which runs that function once. The transfers map both rectangles to target
 * coordinates and hand them to blt.
 */
#include "platform/gdi/blt.h"
#include "platform/gdi/late_pictures.h"
#include "platform/gdi/pixel_formats.h"

#include <algorithm>
#include <cstring>

using namespace tarn::gdi;

namespace {

const std::vector<uint32_t>& mono_table() {
  static const std::vector<uint32_t> t = {kMonoBlack, kMonoWhite};
  return t;
}

// Depths above 8 also receive the 256-colour table, so pack_row and unpack_row get a table for
// each supported depth.
const std::vector<uint32_t>& ddb_table(int bits) {
  if (bits == 1) return mono_table();
  if (bits == 4) return vga16_colors();
  return system256_colors();
}

bool ddb_bits_supported(int bits) { return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32; }

// With `pixels` false the size and format are recorded but no pixel memory is taken;
// BitmapObj::pixels() must then run before a row is touched.
HBITMAP new_bitmap(int w, int h, bool mono, int planes, int bits, bool pixels = true) {
  // Sizes stay within what a 16-bit program could address in pixels.
  if (w <= 0 || h <= 0 || w > 32767 || h > 32767 || static_cast<long long>(w) * h > (1LL << 26)) return 0;
  auto bm = std::make_unique<BitmapObj>();
  if (pixels) {
    bm->pm = Pixmap(w, h, mono, mono ? kMonoBlack : 0);
  } else {
    bm->pm.width = w;
    bm->pm.height = h;
    bm->pm.mono = mono;
  }
  bm->planes = planes;
  bm->bits_pixel = bits;
  return add_object(std::move(bm));
}

BOOL source_of(HDC hdc, BltSource& s) {
  DCObj* dc = get_dc(hdc);
  if (!dc) return FALSE;
  Target t = dc_target(*dc);
  if (!t.valid()) return FALSE;
  s.px = t.px;
  s.width = t.width;
  s.height = t.height;
  s.stride = t.stride;
  s.mono = t.mono;
  // Lets a colour source be copied to a monochrome target: pixels equal to this DC's background
  // colour become white, the others black.
  s.has_bk = true;
  s.bk = dc_pixel(*dc, t, dc->st.bk);
  return TRUE;
}

}  // namespace

HBITMAP WINAPI CreateBitmap(int width, int height, UINT planes, UINT bits, const void* data) {
  // Planes and bits per pixel count as one depth, so 4 planes of 1 bit are handled like 1 plane of
  // 4 bits.
  int total = static_cast<int>(planes * bits);
  if (planes == 0 || !ddb_bits_supported(total)) return 0;
  HBITMAP h = new_bitmap(width, height, total == 1, static_cast<int>(planes), static_cast<int>(bits));
  // The size uses the same row_bytes arguments as SetBitmapBits, so its division gives back
  // exactly `height` rows. With null data the bitmap keeps its initial fill.
  if (h && data) SetBitmapBits(h, static_cast<DWORD>(row_bytes(width, total, 2)) * height, data);
  return h;
}

HBITMAP WINAPI CreateBitmapIndirect(const BITMAP* bm) {
  if (!bm) return 0;
  return CreateBitmap(bm->bmWidth, bm->bmHeight, bm->bmPlanes, bm->bmBitsPixel, bm->bmBits);
}

namespace tarn::gdi {

Pixmap& BitmapObj::pixels() {
  if (pending) {
    // Taken out and cleared before it runs, so a call of pixels() from inside the drawing finds
    // nothing pending and does not start it again.
    auto make = std::move(pending);
    pending = nullptr;
    // Filled first, so that the bitmap has valid pixels even when the drawing function cannot get
    // its scratch bitmap or DC.
    pm.px.assign(static_cast<size_t>(pm.width) * pm.height, pm.mono ? kMonoBlack : 0);
    make(*this);
  }
  return pm;
}

// Without a DC the bitmap is monochrome, and a zero width or height gives a 1 x 1 monochrome one
// instead of a failure. Otherwise it has 32 bits, except for a memory DC that holds a monochrome
// bitmap.
HBITMAP bitmap_for(HDC hdc, int width, int height, bool pixels) {
  if (!hdc) return new_bitmap(width, height, true, 1, 1, pixels);
  DCObj* dc = get_dc(hdc);
  if (!dc) return 0;
  if (width == 0 || height == 0) return new_bitmap(1, 1, true, 1, 1, pixels);
  // A memory DC is compatible with its bitmap: monochrome while it holds the
  // default one.
  if (dc->type == DCType::Memory) {
    BitmapObj* cur = get_bitmap(dc->st.bitmap);
    if (cur && cur->pm.mono) return new_bitmap(width, height, true, 1, 1, pixels);
  }
  return new_bitmap(width, height, false, 1, 32, pixels);
}

HBITMAP create_bitmap_drawn_on_use(HDC hdc, int width, int height, std::function<void(HDC)> draw) {
  if (!get_dc(hdc) || width <= 0 || height <= 0) return 0;
  HBITMAP hbm = bitmap_for(hdc, width, height, false);
  BitmapObj* bm = get_bitmap(hbm);
  if (!bm) return 0;
  bm->pending = [draw = std::move(draw)](BitmapObj& into) {
    // Drawn in a bitmap of its own: this one may be selected into the DC
    // that asks for its pixels, and a bitmap is in one DC at a time.
    HBITMAP scratch = new_bitmap(into.pm.width, into.pm.height, into.pm.mono, into.planes, into.bits_pixel);
    HDC mem = scratch ? CreateCompatibleDC(0) : 0;
    if (mem) {
      HGDIOBJ old = SelectObject(mem, scratch);
      draw(mem);
      // The scratch bitmap leaves the DC before its pixels are moved out and before it is deleted.
      SelectObject(mem, old);
      DeleteDC(mem);
      into.pm.px = std::move(get_bitmap(scratch)->pm.px);
    }
    if (scratch) DeleteObject(scratch);
  };
  return hbm;
}

}  // namespace tarn::gdi

HBITMAP WINAPI CreateCompatibleBitmap(HDC hdc, int width, int height) {
  if (!get_dc(hdc)) return 0;
  return bitmap_for(hdc, width, height, true);
}

HBITMAP WINAPI CreateDiscardableBitmap(HDC hdc, int width, int height) {
  return CreateCompatibleBitmap(hdc, width, height);
}

LONG WINAPI GetBitmapBits(HBITMAP hbm, LONG size, void* out) {
  BitmapObj* bm = get_bitmap(hbm);
  if (!bm || size < 0 || !out) return 0;
  // Runs a pending drawing; without it the rows read below would not exist yet.
  bm->pixels();
  int bits = bm->planes * bm->bits_pixel;
  int rb = row_bytes(bm->pm.width, bits, 2);
  // Whole rows are copied: with 4 bytes per row, a size of 10 gives 2 rows and an answer of 8.
  int rows = std::min<LONG>(bm->pm.height, size / rb);
  auto* dst = static_cast<uint8_t*>(out);
  std::vector<uint8_t> line(rb, 0);
  for (int y = 0; y < rows; ++y) {
    // Clears the previous row, so bits that pack_row leaves unwritten come out as 0.
    std::fill(line.begin(), line.end(), 0);
    pack_row(bm->pm.row(y), bm->pm.width, bits, ddb_table(bits), line.data());
    std::memcpy(dst + static_cast<size_t>(y) * rb, line.data(), rb);
  }
  return static_cast<LONG>(rows) * rb;
}

LONG WINAPI SetBitmapBits(HBITMAP hbm, DWORD size, const void* in) {
  BitmapObj* bm = get_bitmap(hbm);
  if (!bm || !in) return 0;
  bm->pixels();
  int bits = bm->planes * bm->bits_pixel;
  int rb = row_bytes(bm->pm.width, bits, 2);
  // A short buffer changes the upper rows and leaves the rest as they were; a trailing part of a
  // row is ignored.
  int rows = static_cast<int>(std::min<DWORD>(bm->pm.height, size / rb));
  const auto* src = static_cast<const uint8_t*>(in);
  for (int y = 0; y < rows; ++y) unpack_row(src + static_cast<size_t>(y) * rb, bits, bm->pm.width, ddb_table(bits), bm->pm.row(y));
  return static_cast<LONG>(rows) * rb;
}

DWORD WINAPI SetBitmapDimension(HBITMAP hbm, int x, int y) {
  BitmapObj* bm = get_bitmap(hbm);
  if (!bm) return 0;
  // The two numbers are kept for the program and do not affect the pixels. Each is cut to 16 bits
  // in the answer, with x in the low word.
  DWORD old = static_cast<DWORD>(MAKELONG(static_cast<WORD>(bm->dimension.cx), static_cast<WORD>(bm->dimension.cy)));
  bm->dimension = SIZE{x, y};
  return old;
}

DWORD WINAPI GetBitmapDimension(HBITMAP hbm) {
  BitmapObj* bm = get_bitmap(hbm);
  if (!bm) return 0;
  return static_cast<DWORD>(MAKELONG(static_cast<WORD>(bm->dimension.cx), static_cast<WORD>(bm->dimension.cy)));
}

BOOL WINAPI PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop) {
  uint8_t idx = rop3_index(rop);
  if (rop_uses_source(idx)) return FALSE;
  Canvas c;
  if (!c.begin(hdc)) return FALSE;
  // Both corners are mapped, not the size, so an axis that runs the other way gives a negative
  // extent, which blt turns round.
  POINT a = lp_to_target(*c.dc, x, y), b = lp_to_target(*c.dc, x + w, y + h);
  blt(c, a.x, a.y, b.x - a.x, b.y - a.y, nullptr, 0, 0, 0, 0, idx);
  return TRUE;
}

BOOL WINAPI StretchBlt(HDC hdst, int x, int y, int w, int h, HDC hsrc, int xs, int ys, int ws, int hs, DWORD rop) {
  uint8_t idx = rop3_index(rop);
  Canvas c;
  if (!c.begin(hdst)) return FALSE;
  POINT a = lp_to_target(*c.dc, x, y), b = lp_to_target(*c.dc, x + w, y + h);
  // Tested before the source DC is looked at, so such an operation works with a null `hsrc`.
  if (!rop_uses_source(idx)) {
    blt(c, a.x, a.y, b.x - a.x, b.y - a.y, nullptr, 0, 0, 0, 0, idx);
    return TRUE;
  }
  BltSource s;
  if (!source_of(hsrc, s)) return FALSE;
  DCObj* sdc = get_dc(hsrc);
  // The source rectangle goes through the mapping of its own DC, which may differ from the
  // destination's.
  POINT sa = lp_to_target(*sdc, xs, ys), sb = lp_to_target(*sdc, xs + ws, ys + hs);
  blt(c, a.x, a.y, b.x - a.x, b.y - a.y, &s, sa.x, sa.y, sb.x - sa.x, sb.y - sa.y, idx);
  return TRUE;
}

BOOL WINAPI BitBlt(HDC hdst, int x, int y, int w, int h, HDC hsrc, int xs, int ys, DWORD rop) {
  // Equal logical sizes can still differ in pixels when the two DCs map differently; the image is
  // then stretched.
  return StretchBlt(hdst, x, y, w, h, hsrc, xs, ys, w, h, rop);
}
