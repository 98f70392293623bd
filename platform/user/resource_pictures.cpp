// Bitmaps, icons and cursors of a module's resources (LoadBitmap, and the
// resource side of LoadIcon and LoadCursor).
#include "platform/gdi/gdi.h"
#include "platform/gdi/late_pictures.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/resource.h"
#include "platform/user/user.h"
#include "platform/user/system_bitmaps.h"
#include "platform/user/user_internal.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// The bytes of one resource, copied out so that the loaded copy can be freed
// at once.
std::vector<uint8_t> resource_bytes(HINSTANCE inst, LPCSTR name, LPCSTR type) {
  std::vector<uint8_t> out;
  HRSRC res = FindResource(inst, name, type);
  if (!res) return out;
  HGLOBAL h = LoadResource(inst, res);
  if (!h) return out;
  const auto* p = static_cast<const uint8_t*>(LockResource(h));
  DWORD size = SizeofResource(inst, res);
  if (p) out.assign(p, p + size);
  UnlockResource(h);
  FreeResource(h);
  return out;
}

int stride(int width, int bits, int align) { return ((width * bits + align * 8 - 1) / (align * 8)) * align; }

// A DIB's header fields, checked against the bytes that hold it.
struct Dib {
  int width = 0, height = 0, bits = 0, colors = 0;
  size_t header = 0, table = 0;  // byte sizes
  bool core = false;
};

bool read_dib(const std::vector<uint8_t>& b, Dib& d, bool icon) {
  if (b.size() < 12) return false;
  uint32_t size = tarn::get32(b.data());
  if (size == 12) {
    d.core = true;
    d.width = tarn::get16(b.data() + 4);
    d.height = tarn::get16(b.data() + 6);
    d.bits = tarn::get16(b.data() + 10);
  } else if (size >= 40 && b.size() >= size) {
    d.width = tarn::gets32(b.data() + 4);
    d.height = tarn::gets32(b.data() + 8);
    d.bits = tarn::get16(b.data() + 14);
    if (tarn::get32(b.data() + 16) != 0) return false;  // compressed
    d.colors = static_cast<int>(tarn::get32(b.data() + 32));
  } else {
    return false;
  }
  d.header = size;
  if (icon) d.height /= 2;  // an icon image holds the colour part and the mask
  if (d.width <= 0 || d.height <= 0 || d.width > 4096 || d.height > 4096) return false;
  if (d.bits != 1 && d.bits != 4 && d.bits != 8 && d.bits != 24) return false;
  if (d.bits <= 8 && (d.colors <= 0 || d.colors > (1 << d.bits))) d.colors = 1 << d.bits;
  if (d.bits > 8) d.colors = 0;
  d.table = static_cast<size_t>(d.colors) * (d.core ? 3 : 4);
  size_t need = d.header + d.table + static_cast<size_t>(stride(d.width, d.bits, 4)) * d.height;
  if (icon) need += static_cast<size_t>(stride(d.width, 1, 4)) * d.height;
  return b.size() >= need;
}

// Colour of pixel x of a packed DIB row, as 0xRRGGBB.
uint32_t dib_pixel(const std::vector<uint8_t>& b, const Dib& d, const uint8_t* row, int x) {
  unsigned idx;
  switch (d.bits) {
    case 1: idx = (row[x >> 3] >> (7 - (x & 7))) & 1; break;
    case 4: idx = (x & 1) ? (row[x >> 1] & 0x0F) : (row[x >> 1] >> 4); break;
    case 8: idx = row[x]; break;
    default: return static_cast<uint32_t>(row[3 * x + 2]) << 16 | static_cast<uint32_t>(row[3 * x + 1]) << 8 | row[3 * x];
  }
  if (static_cast<int>(idx) >= d.colors) return 0;
  const uint8_t* e = b.data() + d.header + idx * (d.core ? 3 : 4);
  return static_cast<uint32_t>(e[2]) << 16 | static_cast<uint32_t>(e[1]) << 8 | e[0];
}

// A two-colour DIB whose colours are black and white loads as a monochrome
// bitmap, as such bitmaps always have.
bool is_black_and_white(const std::vector<uint8_t>& b, const Dib& d) {
  if (d.bits != 1) return false;
  const uint8_t* e = b.data() + d.header;
  size_t n = d.core ? 3 : 4;
  return e[0] == 0 && e[1] == 0 && e[2] == 0 && e[n] == 0xFF && e[n + 1] == 0xFF && e[n + 2] == 0xFF;
}

// The image of a group directory that fits the display best: 32 x 32 when
// there is one, then the most colours.
int pick_image(const std::vector<uint8_t>& g, bool cursor) {
  if (g.size() < 6) return 0;
  int count = tarn::get16(g.data() + 4), best = 0, best_score = -1;
  for (int i = 0; i < count; ++i) {
    size_t e = 6 + 14u * i;
    if (e + 14 > g.size()) break;
    int w = cursor ? tarn::get16(g.data() + e) : g[e];
    int bits = tarn::get16(g.data() + e + 6);
    int score = (w == 32 || w == 0 ? 1000 : 0) + bits;
    if (score > best_score) {
      best_score = score;
      best = tarn::get16(g.data() + e + 12);
    }
  }
  return best;
}

// The masks of an icon or cursor image are made when it is first drawn or
// read; the image's bytes wait with it.
HICON icon_from_image(const std::vector<uint8_t>& res, bool cursor) {
  size_t skip = cursor ? 4 : 0;  // a cursor image starts with its hot spot
  if (res.size() < skip) return 0;
  auto b = std::make_shared<const std::vector<uint8_t>>(res.begin() + static_cast<long>(skip), res.end());
  Dib d;
  if (!read_dib(*b, d, true)) return 0;
  POINT hot = cursor ? POINT{tarn::get16(res.data()), tarn::get16(res.data() + 2)} : POINT{0, 0};
  auto make = [b, d, cursor](std::vector<uint8_t>& a, std::vector<uint8_t>& x) {
    int w = d.width, h = d.height;
    int xor_stride = stride(w, d.bits, 4), and_stride = stride(w, 1, 4);
    const uint8_t* xor_bits = b->data() + d.header + d.table;
    const uint8_t* and_bits = xor_bits + static_cast<size_t>(xor_stride) * h;
    // CreateIcon and CreateCursor take top-down rows padded to 16 bits.
    int and_out = stride(w, 1, 2);
    int xor_out = cursor ? and_out : stride(w, 24, 2);
    for (int y = 0; y < h; ++y) {
      const uint8_t* xr = xor_bits + static_cast<size_t>(h - 1 - y) * xor_stride;
      const uint8_t* ar = and_bits + static_cast<size_t>(h - 1 - y) * and_stride;
      std::memcpy(&a[static_cast<size_t>(y) * and_out], ar, static_cast<size_t>(and_out));
      for (int i = 0; i < w; ++i) {
        uint32_t c = dib_pixel(*b, d, xr, i);
        if (cursor) {
          unsigned lum = ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF);
          if (lum >= 3 * 128) x[static_cast<size_t>(y) * xor_out + (i >> 3)] |= static_cast<uint8_t>(0x80 >> (i & 7));
        } else {
          uint8_t* o = &x[static_cast<size_t>(y) * xor_out + 3 * i];
          o[0] = static_cast<uint8_t>(c);
          o[1] = static_cast<uint8_t>(c >> 8);
          o[2] = static_cast<uint8_t>(c >> 16);
        }
      }
    }
  };
  return tarn::gdi::create_icon_on_use(cursor, hot, d.width, d.height, cursor ? 1 : 24, make);
}

}  // namespace

namespace tarn::user {

HICON load_resource_icon(HINSTANCE inst, LPCSTR name, bool cursor) {
  std::vector<uint8_t> group = resource_bytes(inst, name, cursor ? RT_GROUP_CURSOR : RT_GROUP_ICON);
  int id = pick_image(group, cursor);
  if (!id) return 0;
  std::vector<uint8_t> image = resource_bytes(inst, MAKEINTRESOURCE(id), cursor ? RT_CURSOR : RT_ICON);
  return icon_from_image(image, cursor);
}

}  // namespace tarn::user

// The pixels are decoded when the bitmap is first drawn or read.
HBITMAP LoadBitmap(HINSTANCE inst, LPCSTR name) {
  if (!inst) return IS_INTRESOURCE(name) ? tarn::user::load_system_bitmap(static_cast<WORD>(reinterpret_cast<uintptr_t>(name))) : 0;
  auto b = std::make_shared<std::vector<uint8_t>>(resource_bytes(inst, name, RT_BITMAP));
  Dib d;
  if (!read_dib(*b, d, false)) return 0;
  size_t bits = d.header + d.table;
  if (is_black_and_white(*b, d)) return tarn::gdi::create_dib_bitmap_on_use(0, std::move(b), bits);
  HDC screen = GetDC(0);
  HBITMAP hbm = tarn::gdi::create_dib_bitmap_on_use(screen, std::move(b), bits);
  ReleaseDC(0, screen);
  return hbm;
}
