/*
 * Keeps the GDI objects in one handle table and implements their creation, selection, querying and
 * deletion. The first use of object_table() also builds the stock objects, so they are in the
 * table before any object added through add_object. A DC refers to its selected objects by handle
 * only; deletion therefore searches the DCs for the handle first, and SelectObject does the same
 * to keep a bitmap in one DC at a time.
 */
#include "platform/gdi/objects.h"

#include "platform/gdi/dc_internal.h"
#include "platform/gdi/fonts.h"

#include <algorithm>
#include <cstring>

namespace tarn::gdi {

namespace {

// Indexed by the GetStockObject constants; an index without a stock object stays 0. The bitmap has
// no such index and is kept apart.
struct Stock {
  HGDIOBJ objects[SYSTEM_FIXED_FONT + 1] = {};
  HBITMAP bitmap = 0;
};

// Handles start above 0x40 so that a small number passed as a brush (a
// system colour index + 1, as class backgrounds use) never names an object.
HandleTable<Object>& table_storage() {
  static HandleTable<Object> table(0x40, 2);
  return table;
}

HGDIOBJ add_stock(std::unique_ptr<Object> o) {
  o->stock = true;
  // This must use table_storage() and not object_table() or add_object: those call stock(), whose
  // static is still being initialised while make_stock runs, and entering it again is undefined
  // behaviour.
  return table_storage().add(std::move(o));
}

HGDIOBJ stock_pen(int style, COLORREF c) {
  auto p = std::make_unique<PenObj>();
  p->lp = LOGPEN{static_cast<UINT>(style), POINT{0, 0}, c};
  return add_stock(std::move(p));
}

HGDIOBJ stock_brush(int style, COLORREF c) {
  auto b = std::make_unique<BrushObj>();
  b->lb = LOGBRUSH{static_cast<UINT>(style), c, 0};
  return add_stock(std::move(b));
}

HGDIOBJ stock_font(const char* face) {
  auto f = std::make_unique<FontObj>();
  f->lf = stock_logfont(face);
  return add_stock(std::move(f));
}

Stock make_stock() {
  Stock s;
  s.objects[WHITE_BRUSH] = stock_brush(BS_SOLID, RGB(255, 255, 255));
  s.objects[LTGRAY_BRUSH] = stock_brush(BS_SOLID, RGB(192, 192, 192));
  s.objects[GRAY_BRUSH] = stock_brush(BS_SOLID, RGB(128, 128, 128));
  s.objects[DKGRAY_BRUSH] = stock_brush(BS_SOLID, RGB(64, 64, 64));
  s.objects[BLACK_BRUSH] = stock_brush(BS_SOLID, RGB(0, 0, 0));
  s.objects[NULL_BRUSH] = stock_brush(BS_NULL, 0);
  s.objects[WHITE_PEN] = stock_pen(PS_SOLID, RGB(255, 255, 255));
  s.objects[BLACK_PEN] = stock_pen(PS_SOLID, RGB(0, 0, 0));
  s.objects[NULL_PEN] = stock_pen(PS_NULL, 0);
  s.objects[OEM_FIXED_FONT] = stock_font("Terminal");
  s.objects[ANSI_FIXED_FONT] = stock_font("Courier");
  s.objects[ANSI_VAR_FONT] = stock_font("MS Sans Serif");
  s.objects[SYSTEM_FONT] = stock_font("System");
  // A second object for the same face, so the two indices have different handles.
  s.objects[DEVICE_DEFAULT_FONT] = stock_font("System");
  s.objects[SYSTEM_FIXED_FONT] = stock_font("Fixedsys");
  auto pal = std::make_unique<PaletteObj>();
  pal->entries = default_palette_entries();
  s.objects[DEFAULT_PALETTE] = add_stock(std::move(pal));
  auto bm = std::make_unique<BitmapObj>();
  bm->pm = Pixmap(1, 1, true, kMonoBlack);
  s.bitmap = add_stock(std::move(bm));
  return s;
}

const Stock& stock() {
  static const Stock s = make_stock();
  return s;
}

}  // namespace

HandleTable<Object>& object_table() {
  stock();
  return table_storage();
}

HGDIOBJ add_object(std::unique_ptr<Object> obj) { return object_table().add(std::move(obj)); }

Object* get_object(HGDIOBJ h) { return h ? object_table().get(h) : nullptr; }

HBITMAP default_bitmap() { return stock().bitmap; }

const std::vector<PALETTEENTRY>& default_palette_entries() {
  static const std::vector<PALETTEENTRY> entries = {
      {0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},   {0, 0, 128, 0},
      {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0}, {192, 220, 192, 0}, {166, 202, 240, 0},
      {255, 251, 240, 0}, {160, 160, 164, 0}, {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},
      {255, 255, 0, 0},   {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0},
  };
  return entries;
}

HDC dc_selecting(HGDIOBJ h) {
  HDC found = 0;
  // The scan visits the whole table and keeps the first DC found. Regions are not compared, since
  // SelectObject passes them to SelectClipRgn and stores no handle here, so DeleteObject never
  // refuses a region as selected.
  object_table().for_each([&](uint16_t handle, const Object& o) {
    if (found || o.kind != Kind::DC) return;
    const DCState& st = static_cast<const DCObj&>(o).st;
    if (st.pen == h || st.brush == h || st.font == h || st.bitmap == h || st.palette == h) found = handle;
  });
  return found;
}

}  // namespace tarn::gdi

using namespace tarn::gdi;

HGDIOBJ WINAPI GetStockObject(int index) {
  if (index < 0 || index > SYSTEM_FIXED_FONT) return 0;
  return stock().objects[index];
}

HPEN WINAPI CreatePen(int style, int width, COLORREF color) {
  // An unknown style falls back to solid, and a negative width becomes 0 below; neither makes the
  // call fail.
  if (style < PS_SOLID || style > PS_INSIDEFRAME) style = PS_SOLID;
  auto p = std::make_unique<PenObj>();
  p->lp = LOGPEN{static_cast<UINT>(style), POINT{std::max(width, 0), 0}, color};
  return add_object(std::move(p));
}

HPEN WINAPI CreatePenIndirect(const LOGPEN* lp) {
  if (!lp) return 0;
  return CreatePen(static_cast<int>(lp->lopnStyle), lp->lopnWidth.x, lp->lopnColor);
}

HBRUSH WINAPI CreateSolidBrush(COLORREF color) {
  auto b = std::make_unique<BrushObj>();
  b->lb = LOGBRUSH{BS_SOLID, color, 0};
  return add_object(std::move(b));
}

HBRUSH WINAPI CreateHatchBrush(int style, COLORREF color) {
  if (style < HS_HORIZONTAL || style > HS_DIAGCROSS) return 0;
  auto b = std::make_unique<BrushObj>();
  b->lb = LOGBRUSH{BS_HATCHED, color, style};
  return add_object(std::move(b));
}

HBRUSH WINAPI CreatePatternBrush(HBITMAP hbm) {
  BitmapObj* bm = get_bitmap(hbm);
  if (!bm || bm->pm.width <= 0 || bm->pm.height <= 0) return 0;
  auto b = std::make_unique<BrushObj>();
  // The handle is kept for GetObject to report. Passing that LOGBRUSH to CreateBrushIndirect looks
  // the bitmap up again, so it must still exist then.
  b->lb = LOGBRUSH{BS_PATTERN, 0, hbm};
  // The brush keeps its own copy: the bitmap may be deleted afterwards.
  const Pixmap& pm = bm->pixels();
  // The pattern is always 8 x 8. A smaller bitmap repeats, so width 3 gives columns 0 1 2 0 1 2 0
  // 1; of a larger one only the top left 8 x 8 pixels are used.
  b->pattern = Pixmap(8, 8, pm.mono);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) b->pattern.row(y)[x] = pm.at(x % pm.width, y % pm.height);
  return add_object(std::move(b));
}

HBRUSH WINAPI CreateBrushIndirect(const LOGBRUSH* lb) {
  if (!lb) return 0;
  switch (lb->lbStyle) {
    case BS_SOLID: return CreateSolidBrush(lb->lbColor);
    case BS_HATCHED: return CreateHatchBrush(lb->lbHatch, lb->lbColor);
    case BS_PATTERN: return CreatePatternBrush(static_cast<HBITMAP>(lb->lbHatch));
    case BS_NULL: {
      auto b = std::make_unique<BrushObj>();
      b->lb = LOGBRUSH{BS_NULL, 0, 0};
      return add_object(std::move(b));
    }
    default: return 0;
  }
}

BOOL WINAPI DeleteObject(HGDIOBJ h) {
  Object* o = get_object(h);
  // Icons and cursors go through DestroyIcon and DestroyCursor instead. The stock test comes
  // before the search of the DCs, so deleting a selected stock object still reports success, while
  // any other selected object is refused until it is replaced in its DC.
  if (!o || o->kind == Kind::DC || o->kind == Kind::Icon) return FALSE;
  if (o->stock) return TRUE;  // stock objects stay
  if (dc_selecting(h)) return FALSE;
  object_table().remove(h);
  return TRUE;
}

BOOL WINAPI IsGDIObject(HGDIOBJ h) {
  Object* o = get_object(h);
  return o && o->kind != Kind::Icon;
}

BOOL WINAPI UnrealizeObject(HGDIOBJ h) {
  // Brushes take the DC's brush origin whenever they are drawn, so there is
  // nothing to forget; palettes are never realised into a hardware table.
  Object* o = get_object(h);
  return o && (o->kind == Kind::Brush || o->kind == Kind::Palette);
}

int WINAPI GetObject(HGDIOBJ h, int size, void* out) {
  Object* o = get_object(h);
  if (!o || size < 0) return 0;
  auto copy = [&](const void* src, int n) {
    // Without a buffer the answer is the full size needed; with one, the copy is cut to size and
    // the bytes written are returned.
    if (!out) return n;
    int k = std::min(size, n);
    std::memcpy(out, src, k);
    return k;
  };
  switch (o->kind) {
    case Kind::Pen: return copy(&static_cast<PenObj*>(o)->lp, sizeof(LOGPEN));
    case Kind::Brush: return copy(&static_cast<BrushObj*>(o)->lb, sizeof(LOGBRUSH));
    case Kind::Font: return copy(&static_cast<FontObj*>(o)->lf, sizeof(LOGFONT));
    case Kind::Bitmap: {
      auto* b = static_cast<BitmapObj*>(o);
      BITMAP bm{};
      bm.bmType = 0;
      bm.bmWidth = b->pm.width;
      bm.bmHeight = b->pm.height;
      bm.bmPlanes = static_cast<BYTE>(b->planes);
      bm.bmBitsPixel = static_cast<BYTE>(b->bits_pixel);
      // Rows are rounded up to whole 16-bit words: 17 pixels at 1 bit give (17 + 15) / 16 = 2
      // words, or 4 bytes.
      bm.bmWidthBytes = ((b->pm.width * b->bits_pixel + 15) / 16) * 2;
      return copy(&bm, sizeof(BITMAP));
    }
    case Kind::Palette: {
      // For a palette the data is just its entry count; the default palette gives 20.
      WORD n = static_cast<WORD>(static_cast<PaletteObj*>(o)->entries.size());
      return copy(&n, sizeof(WORD));
    }
    default: return 0;
  }
}

HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ h) {
  DCObj* dc = get_dc(hdc);
  Object* o = get_object(h);
  if (!dc || !o) return 0;
  HGDIOBJ old = 0;
  switch (o->kind) {
    case Kind::Pen: old = dc->st.pen; dc->st.pen = h; return old;
    case Kind::Brush: old = dc->st.brush; dc->st.brush = h; return old;
    case Kind::Font: old = dc->st.font; dc->st.font = h; return old;
    // The one case that returns the result of SelectClipRgn and not the previous handle, so it
    // cannot be selected back.
    case Kind::Region: return static_cast<HGDIOBJ>(SelectClipRgn(hdc, h));
    case Kind::Bitmap: {
      if (dc->type != DCType::Memory) return 0;
      // This must precede the search below, which would find this very DC and refuse a bitmap that
      // is already selected here.
      if (h == dc->st.bitmap) return h;
      auto* bm = static_cast<BitmapObj*>(o);
      // A bitmap lives in one DC at a time (the stock 1 x 1 one excepted).
      if (!bm->stock && dc_selecting(h)) return 0;
      old = dc->st.bitmap;
      dc->st.bitmap = h;
      return old;
    }
    default: return 0;
  }
}
