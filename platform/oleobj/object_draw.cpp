// Drawing objects and their extents. Server objects draw themselves;
// static pictures are bitmaps; packages and objects whose server is not
// here show a framed label.
#include <cstring>

#include "platform/kernel/bytes.h"
#include "platform/oleobj/objects_internal.h"

namespace tarn::oleobj {
namespace {

constexpr LONG kHimetricPerInch = 2540;
constexpr LONG kLabelWidth = 3810, kLabelHeight = 1270;  // 1.5 by 0.5 inches

// Converts to hundredths of a millimetre: 96 pixels at 96 dots per inch give 96 * 2540 / 96 =
// 2540. Without a usable screen resolution, 96 is assumed.
LONG PixelsToHimetric(LONG pixels, bool across) {
  HDC screen = GetDC(0);
  int dpi = screen ? GetDeviceCaps(screen, across ? LOGPIXELSX : LOGPIXELSY) : 96;
  if (screen) ReleaseDC(0, screen);
  return pixels * kHimetricPerInch / (dpi > 0 ? dpi : 96);
}

void Extent(const Object& o, LONG& width, LONG& height) {
  // The label size is set first and stays for packages and for objects without a live server.
  width = kLabelWidth, height = kLabelHeight;
  if (o.server && o.state && o.server->extent) {
    o.server->extent(o.state, &width, &height);
  } else if (o.type == OLE_TYPE_STATIC) {
    // The block was checked when the object was made.
    LONG w = static_cast<LONG>(get32(o.data.data() + 18)), h = static_cast<LONG>(get32(o.data.data() + 22));
    width = PixelsToHimetric(w, true);
    // A top-down bitmap has a negative height; the extent needs its size without the sign.
    height = PixelsToHimetric(h < 0 ? -h : h, false);
  }
}

// The info header follows the 14-byte file header, and the field at offset 10 says where the
// pixels start. These reads depend on BitmapImageOk having passed the data when the object was
// made.
void DrawBitmap(const Object& o, HDC dc, const RECT& r) {
  const BYTE* p = o.data.data();
  const auto* info = reinterpret_cast<const BITMAPINFO*>(p + 14);
  LONG w = static_cast<LONG>(get32(p + 18)), h = static_cast<LONG>(get32(p + 22));
  StretchDIBits(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, 0, 0, w, h < 0 ? -h : h, p + get32(p + 10),
                info, DIB_RGB_COLORS, SRCCOPY);
}

void DrawLabel(const Object& o, HDC dc, const RECT& r) {
  const OleServerHost* host = server_host();
  host->fillRect(dc, &r, RGB(255, 255, 255));
  host->frameRect(dc, &r, RGB(0, 0, 0));
  // A package shows its file's name here, since that was stored as its description.
  std::string text = o.description.empty() ? o.className : o.description;
  host->drawText(dc, &r, text.c_str(), RGB(0, 0, 0));
}

}  // namespace
}  // namespace tarn::oleobj

using namespace tarn::oleobj;

BOOL KOOMQUERYBOUNDS(DWORD object, RECT* rect) {
  Object* o = find(object);
  if (!o || !rect) return FALSE;
  // The rectangle has y growing upwards, so its bottom is negative: the default label gives 0, 0,
  // 3810, -1270.
  LONG w = 0, h = 0;
  Extent(*o, w, h);
  *rect = RECT{0, 0, static_cast<int>(w), static_cast<int>(-h)};
  return TRUE;
}

BOOL KOOMISDRAWING(DWORD object) {
  Object* o = find(object);
  return o && o->type != OLE_TYPE_STATIC;
}

BOOL KOOMDRAWOBJECTSUBST(DWORD object, HDC dc, const RECT* rect, DWORD, DWORD, DWORD, HPALETTE palette) {
  Object* o = find(object);
  if (!o || !dc || !rect) return FALSE;
  // TRUE selects the palette as a background one. It must be selected before RealizePalette, and
  // the old one goes back after drawing.
  HPALETTE old = palette ? SelectPalette(dc, palette, TRUE) : 0;
  if (palette) RealizePalette(dc);
  if (o->server && o->state && o->server->draw) o->server->draw(o->state, dc, rect);
  else if (o->type == OLE_TYPE_STATIC) DrawBitmap(*o, dc, *rect);
  else DrawLabel(*o, dc, *rect);
  if (old) SelectPalette(dc, old, TRUE);
  return TRUE;
}

// Objects here bring no palettes of their own.
HPALETTE KOOMGETPALETTECOPY(DWORD) { return 0; }
