/*
 * Creates icons and cursors, which share one object type told apart by its cursor flag, draws
 * them, and converts them to a pointer image. Each holds an AND mask and an XOR image of the same
 * size, unpacked either at creation or on first need. A deferred icon carries only its size and a
 * pending callback, so code that reads the pixels calls made() first.
 */
#include "platform/gdi/canvas.h"
#include "platform/gdi/late_pictures.h"
#include "platform/gdi/pixel_formats.h"
#include "platform/gdi/screen_dc.h"

using namespace tarn::gdi;

namespace {

bool icon_size_ok(int w, int h, int bits) {
  if (w <= 0 || h <= 0 || w > 256 || h > 256) return false;
  return bits == 1 || bits == 4 || bits == 8 || bits == 24 || bits == 32;
}

void fill_masks(IconObj& icon, int w, int h, int bits, const void* and_bits, const void* xor_bits) {
  static const std::vector<uint32_t> mono = {kMonoBlack, kMonoWhite};
  icon.and_mask = Pixmap(w, h, true);
  icon.xor_image = Pixmap(w, h, bits == 1);
  // Both masks are device-dependent bitmaps: rows padded to 16 bits.
  int arb = row_bytes(w, 1, 2), xrb = row_bytes(w, bits, 2);
  const auto* a = static_cast<const uint8_t*>(and_bits);
  const auto* x = static_cast<const uint8_t*>(xor_bits);
  const std::vector<uint32_t>& table = bits == 1 ? mono : bits == 4 ? vga16_colors() : system256_colors();
  for (int y = 0; y < h; ++y) {
    unpack_row(a + static_cast<size_t>(y) * arb, 1, w, mono, icon.and_mask.row(y));
    unpack_row(x + static_cast<size_t>(y) * xrb, bits, w, table, icon.xor_image.row(y));
  }
}

HICON make_icon(bool cursor, POINT hot, int w, int h, int bits, const void* and_bits, const void* xor_bits) {
  if (!icon_size_ok(w, h, bits) || !and_bits || !xor_bits) return 0;
  auto icon = std::make_unique<IconObj>();
  icon->cursor = cursor;
  icon->hotspot = hot;
  fill_masks(*icon, w, h, bits, and_bits, xor_bits);
  return add_object(std::move(icon));
}

}  // namespace

namespace tarn::gdi {

IconObj& IconObj::made() {
  if (pending) {
    // The callback is moved to a local and pending is cleared before it runs, so a nested made()
    // on this icon does not start it again, and later calls return at once.
    auto make = std::move(pending);
    pending = nullptr;
    make(*this);
  }
  return *this;
}

HICON create_icon_on_use(bool cursor, POINT hotspot, int width, int height, int bits, IconBits make) {
  if (!icon_size_ok(width, height, bits) || !make) return 0;
  auto icon = std::make_unique<IconObj>();
  icon->cursor = cursor;
  icon->hotspot = hotspot;
  // The size is known at once; the masks keep it when made.
  icon->and_mask.width = icon->xor_image.width = width;
  icon->and_mask.height = icon->xor_image.height = height;
  icon->pending = [width, height, bits, make = std::move(make)](IconObj& into) {
    // The callback receives buffers already sized for the padded rows that fill_masks will read,
    // and must not shrink them. A 32 x 32 icon at 4 bits gets 4 * 32 = 128 mask bytes and 16 * 32
    // = 512 image bytes.
    std::vector<uint8_t> a(static_cast<size_t>(row_bytes(width, 1, 2)) * height, 0);
    std::vector<uint8_t> x(static_cast<size_t>(row_bytes(width, bits, 2)) * height, 0);
    make(a, x);
    fill_masks(into, width, height, bits, a.data(), x.data());
  };
  return add_object(std::move(icon));
}

bool get_icon_image(HICON h, IconImage& out) {
  IconObj* icon = get_icon(h);
  if (!icon) return false;
  icon->made();
  out.width = icon->and_mask.width;
  out.height = icon->and_mask.height;
  out.hotspot = icon->hotspot;
  out.cursor = icon->cursor;
  // These point into the icon itself, so they are valid only until it is destroyed.
  out.and_mask = &icon->and_mask;
  out.xor_image = &icon->xor_image;
  return true;
}

bool pointer_image(HCURSOR h, display::PointerImage& out) {
  IconObj* icon = get_icon(h);
  if (!icon) return false;
  icon->made();
  int w = icon->and_mask.width, hh = icon->and_mask.height;
  out.width = w;
  out.height = hh;
  out.hot_x = icon->hotspot.x;
  out.hot_y = icon->hotspot.y;
  // Zero is fully transparent and stays where the mask is set and the image is 0. A clear mask
  // gives the image colour with full alpha: 0xFF0000 becomes 0xFFFF0000. Mask and image both set
  // would invert the screen, which ARGB cannot express, so opaque black takes its place.
  out.argb.assign(static_cast<size_t>(w) * hh, 0);
  for (int y = 0; y < hh; ++y)
    for (int x = 0; x < w; ++x) {
      bool keep = icon->and_mask.at(x, y) != 0;
      uint32_t img = icon->xor_image.at(x, y) & 0xFFFFFF;
      uint32_t& o = out.argb[static_cast<size_t>(y) * w + x];
      if (!keep) o = 0xFF000000u | img;
      else if (img) o = 0xFF000000u;
    }
  return true;
}

}  // namespace tarn::gdi

HICON WINAPI CreateIcon(HINSTANCE, int w, int h, BYTE planes, BYTE bits, const void* and_bits, const void* xor_bits) {
  // The depth is the product, so 1 plane of 8 bits gives 8; a product other than 1, 4, 8, 24 or 32
  // is refused.
  return make_icon(false, POINT{0, 0}, w, h, planes * bits, and_bits, xor_bits);
}

HCURSOR WINAPI CreateCursor(HINSTANCE, int xhot, int yhot, int w, int h, const void* and_bits, const void* xor_bits) {
  return make_icon(true, POINT{xhot, yhot}, w, h, 1, and_bits, xor_bits);
}

BOOL WINAPI DestroyIcon(HICON h) {
  IconObj* icon = get_icon(h);
  // Cursors live in the same table, but only DestroyCursor removes them.
  if (!icon || icon->cursor) return FALSE;
  object_table().remove(h);
  return TRUE;
}

BOOL WINAPI DestroyCursor(HCURSOR h) {
  IconObj* icon = get_icon(h);
  if (!icon || !icon->cursor) return FALSE;
  object_table().remove(h);
  return TRUE;
}

// The screen under the icon is ANDed with the mask, then XORed with the
// image: mask 1 and image 0 leaves it, mask 1 and image 1 inverts it.
BOOL WINAPI DrawIcon(HDC hdc, int x, int y, HICON h) {
  IconObj* icon = get_icon(h);
  Canvas c;
  if (!icon || !c.begin(hdc)) return FALSE;
  icon->made();
  POINT p = lp_to_target(*c.dc, x, y);
  int w = icon->and_mask.width, hh = icon->and_mask.height;
  // Cutting the clip to the icon's rectangle keeps the mask offsets below inside 0 to w - 1 and 0
  // to hh - 1. With p.x at -5 and a clip starting at 0, drawing begins at mask column 5.
  Region area = c.clip & Region::from_rect(p.x, p.y, p.x + w, p.y + hh);
  for (const Band& b : area.bands())
    for (int yy = b.top; yy < b.bottom; ++yy) {
      uint32_t* row = c.t.row(yy);
      const uint32_t* am = icon->and_mask.row(yy - p.y);
      const uint32_t* xm = icon->xor_image.row(yy - p.y);
      for (const Span& s : b.spans)
        for (int xx = s.x0; xx < s.x1; ++xx) {
          uint32_t v = (row[xx] & am[xx - p.x]) ^ xm[xx - p.x];
          row[xx] = c.t.mono ? mono_from_pixel(v) : v;
        }
    }
  c.t.changed(area.box());
  return TRUE;
}
