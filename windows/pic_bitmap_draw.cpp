// Drawing a bitmap record: stretched from its packed image into a device
// bitmap that is kept while the drawing parameters stay the same, with a
// transparent colour over a brush and an embossed look for disabled
// pictures.
#include <algorithm>

#include "platform/kernel/bytes.h"
#include "platform/kernel/global_memory.h"
#include "platform/user/user.h"
#include "windows/pic_bitmap.h"
#include "windows/pic_source.h"

namespace {

constexpr COLORREF kWhite = 0xFFFFFF, kBlack = 0;
constexpr DWORD kRopMaskedPattern = 0xB8074A;  // where the source is black, the brush
constexpr DWORD kRopAndNotSource = 0x220326;   // the destination where the source is black

// The monochrome mask and colour image that transparent draws share; they
// only grow.
struct TransparencyMasks {
  HBITMAP mask = 0, colour = 0;
  int width = 0, height = 0;
};
TransparencyMasks masks;

bool EnsureMasks(HDC like, int w, int h) {
  // Bitmaps of 100 x 20 also serve a draw of 50 x 20. Testing the mask alone is enough, since a
  // failure below drops both bitmaps together.
  if (masks.mask && masks.width >= w && masks.height >= h) return true;
  PicFreeTransparencyMasks();
  masks.mask = CreateBitmap(w, h, 1, 1, nullptr);
  masks.colour = CreateCompatibleBitmap(like, w, h);
  if (!masks.mask || !masks.colour) {
    PicFreeTransparencyMasks();
    return false;
  }
  masks.width = w;
  masks.height = h;
  return true;
}

// Stretches the source rectangle of the packed image into the destination;
// without an image the rectangle gets the raster operation alone.
void StretchImage(HDC dc, int x, int y, int w, int h, const PicBitmap& r, int sx, int sy, int sw, int sh, DWORD rop) {
  if (!r.image) {
    // The operation must be one that needs no source, since PatBlt has none to offer.
    PatBlt(dc, x, y, w, h, rop);
    return;
  }
  const auto* image = static_cast<const BYTE*>(GlobalLock(r.image));
  LONG iw = tarn::gets32(image + 4), ih = tarn::gets32(image + 8);
  sx = std::clamp(sx, 0, static_cast<int>(iw));
  sy = std::clamp(sy, 0, static_cast<int>(ih));
  // The width is cut to what remains right of sx: in an image 32 wide, sx 20 and sw 20 leave 12.
  // The destination keeps its size, so the remaining part is stretched over all of it.
  sw = std::clamp(sw, 0, static_cast<int>(iw) - sx);
  sh = std::clamp(sh, 0, static_cast<int>(ih) - sy);
  // Rows are stored bottom up.
  int bottomUp = std::max(static_cast<int>(ih) - sy - sh, 0);
  StretchDIBits(dc, x, y, w, h, sx, bottomUp, sw, sh, image + r.infoSize, reinterpret_cast<const BITMAPINFO*>(image),
                DIB_RGB_COLORS, rop);
  GlobalUnlock(r.image);
}

// The embossed look of a w x h source: its background (the top-left
// pixel's colour) becomes the button face, edges get highlight and shadow.
void DrawEmbossed(HDC target, int w, int h, HDC src) {
  HDC a = CreateCompatibleDC(target), b = CreateCompatibleDC(target);
  HBITMAP ma = CreateBitmap(w, h, 1, 1, nullptr), mb = CreateBitmap(w, h, 1, 1, nullptr);
  HGDIOBJ olda = SelectObject(a, ma), oldb = SelectObject(b, mb);
  // A copy from colour to monochrome turns pixels of the source's background colour white and the
  // others black, so this choice decides what the masks see as background.
  SetBkColor(src, GetPixel(src, 0, 0));
  PatBlt(a, 0, 0, w, h, WHITENESS);
  BitBlt(a, 0, 0, w, h, src, 1, 1, SRCCOPY);
  // MERGEPAINT ors the inverted source into the mask. A pixel stays black only if it is background
  // here (inverted 0) and its lower right neighbour, copied before, is picture (0).
  BitBlt(a, 0, 0, w, h, src, 0, 0, MERGEPAINT);
  BitBlt(b, 0, 0, w, h, src, 0, 0, SRCCOPY);
  BitBlt(b, 0, 0, w, h, src, 1, 1, MERGEPAINT);

  HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
  RECT all{0, 0, w, h};
  FillRect(target, &all, face);
  DeleteObject(face);
  // A monochrome source is widened with the target's text colour for black and its background
  // colour for white. Black and white keep the mask as it is for the raster operation below.
  SetBkColor(target, kWhite);
  SetTextColor(target, kBlack);
  HBRUSH light = CreateSolidBrush(GetSysColor(COLOR_BTNHIGHLIGHT));
  HGDIOBJ oldBrush = SelectObject(target, light);
  BitBlt(target, 0, 0, w, h, b, 0, 0, kRopMaskedPattern);
  HBRUSH shadow = CreateSolidBrush(GetSysColor(COLOR_BTNSHADOW));
  SelectObject(target, shadow);
  BitBlt(target, 0, 0, w, h, a, 0, 0, kRopMaskedPattern);
  // Both brushes must be out of the device context before they are deleted.
  SelectObject(target, oldBrush);
  DeleteObject(light);
  DeleteObject(shadow);

  SelectObject(a, olda);
  SelectObject(b, oldb);
  DeleteObject(ma);
  DeleteObject(mb);
  DeleteDC(a);
  DeleteDC(b);
}

// Where the w x h image in `cache` has colour c, the brush shows through.
void ApplyTransparency(HDC target, HDC cache, int w, int h, COLORREF c, HBRUSH brush) {
  if (!EnsureMasks(cache, w, h)) return;
  HDC mask = CreateCompatibleDC(cache), colour = CreateCompatibleDC(cache);
  HGDIOBJ oldm = SelectObject(mask, masks.mask), oldc = SelectObject(colour, masks.colour);
  COLORREF oldBk = SetBkColor(cache, c);
  BitBlt(mask, 0, 0, w, h, cache, 0, 0, SRCCOPY);
  SetBkColor(cache, oldBk);
  BitBlt(colour, 0, 0, w, h, cache, 0, 0, SRCCOPY);
  SetBkColor(colour, kWhite);
  SetTextColor(colour, kBlack);
  // Blackens the transparent pixels of the copy, so that the XOR at the end leaves the brush there
  // unchanged.
  BitBlt(colour, 0, 0, w, h, mask, 0, 0, kRopAndNotSource);

  // The brush is painted with the target's origin and colours, so that a pattern looks in the
  // cache as it would on the target.
  DWORD origin = GetBrushOrg(target);
  SetBrushOrg(cache, LOWORD(origin), HIWORD(origin));
  SetTextColor(cache, GetTextColor(target));
  SetBkColor(cache, GetBkColor(target));
  HGDIOBJ oldBrush = SelectObject(cache, brush);
  PatBlt(cache, 0, 0, w, h, PATCOPY);
  SelectObject(cache, oldBrush);
  SetBkColor(cache, kWhite);
  SetTextColor(cache, kBlack);
  BitBlt(cache, 0, 0, w, h, mask, 0, 0, SRCAND);
  BitBlt(cache, 0, 0, w, h, colour, 0, 0, SRCINVERT);

  // A bitmap can be selected into one device context at a time, so the shared ones are released
  // here for the next draw.
  SelectObject(mask, oldm);
  SelectObject(colour, oldc);
  DeleteDC(mask);
  DeleteDC(colour);
}

struct DrawKey {
  SHORT src[4];
  WORD width, height;
  DWORD transparent, brushColour, brushOrigin;
  WORD embossed, brushStyle;
};

// The brush counts only when it was used, and its origin only when its colour is dithered, as a
// solid colour looks the same from any origin. Position and raster operation are left out because
// they matter only in the final copy. The palette is not compared either, so a new palette needs
// the cached bitmap dropped first.
bool KeyMatches(const PicBitmap& r, const DrawKey& k, bool dithered) {
  bool same = std::equal(k.src, k.src + 4, r.keySrc) && k.width == r.keyWidth && k.height == r.keyHeight &&
              k.embossed == r.keyEmbossed && k.transparent == r.keyTransparent;
  if (same && k.transparent) same = k.brushColour == r.keyBrushColour && k.brushStyle == r.keyBrushStyle;
  if (same && k.transparent && dithered) same = k.brushOrigin == r.keyBrushOrigin;
  return same;
}

void StoreKey(PicBitmap& r, const DrawKey& k) {
  std::copy(k.src, k.src + 4, r.keySrc);
  r.keyWidth = k.width;
  r.keyHeight = k.height;
  r.keyTransparent = k.transparent;
  r.keyBrushColour = k.brushColour;
  r.keyBrushOrigin = k.brushOrigin;
  r.keyEmbossed = k.embossed;
  r.keyBrushStyle = k.brushStyle;
}

// Answers the palette to select back later. Callers test the palette they passed in, not this
// answer, to know whether there is anything to undo.
HPALETTE SelectImagePalette(HDC dc, HPALETTE palette) {
  if (!palette) return 0;
  HPALETTE old = SelectPalette(dc, palette, FALSE);
  RealizePalette(dc);
  return old;
}

}  // namespace

void PicFreeTransparencyMasks() {
  if (masks.mask) DeleteObject(masks.mask);
  if (masks.colour) DeleteObject(masks.colour);
  masks = TransparencyMasks{};
}

BOOL PicBitmapDraw(HDC dc, int x, int y, int width, int height, HGLOBAL record, int srcX, int srcY, int srcWidth,
                   int srcHeight, DWORD rop, HPALETTE palette, COLORREF transparent, HBRUSH brush, BOOL emboss,
                   BOOL colourDisplay) {
  if (!dc || !record || GlobalSize(record) < sizeof(PicBitmap) || width <= 0 || height <= 0) return FALSE;
  auto* r = static_cast<PicBitmap*>(GlobalLock(record));
  bool embossed = emboss && colourDisplay;
  // DrawEmbossed paints the background in the button face colour, so that is the colour the brush
  // must replace.
  if (embossed && brush) transparent = GetSysColor(COLOR_BTNFACE);
  HPALETTE usePalette = palette ? palette : r->palette;

  // Anything but a raster display, and a record with caching off, is drawn straight from the
  // image. Brush, transparent colour and embossing have no effect on this path.
  if (GetDeviceCaps(dc, TECHNOLOGY) != DT_RASDISPLAY || !r->cacheEnabled) {
    HPALETTE old = SelectImagePalette(dc, usePalette);
    StretchImage(dc, x, y, width, height, *r, srcX, srcY, srcWidth, srcHeight, rop);
    if (usePalette) SelectPalette(dc, old, FALSE);
    GlobalUnlock(record);
    return TRUE;
  }

  LOGBRUSH lb{};
  if (brush) GetObject(brush, sizeof lb, &lb);
  // Colours are stored plus 1 so that black (0) becomes 1 and stays distinct from 0, which means
  // no brush.
  DrawKey key{{static_cast<SHORT>(srcX), static_cast<SHORT>(srcY), static_cast<SHORT>(srcWidth),
               static_cast<SHORT>(srcHeight)},
              static_cast<WORD>(width),
              static_cast<WORD>(height),
              brush ? transparent + 1 : 0,
              brush ? lb.lbColor + 1 : 0,
              GetBrushOrg(dc),
              static_cast<WORD>(embossed),
              static_cast<WORD>(brush ? lb.lbStyle : 0)};
  bool dithered = brush && GetNearestColor(dc, lb.lbColor) != lb.lbColor;
  bool valid = r->cachedBitmap && KeyMatches(*r, key, dithered);
  // An outdated bitmap is kept and drawn over when it is big enough: one of 100 x 50 serves a draw
  // of 80 x 40, which uses its top left part.
  if (!valid && r->cachedBitmap) {
    BITMAP bm{};
    GetObject(r->cachedBitmap, sizeof bm, &bm);
    if (bm.bmWidth < width || bm.bmHeight < height) {
      DeleteObject(r->cachedBitmap);
      r->cachedBitmap = 0;
    }
  }

  HDC mem = CreateCompatibleDC(dc);
  if (!r->cachedBitmap) r->cachedBitmap = CreateCompatibleBitmap(dc, width, height);
  if (!mem || !r->cachedBitmap) {
    if (mem) DeleteDC(mem);
    GlobalUnlock(record);
    return FALSE;
  }
  HGDIOBJ oldBitmap = SelectObject(mem, r->cachedBitmap);
  HPALETTE oldMemPalette = SelectImagePalette(mem, usePalette);
  if (!valid) {
    if (embossed) {
      HDC stretched = CreateCompatibleDC(dc);
      HBITMAP sb = CreateCompatibleBitmap(dc, width, height);
      HGDIOBJ olds = SelectObject(stretched, sb);
      SelectImagePalette(stretched, usePalette);
      StretchImage(stretched, 0, 0, width, height, *r, srcX, srcY, srcWidth, srcHeight, SRCCOPY);
      DrawEmbossed(mem, width, height, stretched);
      SelectObject(stretched, olds);
      DeleteObject(sb);
      DeleteDC(stretched);
    } else {
      // A plain copy whatever the caller's raster operation, which is applied once, when the cache
      // goes to the target.
      StretchImage(mem, 0, 0, width, height, *r, srcX, srcY, srcWidth, srcHeight, SRCCOPY);
    }
    StoreKey(*r, key);
    if (brush) ApplyTransparency(dc, mem, width, height, transparent, brush);
  }
  HPALETTE oldPalette = SelectImagePalette(dc, usePalette);
  BitBlt(dc, x, y, width, height, mem, 0, 0, rop);
  if (usePalette) {
    SelectPalette(dc, oldPalette, FALSE);
    SelectPalette(mem, oldMemPalette, FALSE);
  }
  // The cached bitmap outlives this device context and has to be free of it before the next draw
  // selects or deletes it.
  SelectObject(mem, oldBitmap);
  DeleteDC(mem);
  GlobalUnlock(record);
  return TRUE;
}
