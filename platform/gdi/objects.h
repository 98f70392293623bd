// GDI objects as this library keeps them, behind 16-bit handles out of one
// table, so that every handle names its kind.
#pragma once

#include "platform/gdi/device_driver.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/pixmap.h"
#include "platform/gdi/region.h"
#include "platform/kernel/handle_table.h"

#include <functional>
#include <memory>
#include <vector>

namespace tarn::gdi {

enum class Kind : uint8_t { Pen, Brush, DC, Palette, Font, Bitmap, Region, Icon };

struct Object {
  explicit Object(Kind k) : kind(k) {}
  virtual ~Object() = default;
  Kind kind;
  bool stock = false;
};

struct PenObj : Object {
  PenObj() : Object(Kind::Pen) {}
  LOGPEN lp{};
};

struct BrushObj : Object {
  BrushObj() : Object(Kind::Brush) {}
  LOGBRUSH lb{};
  Pixmap pattern;  // 8 x 8 for BS_PATTERN, copied from the bitmap
};

struct FontObj : Object {
  FontObj() : Object(Kind::Font) {}
  LOGFONT lf{};
};

struct BitmapObj : Object {
  BitmapObj() : Object(Kind::Bitmap) {}
  // Its size and format; the pixels through pixels(), which makes them
  // when they are still to come (pm.px then empty).
  Pixmap pm;
  int planes = 1, bits_pixel = 1;  // as created; pixels are kept 32-bit
  SIZE dimension{0, 0};
  std::function<void(BitmapObj&)> pending;  // fills pm.px once allocated
  Pixmap& pixels();
};

struct RegionObj : Object {
  RegionObj() : Object(Kind::Region) {}
  Region rgn;
};

struct PaletteObj : Object {
  PaletteObj() : Object(Kind::Palette) {}
  std::vector<PALETTEENTRY> entries;
};

struct IconObj : Object {
  IconObj() : Object(Kind::Icon) {}
  bool cursor = false;
  POINT hotspot{0, 0};
  Pixmap and_mask;   // monochrome
  Pixmap xor_image;  // colour for icons of more than one bit
  std::function<void(IconObj&)> pending;  // makes both masks on first use
  IconObj& made();
};

enum class DCType : uint8_t { Screen, Memory, Info, Device };

// Everything SaveDC keeps.
struct DCState {
  HPEN pen = 0;
  HBRUSH brush = 0;
  HFONT font = 0;
  HBITMAP bitmap = 0;
  HPALETTE palette = 0;
  COLORREF text = RGB(0, 0, 0);
  COLORREF bk = RGB(255, 255, 255);
  int bk_mode = OPAQUE;
  int rop2 = R2_COPYPEN;
  int poly_fill = ALTERNATE;
  int stretch_mode = BLACKONWHITE;
  UINT align = TA_LEFT | TA_TOP | TA_NOUPDATECP;
  int char_extra = 0;
  POINT pos{0, 0};
  POINT brush_org{0, 0};
  int map_mode = MM_TEXT;
  POINT win_org{0, 0}, view_org{0, 0};
  SIZE win_ext{1, 1}, view_ext{1, 1};
  bool has_clip = false;
  Region clip;  // device coordinates of the DC
};

struct DCObj : Object {
  DCObj() : Object(Kind::DC) {}
  DCType type = DCType::Memory;
  std::unique_ptr<DeviceDriver> driver;  // DCType::Device and printer ICs
  bool display_device = true;            // caps are the display's
  DCState st;
  std::vector<DCState> saved;
  POINT origin{0, 0};   // screen DCs: where device (0, 0) is on the screen
  bool has_vis = false;
  Region vis;           // screen DCs: the visible region, screen coordinates
};

// ---- the table ----------------------------------------------------------

HandleTable<Object>& object_table();
HGDIOBJ add_object(std::unique_ptr<Object> obj);
Object* get_object(HGDIOBJ h);

template <class T>
T* get_as(HGDIOBJ h, Kind k) {
  Object* o = get_object(h);
  return o && o->kind == k ? static_cast<T*>(o) : nullptr;
}
inline DCObj* get_dc(HDC h) { return get_as<DCObj>(h, Kind::DC); }
inline PenObj* get_pen(HPEN h) { return get_as<PenObj>(h, Kind::Pen); }
inline BrushObj* get_brush(HBRUSH h) { return get_as<BrushObj>(h, Kind::Brush); }
inline FontObj* get_font(HFONT h) { return get_as<FontObj>(h, Kind::Font); }
inline BitmapObj* get_bitmap(HBITMAP h) { return get_as<BitmapObj>(h, Kind::Bitmap); }
inline RegionObj* get_region(HRGN h) { return get_as<RegionObj>(h, Kind::Region); }
inline PaletteObj* get_palette(HPALETTE h) { return get_as<PaletteObj>(h, Kind::Palette); }
inline IconObj* get_icon(HICON h) { return get_as<IconObj>(h, Kind::Icon); }

// The 1 x 1 monochrome bitmap that a new memory DC holds.
HBITMAP default_bitmap();
// CreateCompatibleBitmap (hdc 0: a monochrome CreateBitmap) whose pixels
// are left to the caller's `pending` when `pixels` is false.
HBITMAP bitmap_for(HDC hdc, int width, int height, bool pixels);
// The default palette's 20 entries (the Windows static colours).
const std::vector<PALETTEENTRY>& default_palette_entries();

// The DC that has `h` selected now (0 for none).
HDC dc_selecting(HGDIOBJ h);

}  // namespace tarn::gdi
