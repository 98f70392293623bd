/*
 * Creates device contexts, keeps their drawing state, and turns logical coordinates and colours
 * into those of the surface drawn on. new_dc starts a DC with stock objects; a drawing call then
 * takes its pixels from dc_target, its limits from dc_clip and its positions from lp_to_target.
 * The mapping consists of the window and viewport origins and extents in DCState, which the
 * mapping calls change and lp_to_dp and dp_to_lp read. SaveDC and RestoreDC copy that whole state
 * to and from a stack in the DC. What lies outside it, such as the screen origin and visible
 * region, is not saved.
 */
#include "platform/display/display.h"
#include "platform/gdi/dc_internal.h"
#include "platform/gdi/pixel_formats.h"
#include "platform/gdi/screen_dc.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace tarn::gdi {

namespace {

std::string upper(const std::string& s) {
  std::string r = s;
  // The cast to unsigned char matters: toupper is undefined for the negative values a plain char
  // can hold.
  for (char& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return r;
}

std::map<std::string, DeviceDriverFactory>& drivers() {
  // Built on first use, so a driver may be registered from another file's static initialiser
  // whatever the order of initialisation.
  static std::map<std::string, DeviceDriverFactory> d;
  return d;
}

DCState default_state() {
  DCState st;
  st.pen = GetStockObject(BLACK_PEN);
  st.brush = GetStockObject(WHITE_BRUSH);
  st.font = GetStockObject(SYSTEM_FONT);
  st.palette = GetStockObject(DEFAULT_PALETTE);
  return st;
}

// The DC takes ownership of the driver. A null driver marks a DC whose capabilities come from the
// display, which covers screen, memory and display information DCs.
HDC new_dc(DCType type, std::unique_ptr<DeviceDriver> driver) {
  auto dc = std::make_unique<DCObj>();
  dc->type = type;
  dc->display_device = !driver;
  dc->driver = std::move(driver);
  dc->st = default_state();
  // A memory DC draws on its selected bitmap, so it needs one from the start.
  if (type == DCType::Memory) dc->st.bitmap = default_bitmap();
  return add_object(std::move(dc));
}

bool is_display_name(LPCSTR s) { return s && upper(s) == "DISPLAY"; }

// The display is recognised by driver name, or by device name when the driver is null; other names
// need a registered factory. The answer is 0 for an unknown driver or when the factory declines.
HDC create_device_dc(LPCSTR driver, LPCSTR device, LPCSTR output, const void* init, bool info) {
  if (is_display_name(driver) || (!driver && is_display_name(device)))
    return info ? new_dc(DCType::Info, nullptr) : create_screen_dc();
  if (!driver) return 0;
  auto it = drivers().find(upper(driver));
  if (it == drivers().end()) return 0;
  auto drv = it->second(device ? device : "", output ? output : "", init, info);
  if (!drv) return 0;
  // An information DC keeps its driver, so it can answer capability queries, but its type gives it
  // no surface to draw on.
  return new_dc(info ? DCType::Info : DCType::Device, std::move(drv));
}

// The window extents of the fixed metric modes per logical inch.
int units_per_inch(int mode) {
  switch (mode) {
    case MM_LOMETRIC: return 254;
    case MM_HIMETRIC: return 2540;
    case MM_LOENGLISH: return 100;
    case MM_HIENGLISH: return 1000;
    case MM_TWIPS: return 1440;
    // Zero tells apply_map_mode that the mode has no fixed scale.
    default: return 0;
  }
}

int dc_caps(const DCObj& dc, int index) {
  return dc.driver ? dc.driver->device_caps(index) : display_caps(index);
}

// Sets the extents a mode dictates. MM_ISOTROPIC and MM_ANISOTROPIC match neither branch, so they
// start from the extents of the mode before.
void apply_map_mode(DCObj& dc) {
  DCState& st = dc.st;
  int upi = units_per_inch(st.map_mode);
  if (st.map_mode == MM_TEXT) {
    st.win_ext = SIZE{1, 1};
    st.view_ext = SIZE{1, 1};
  } else if (upi) {
    st.win_ext = SIZE{upi, upi};
    // The negative height makes y grow upwards. In MM_LOENGLISH at 96 dots per inch the extents
    // are 100 and -96, so logical y 100 lands 96 pixels above the origin.
    st.view_ext = SIZE{dc_caps(dc, LOGPIXELSX), -dc_caps(dc, LOGPIXELSY)};
  }
}

// MM_ISOTROPIC keeps one unit the same size on both axes: the viewport
// extent on the axis with the larger scale shrinks.
void fix_isotropic(DCState& st) {
  // A zero window extent would be a divisor below.
  if (st.map_mode != MM_ISOTROPIC || !st.win_ext.cx || !st.win_ext.cy) return;
  double sx = std::abs(static_cast<double>(st.view_ext.cx) / st.win_ext.cx);
  double sy = std::abs(static_cast<double>(st.view_ext.cy) / st.win_ext.cy);
  // With a window of 100 x 100 and a viewport of 200 x 50 the scales are 2 and 0.5, so the
  // viewport becomes 50 x 50. The sign is kept, so a mirrored axis stays mirrored.
  if (sx > sy) {
    int v = static_cast<int>(std::abs(static_cast<double>(st.win_ext.cx)) * sy + 0.5);
    st.view_ext.cx = st.view_ext.cx < 0 ? -v : v;
  } else if (sy > sx) {
    int v = static_cast<int>(std::abs(static_cast<double>(st.win_ext.cy)) * sx + 0.5);
    st.view_ext.cy = st.view_ext.cy < 0 ? -v : v;
  }
}

// Computes a * b / c with a 64-bit product, so the multiplication cannot overflow. A zero divisor
// answers `a` unchanged.
int mul_div(int a, int b, int c) {
  if (c == 0) return a;
  long long n = static_cast<long long>(a) * b, d = c;
  // The rounding below needs a positive divisor, so the sign moves to the numerator. 5 * 1 / 2
  // gives 3 and -5 * 1 / 2 gives -3.
  if (d < 0) {
    n = -n;
    d = -d;
  }
  // Rounded to the nearest, halves away from zero.
  return static_cast<int>(n >= 0 ? (n + d / 2) / d : -((-n + d / 2) / d));
}

// Keeps the low 16 bits of each number, x in the low word; -1 becomes 0xFFFF, which unpack turns
// back into -1.
DWORD pack(int x, int y) { return static_cast<DWORD>(MAKELONG(static_cast<WORD>(x), static_cast<WORD>(y))); }

// Handles of a saved state that were deleted meanwhile fall back to stock.
void revalidate(DCObj& dc) {
  DCState& st = dc.st;
  if (!get_pen(st.pen)) st.pen = GetStockObject(BLACK_PEN);
  if (!get_brush(st.brush)) st.brush = GetStockObject(WHITE_BRUSH);
  if (!get_font(st.font)) st.font = GetStockObject(SYSTEM_FONT);
  if (!get_palette(st.palette)) st.palette = GetStockObject(DEFAULT_PALETTE);
  // The other DC types do not draw on a selected bitmap, so theirs needs no fallback.
  if (dc.type == DCType::Memory) {
    if (!get_bitmap(st.bitmap)) st.bitmap = default_bitmap();
  }
}

}  // namespace

void register_device_driver(const std::string& driver, DeviceDriverFactory factory) {
  // Stored in upper case, as create_device_dc looks it up. A second registration under the same
  // name replaces the first.
  drivers()[upper(driver)] = std::move(factory);
}

// DCs already created keep working, since each owns its driver and not the factory.
void unregister_device_driver(const std::string& driver) { drivers().erase(upper(driver)); }

HDC create_screen_dc() { return new_dc(DCType::Screen, nullptr); }

BOOL set_dc_origin(HDC hdc, POINT origin) {
  DCObj* dc = get_dc(hdc);
  if (!dc || dc->type != DCType::Screen) return FALSE;
  dc->origin = origin;
  return TRUE;
}

BOOL set_dc_visible_region(HDC hdc, const Region& visible) {
  DCObj* dc = get_dc(hdc);
  if (!dc || dc->type != DCType::Screen) return FALSE;
  // Held in target coordinates: dc_clip intersects it without adding the DC's origin, unlike the
  // program's own clip region.
  dc->vis = visible;
  dc->has_vis = true;
  return TRUE;
}

BOOL reset_dc(HDC hdc) {
  DCObj* dc = get_dc(hdc);
  if (!dc) return FALSE;
  // Kept across the reset, because default_state selects no bitmap and a memory DC would lose its
  // surface. Origin and visible region also stay as they are.
  HBITMAP bm = dc->st.bitmap;
  dc->st = default_state();
  dc->st.bitmap = bm;
  dc->saved.clear();
  return TRUE;
}

// Looked up anew on each call and not to be kept: selecting another bitmap changes the answer. An
// invalid Target means that the DC has nothing to draw on.
Target dc_target(DCObj& dc) {
  switch (dc.type) {
    case DCType::Screen: {
      display::Screen& s = display::screen();
      Target t;
      t.px = s.framebuffer().data();
      t.width = s.width();
      t.height = s.height();
      t.stride = s.width();
      t.screen = &s;
      return t;
    }
    case DCType::Memory: {
      BitmapObj* bm = get_bitmap(dc.st.bitmap);
      // pixels() completes a bitmap that is drawn on first use, so this lookup may itself run
      // drawing code.
      return bm ? target_of(bm->pixels()) : Target{};
    }
    case DCType::Device: {
      Pixmap* page = dc.driver ? dc.driver->surface() : nullptr;
      return page ? target_of(*page) : Target{};
    }
    case DCType::Info: return Target{};
  }
  return Target{};
}

Region dc_clip(DCObj& dc, const Target& t) {
  Region r = Region::from_rect(0, 0, t.width, t.height);
  if (dc.type == DCType::Screen && dc.has_vis) r = r & dc.vis;
  if (dc.st.has_clip) {
    // A copy is shifted; the stored region stays relative to the DC's origin and follows it when
    // set_dc_origin moves it.
    Region c = dc.st.clip;
    c.offset(dc.origin.x, dc.origin.y);
    r = r & c;
  }
  return r;
}

// Subtracts the window origin, scales, then adds the viewport origin. With window origin 10,
// extents 100 to 96 and viewport origin 5, x = 60 gives 50 * 96 / 100 = 48, then 53.
POINT lp_to_dp(const DCState& st, int x, int y) {
  return POINT{mul_div(x - st.win_org.x, st.view_ext.cx, st.win_ext.cx) + st.view_org.x,
               mul_div(y - st.win_org.y, st.view_ext.cy, st.win_ext.cy) + st.view_org.y};
}

// The inverse of lp_to_dp apart from rounding: with a window extent of 100 and a viewport extent
// of 50, logical 1 maps to device 1, which maps back to 2.
POINT dp_to_lp(const DCState& st, int x, int y) {
  return POINT{mul_div(x - st.view_org.x, st.win_ext.cx, st.view_ext.cx) + st.win_org.x,
               mul_div(y - st.view_org.y, st.win_ext.cy, st.view_ext.cy) + st.win_org.y};
}

POINT lp_to_target(const DCObj& dc, int x, int y) {
  POINT p = lp_to_dp(dc.st, x, y);
  // Device coordinates count from the DC's own origin, target coordinates from the corner of the
  // surface; pixels may be addressed with the latter alone.
  return POINT{p.x + dc.origin.x, p.y + dc.origin.y};
}

RECT lp_rect_to_target(const DCObj& dc, int left, int top, int right, int bottom) {
  POINT a = lp_to_target(dc, left, top), b = lp_to_target(dc, right, bottom);
  // Sorted, because a mirrored axis swaps the corners: in MM_LOENGLISH, top 0 and bottom 100 map
  // to 0 and -96.
  return RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// Lengths ignore the origins and lose their sign, so a mirrored axis still gives a positive size.
// A small length can round to 0.
int scale_x(const DCState& st, int len) { return std::abs(mul_div(len, st.view_ext.cx, st.win_ext.cx)); }
int scale_y(const DCState& st, int len) { return std::abs(mul_div(len, st.view_ext.cy, st.win_ext.cy)); }
int unscale_x(const DCState& st, int len) { return std::abs(mul_div(len, st.win_ext.cx, st.view_ext.cx)); }
int unscale_y(const DCState& st, int len) { return std::abs(mul_div(len, st.win_ext.cy, st.view_ext.cy)); }

uint32_t dc_pixel(const DCObj& dc, const Target& t, COLORREF c) {
  if ((c >> 24) == 1) {  // PALETTEINDEX
    const PaletteObj* pal = get_palette(dc.st.palette);
    const auto& entries = pal ? pal->entries : default_palette_entries();
    WORD i = LOWORD(c);
    // An index past the end takes the first entry.
    const PALETTEENTRY& e = i < entries.size() ? entries[i] : entries[0];
    if (e.peFlags & PC_EXPLICIT) {
      // The entry names a slot of the system palette.
      const auto& sys = system256_colors();
      // Red is the low byte and green the high byte of the slot number. Red 5 and green 1 name
      // slot 261, which wraps to 5 in a table of 256.
      uint32_t p = sys[(e.peRed | (e.peGreen << 8)) % sys.size()];
      return t.mono ? mono_from_pixel(p) : p;
    }
    c = RGB(e.peRed, e.peGreen, e.peBlue);
  }
  // The high byte is dropped here, so a colour with another marker there is taken by its red,
  // green and blue values.
  uint32_t p = display::pixel_from_colorref(c & 0x00FFFFFF);
  return t.mono ? mono_from_pixel(p) : p;
}

uint8_t dc_rop(const DCObj& dc) { return rop3_from_rop2(dc.st.rop2); }

namespace {
// Rows of the 8 x 8 hatches, bit 7 the leftmost pixel.
constexpr uint8_t kHatch[6][8] = {
    {0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00},  // HS_HORIZONTAL
    {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08},  // HS_VERTICAL
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // HS_FDIAGONAL
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // HS_BDIAGONAL
    {0x08, 0x08, 0x08, 0xFF, 0x08, 0x08, 0x08, 0x08},  // HS_CROSS
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // HS_DIAGCROSS
};
}  // namespace

// Resolves a brush into 8 x 8 cells, or one colour, in the target's pixel format. The colours are
// those of the DC at this moment, so a Pattern should not outlive a change of text or background
// colour. `none` reports a null, unknown or unsupported brush, and the caller decides what that
// means.
Pattern brush_pattern(const DCObj& dc, const Target& t, HBRUSH h) {
  Pattern p;
  const BrushObj* b = get_brush(h);
  if (!b || b->lb.lbStyle == BS_NULL) {
    p.none = true;
    return p;
  }
  p.org_x = dc.st.brush_org.x;
  p.org_y = dc.st.brush_org.y;
  switch (b->lb.lbStyle) {
    case BS_SOLID:
      p.color = dc_pixel(dc, t, b->lb.lbColor);
      return p;
    case BS_HATCHED: {
      p.solid = false;
      uint32_t fg = dc_pixel(dc, t, b->lb.lbColor), bg = dc_pixel(dc, t, dc.st.bk);
      // In transparent mode the gaps between hatch lines must leave the target alone; `mask` marks
      // the cells that draw.
      p.masked = dc.st.bk_mode == TRANSPARENT;
      // Keeps the index within the six rows of kHatch.
      int hs = std::clamp(b->lb.lbHatch, 0, 5);
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
          // Row 3 of HS_FDIAGONAL is 0x10, which equals 0x80 >> 3, so the pixel at x = 3 is on.
          bool on = kHatch[hs][y] & (0x80 >> x);
          p.cells[y * 8 + x] = on ? fg : bg;
          p.mask[y * 8 + x] = on ? 1 : 0;
        }
      return p;
    }
    case BS_PATTERN: {
      p.solid = false;
      // A monochrome pattern takes the DC's colours: 0 the text colour, 1 the
      // background colour.
      uint32_t fg = dc_pixel(dc, t, dc.st.text), bg = dc_pixel(dc, t, dc.st.bk);
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
          uint32_t v = b->pattern.at(x, y);
          if (b->pattern.mono) v = v ? bg : fg;
          else if (t.mono) v = mono_from_pixel(v);
          p.cells[y * 8 + x] = v;
        }
      return p;
    }
    default:
      p.none = true;
      return p;
  }
}

int display_caps(int index) {
  const display::Screen& s = display::screen();
  switch (index) {
    case DRIVERVERSION: return 0x030A;
    case TECHNOLOGY: return DT_RASDISPLAY;
    // Millimetres at 96 dots per inch, that is pixels * 25.4 / 96, with half the divisor added to
    // round. A width of 1024 gives 260576 / 960 = 271.
    case HORZSIZE: return (s.width() * 254 + 480) / 960;
    case VERTSIZE: return (s.height() * 254 + 480) / 960;
    case HORZRES: return s.width();
    case VERTRES: return s.height();
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case NUMBRUSHES: return -1;
    case NUMPENS: return -1;
    case NUMMARKERS: return 0;
    case NUMFONTS: return 0;
    case NUMCOLORS: return -1;  // more colours than a table holds
    case PDEVICESIZE: return 0;
    case CURVECAPS: return 0xFF;
    case LINECAPS: return 0xFE;
    case POLYGONALCAPS: return 0xFF;
    case TEXTCAPS: return TC_CP_STROKE | TC_UA_ABLE | TC_SO_ABLE | TC_RA_ABLE;
    case CLIPCAPS: return CP_RECTANGLE;
    case RASTERCAPS:
      // RC_PALETTE is absent, in keeping with SIZEPALETTE 0: programs are not told of a palette
      // device.
      return RC_BITBLT | RC_BITMAP64 | RC_GDI20_OUTPUT | RC_DI_BITMAP | RC_DIBTODEV | RC_BIGFONT | RC_STRETCHBLT |
             RC_FLOODFILL | RC_STRETCHDIB;
    case ASPECTX: return 36;
    case ASPECTY: return 36;
    // The diagonal of the two aspects above: the square root of 36 * 36 + 36 * 36 is about 50.9.
    case ASPECTXY: return 51;
    case LOGPIXELSX: return 96;
    case LOGPIXELSY: return 96;
    case SIZEPALETTE: return 0;
    case NUMRESERVED: return 20;
    case COLORRES: return 24;
    default: return 0;
  }
}

}  // namespace tarn::gdi

using namespace tarn::gdi;

HDC WINAPI CreateDC(LPCSTR driver, LPCSTR device, LPCSTR output, const void* init) {
  return create_device_dc(driver, device, output, init, false);
}

HDC WINAPI CreateIC(LPCSTR driver, LPCSTR device, LPCSTR output, const void* init) {
  return create_device_dc(driver, device, output, init, true);
}

HDC WINAPI CreateCompatibleDC(HDC hdc) {
  // The handle is checked and otherwise unused: the new DC inherits none of its state, and null is
  // accepted.
  if (hdc && !get_dc(hdc)) return 0;
  return new_dc(DCType::Memory, nullptr);
}

BOOL WINAPI DeleteDC(HDC hdc) {
  // Confines the removal to DCs; handles of other objects are refused.
  if (!get_dc(hdc)) return FALSE;
  object_table().remove(hdc);
  return TRUE;
}

int WINAPI SaveDC(HDC hdc) {
  DCObj* dc = get_dc(hdc);
  if (!dc) return 0;
  dc->saved.push_back(dc->st);
  // Levels count from 1, so 0 is free to mean failure, and the number can be passed to RestoreDC
  // as it is.
  return static_cast<int>(dc->saved.size());
}

BOOL WINAPI RestoreDC(HDC hdc, int saved) {
  DCObj* dc = get_dc(hdc);
  if (!dc) return FALSE;
  int n = static_cast<int>(dc->saved.size());
  // With three states saved, -1 becomes 3 and -3 becomes 1; -4 becomes 0 and is refused by the
  // next check.
  if (saved < 0) saved = n + 1 + saved;  // -1: the last one saved
  if (saved < 1 || saved > n) return FALSE;
  HBITMAP current_bitmap = dc->st.bitmap;
  dc->st = dc->saved[saved - 1];
  // Drops the restored level and those saved after it, so a level can be restored once. The copy
  // above must come first.
  dc->saved.resize(saved - 1);
  // The bitmap may be in another DC by now.
  if (dc->type == DCType::Memory && dc->st.bitmap != current_bitmap) {
    HDC other = dc_selecting(dc->st.bitmap);
    if (other && other != hdc && !get_bitmap(dc->st.bitmap)->stock) dc->st.bitmap = current_bitmap;
  }
  // Comes last, since the restored state may name objects deleted after SaveDC.
  revalidate(*dc);
  return TRUE;
}

int WINAPI GetDeviceCaps(HDC hdc, int index) {
  DCObj* dc = get_dc(hdc);
  if (!dc) return 0;
  if (dc->type == DCType::Memory) {
    // A memory DC answers for its bitmap's format.
    BitmapObj* bm = get_bitmap(dc->st.bitmap);
    if (bm && bm->pm.mono && (index == BITSPIXEL || index == PLANES)) return 1;
    if (bm && bm->pm.mono && index == NUMCOLORS) return 2;
  }
  // A memory DC with a colour bitmap answers like the display, as it has no driver.
  return dc_caps(*dc, index);
}

int WINAPI Escape(HDC hdc, int escape, int in_size, LPCSTR in_data, void* out_data) {
  DCObj* dc = get_dc(hdc);
  if (!dc) return SP_ERROR;
  if (dc->driver) return dc->driver->escape(hdc, escape, in_size, in_data, out_data);
  // Zero says that the escape is not supported, as distinct from SP_ERROR for a bad handle.
  return 0;
}

DWORD WINAPI GetDCOrg(HDC hdc) {
  DCObj* dc = get_dc(hdc);
  return dc ? pack(dc->origin.x, dc->origin.y) : 0;
}

// Defines a setter and getter pair for one DCState field. `checked` is an expression over the
// setter's parameter `v`; when it is false the field stays as it was and the answer is 0. That 0
// is ambiguous where 0 is also a proper value, as with black text.
#define DC_ATTR(name, field, type, checked)        \
  type WINAPI Set##name(HDC hdc, type v) {           \
    DCObj* dc = get_dc(hdc);                         \
    if (!dc || !(checked)) return 0;                 \
    type old = static_cast<type>(dc->st.field);      \
    dc->st.field = v;                                \
    return old;                                      \
  }                                                  \
  type WINAPI Get##name(HDC hdc) {                   \
    DCObj* dc = get_dc(hdc);                         \
    return dc ? static_cast<type>(dc->st.field) : 0; \
  }

// Colours are stored as given, palette indices included; dc_pixel resolves them when drawing, with
// the palette selected by then.
DC_ATTR(TextColor, text, COLORREF, true)
DC_ATTR(BkColor, bk, COLORREF, true)
DC_ATTR(BkMode, bk_mode, int, v == TRANSPARENT || v == OPAQUE)
DC_ATTR(ROP2, rop2, int, v >= R2_BLACK && v <= R2_WHITE)
DC_ATTR(PolyFillMode, poly_fill, int, v == ALTERNATE || v == WINDING)
DC_ATTR(StretchBltMode, stretch_mode, int, v >= BLACKONWHITE && v <= COLORONCOLOR)
DC_ATTR(TextAlign, align, UINT, true)
DC_ATTR(TextCharacterExtra, char_extra, int, true)
#undef DC_ATTR

DWORD WINAPI SetBrushOrg(HDC hdc, int x, int y) {
  DCObj* dc = get_dc(hdc);
  if (!dc) return 0;
  DWORD old = pack(dc->st.brush_org.x, dc->st.brush_org.y);
  // Shifts where hatches and patterns start, through brush_pattern; solid brushes look the same.
  dc->st.brush_org = POINT{x, y};
  return old;
}

DWORD WINAPI GetBrushOrg(HDC hdc) {
  DCObj* dc = get_dc(hdc);
  return dc ? pack(dc->st.brush_org.x, dc->st.brush_org.y) : 0;
}

int WINAPI SetMapMode(HDC hdc, int mode) {
  DCObj* dc = get_dc(hdc);
  if (!dc || mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
  int old = dc->st.map_mode;
  dc->st.map_mode = mode;
  // Replaces the extents where the mode fixes them; the origins are left alone in all modes.
  apply_map_mode(*dc);
  return old;
}

int WINAPI GetMapMode(HDC hdc) {
  DCObj* dc = get_dc(hdc);
  return dc ? dc->st.map_mode : 0;
}

namespace {
// Runs `f` on the DC or answers 0 for a bad handle. A packed (0, 0) is also 0, so callers that
// need to tell them apart use the Ex forms.
template <class F>
DWORD with_dc(HDC hdc, F f) {
  DCObj* dc = get_dc(hdc);
  return dc ? f(*dc) : 0;
}
// In the other modes the extents belong to the mode, and attempts to set them are ignored.
bool ext_settable(const DCState& st) { return st.map_mode == MM_ISOTROPIC || st.map_mode == MM_ANISOTROPIC; }
}  // namespace

DWORD WINAPI SetWindowOrg(HDC hdc, int x, int y) {
  return with_dc(hdc, [&](DCObj& dc) {
    DWORD old = pack(dc.st.win_org.x, dc.st.win_org.y);
    dc.st.win_org = POINT{x, y};
    return old;
  });
}
DWORD WINAPI GetWindowOrg(HDC hdc) {
  return with_dc(hdc, [](DCObj& dc) { return pack(dc.st.win_org.x, dc.st.win_org.y); });
}
DWORD WINAPI SetViewportOrg(HDC hdc, int x, int y) {
  return with_dc(hdc, [&](DCObj& dc) {
    DWORD old = pack(dc.st.view_org.x, dc.st.view_org.y);
    dc.st.view_org = POINT{x, y};
    return old;
  });
}
DWORD WINAPI GetViewportOrg(HDC hdc) {
  return with_dc(hdc, [](DCObj& dc) { return pack(dc.st.view_org.x, dc.st.view_org.y); });
}
DWORD WINAPI SetWindowExt(HDC hdc, int x, int y) {
  return with_dc(hdc, [&](DCObj& dc) -> DWORD {
    DWORD old = pack(dc.st.win_ext.cx, dc.st.win_ext.cy);
    if (!ext_settable(dc.st)) return old;
    // Extents serve as divisors in the mapping, so zero is refused and nothing changes.
    if (!x || !y) return 0;
    dc.st.win_ext = SIZE{x, y};
    // The viewport follows the new window: with a viewport of 200 x 200, a window of 100 x 50 cuts
    // it to 200 x 100.
    fix_isotropic(dc.st);
    return old;
  });
}
DWORD WINAPI GetWindowExt(HDC hdc) {
  return with_dc(hdc, [](DCObj& dc) { return pack(dc.st.win_ext.cx, dc.st.win_ext.cy); });
}
DWORD WINAPI SetViewportExt(HDC hdc, int x, int y) {
  return with_dc(hdc, [&](DCObj& dc) -> DWORD {
    DWORD old = pack(dc.st.view_ext.cx, dc.st.view_ext.cy);
    if (!ext_settable(dc.st)) return old;
    if (!x || !y) return 0;
    dc.st.view_ext = SIZE{x, y};
    // The size asked for is not remembered, and the fix can only shrink it, so in MM_ISOTROPIC the
    // window extents should be set first. From 1 x 1 extents, window 200 x 100 then viewport 200 x
    // 100 gives 200 x 100; the reverse order ends with 100 x 50.
    fix_isotropic(dc.st);
    return old;
  });
}
DWORD WINAPI GetViewportExt(HDC hdc) {
  return with_dc(hdc, [](DCObj& dc) { return pack(dc.st.view_ext.cx, dc.st.view_ext.cy); });
}
DWORD WINAPI OffsetWindowOrg(HDC hdc, int dx, int dy) {
  return with_dc(hdc, [&](DCObj& dc) {
    DWORD old = pack(dc.st.win_org.x, dc.st.win_org.y);
    dc.st.win_org.x += dx;
    dc.st.win_org.y += dy;
    return old;
  });
}
DWORD WINAPI OffsetViewportOrg(HDC hdc, int dx, int dy) {
  return with_dc(hdc, [&](DCObj& dc) {
    DWORD old = pack(dc.st.view_org.x, dc.st.view_org.y);
    dc.st.view_org.x += dx;
    dc.st.view_org.y += dy;
    return old;
  });
}
DWORD WINAPI ScaleWindowExt(HDC hdc, int xn, int xd, int yn, int yd) {
  DCObj* dc = get_dc(hdc);
  if (!dc || !xd || !yd) return 0;
  // Multiplied before dividing: 100 scaled by 3 / 2 gives 150, where dividing first would give
  // 100. A result that truncates to 0 is refused by SetWindowExt.
  return SetWindowExt(hdc, dc->st.win_ext.cx * xn / xd, dc->st.win_ext.cy * yn / yd);
}
DWORD WINAPI ScaleViewportExt(HDC hdc, int xn, int xd, int yn, int yd) {
  DCObj* dc = get_dc(hdc);
  if (!dc || !xd || !yd) return 0;
  return SetViewportExt(hdc, dc->st.view_ext.cx * xn / xd, dc->st.view_ext.cy * yn / yd);
}

namespace {
// The casts to SHORT restore the sign: 0xFFFF comes back as -1, not 65535.
POINT unpack(DWORD d) { return POINT{static_cast<SHORT>(LOWORD(d)), static_cast<SHORT>(HIWORD(d))}; }
}  // namespace

BOOL WINAPI SetWindowOrgEx(HDC hdc, int x, int y, POINT* old) {
  // Checked here because the 0 that SetWindowOrg gives for a bad handle would read as the origin
  // (0, 0).
  if (!get_dc(hdc)) return FALSE;
  POINT o = unpack(SetWindowOrg(hdc, x, y));
  if (old) *old = o;
  return TRUE;
}
BOOL WINAPI SetViewportOrgEx(HDC hdc, int x, int y, POINT* old) {
  if (!get_dc(hdc)) return FALSE;
  POINT o = unpack(SetViewportOrg(hdc, x, y));
  if (old) *old = o;
  return TRUE;
}
BOOL WINAPI SetWindowExtEx(HDC hdc, int x, int y, SIZE* old) {
  DCObj* dc = get_dc(hdc);
  if (!dc) return FALSE;
  // Taken from the state before the call changes it, as a 0 from SetWindowExt can also mean that
  // the new size was refused.
  SIZE o = dc->st.win_ext;
  SetWindowExt(hdc, x, y);
  if (old) *old = o;
  return TRUE;
}
BOOL WINAPI SetViewportExtEx(HDC hdc, int x, int y, SIZE* old) {
  DCObj* dc = get_dc(hdc);
  if (!dc) return FALSE;
  SIZE o = dc->st.view_ext;
  SetViewportExt(hdc, x, y);
  if (old) *old = o;
  return TRUE;
}

BOOL WINAPI LPtoDP(HDC hdc, POINT* pts, int n) {
  DCObj* dc = get_dc(hdc);
  // A null array is accepted when there are no points to convert.
  if (!dc || (!pts && n > 0)) return FALSE;
  // Converted in place and relative to the DC's own origin; the offset that lp_to_target adds is
  // left out.
  for (int i = 0; i < n; ++i) pts[i] = lp_to_dp(dc->st, pts[i].x, pts[i].y);
  return TRUE;
}

BOOL WINAPI DPtoLP(HDC hdc, POINT* pts, int n) {
  DCObj* dc = get_dc(hdc);
  if (!dc || (!pts && n > 0)) return FALSE;
  for (int i = 0; i < n; ++i) pts[i] = dp_to_lp(dc->st, pts[i].x, pts[i].y);
  return TRUE;
}
