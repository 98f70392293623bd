// The drawn bitmap sets: each picture goes into a new bitmap compatible with
// the display, drawn through a memory DC (the pin faces at once, the others
// when first shown).
#include "platform/gdi/late_pictures.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/module.h"
#include "platform/kernel/resource.h"
#include "platform/user/user.h"
#include "shell/display/display_internal.h"
#include "shell/display/display_resources.h"
#include "shell/display/drawn_pictures.h"

#include <functional>

namespace {

constexpr WORD kPinPairBitmap = 130;

// Takes the handle by reference and sets it to 0, so that a second call deletes nothing twice and
// painting code that tests the handle finds no stale one.
void DeleteBitmap(HBITMAP& b) {
  if (b) DeleteObject(b);
  b = 0;
}

void DeleteDrawnBitmaps() {
  for (HBITMAP& b : maiDisplay.markerBitmaps) DeleteBitmap(b);
  for (HBITMAP& b : maiDisplay.iconAreaBitmaps) DeleteBitmap(b);
  DeleteBitmap(maiDisplay.hbmDropArrow);
  for (HBITMAP& b : maiDisplay.chevronBitmaps) DeleteBitmap(b);
  for (HBITMAP& b : maiDisplay.pinFaceBitmaps) DeleteBitmap(b);
}

// One picture in a new bitmap; 0 when the bitmap or the DC cannot be had.
HBITMAP Picture(HDC ic, int w, int h, const std::function<void(HDC)>& draw) {
  if (w <= 0 || h <= 0) return 0;
  // Made compatible with the display context, not with the memory DC: a new memory DC holds a
  // monochrome bitmap, and one made to match it would lose the colours.
  HBITMAP bm = CreateCompatibleBitmap(ic, w, h);
  if (!bm) return 0;
  HDC mem = CreateCompatibleDC(ic);
  if (!mem) {
    DeleteObject(bm);
    return 0;
  }
  HGDIOBJ old = SelectObject(mem, bm);
  draw(mem);
  // The bitmap has to leave the DC before it is handed out, since a bitmap can be selected into
  // only one DC at a time.
  SelectObject(mem, old);
  DeleteDC(mem);
  return bm;
}

// One picture drawn when it is first shown: `draw` keeps its colours and
// sizes by value.
HBITMAP LatePicture(HDC ic, int w, int h, std::function<void(HDC)> draw) {
  if (w <= 0 || h <= 0) return 0;
  return tarn::gdi::create_bitmap_drawn_on_use(ic, w, h, std::move(draw));
}

// A bitmap resource of the program, or 0.
HBITMAP LoadProgramBitmap(HDC ic, WORD id) {
  HINSTANCE inst = tarn::ProgramInstance();
  HRSRC res = FindResource(inst, MAKEINTRESOURCE(id), RT_BITMAP);
  if (!res) return 0;
  DWORD size = SizeofResource(inst, res);
  HGLOBAL loaded = LoadResource(inst, res);
  const BYTE* p = loaded ? static_cast<const BYTE*>(LockResource(loaded)) : nullptr;
  HBITMAP bm = 0;
  // A bitmap resource begins directly with its info header, without a file header, so the place of
  // the pixels has to be worked out. The fields are read at fixed offsets, for which at least the
  // header's 40 bytes must be there.
  if (p && size >= 40) {
    DWORD headerSize = tarn::get32(p);
    WORD bits = tarn::get16(p + 14);
    DWORD used = tarn::get32(p + 32);
    // Up to 8 bits a pixel, a colour count of 0 stands for the full table. A 4-bit picture then
    // has 16 entries and its pixels begin at 40 + 16 * 4 = 104; a 24-bit one with count 0 has no
    // table and begins at 40.
    DWORD colors = bits <= 8 ? (used ? used : (1u << bits)) : used;
    DWORD offset = headerSize + colors * 4;
    if (headerSize >= 40 && offset < size)
      bm = CreateDIBitmap(ic, reinterpret_cast<const BITMAPINFOHEADER*>(p), CBM_INIT, p + offset,
                          reinterpret_cast<const BITMAPINFO*>(p), DIB_RGB_COLORS);
  }
  // CreateDIBitmap has copied the pixels into the new bitmap, so the resource is no longer needed.
  if (loaded) FreeResource(loaded);
  return bm;
}

bool DrawListGlyphs(HDC ic, const DrawColors& c) {
  int cw = maiDisplay.outlineCharWidth, lh = maiDisplay.outlineLineHeight;
  int w = ListGlyphWidth(cw);
  for (int i = 0; i < kListGlyphs; ++i) {
    // The lambda captures by value because it may run long after this function has returned. The
    // same holds for the other late pictures.
    maiDisplay.iconAreaBitmaps[i] = LatePicture(ic, w, lh, [cw, lh, i, c](HDC dc) { DrawListGlyph(dc, cw, lh, i, c); });
    if (!maiDisplay.iconAreaBitmaps[i]) return false;
  }
  maiDisplay.iconAreaWidth = w;
  // The open glyph is as wide as the list glyphs but one pixel taller.
  maiDisplay.iconAreaBitmaps[kOpenGlyph] = LatePicture(ic, w, lh + 1, [cw, lh, c](HDC dc) { DrawOpenGlyph(dc, cw, lh, c); });
  if (!maiDisplay.iconAreaBitmaps[kOpenGlyph]) return false;
  maiDisplay.openGlyphWidth = w;
  int aw = DropArrowWidth(), ah = DropArrowHeight(lh);
  maiDisplay.hbmDropArrow = LatePicture(ic, aw, ah, [lh, c](HDC dc) { DrawDropArrow(dc, lh, c); });
  maiDisplay.dropArrowWidth = aw;
  maiDisplay.dropArrowHeight = ah;
  return maiDisplay.hbmDropArrow != 0;
}

bool DrawMarkers(HDC ic, const DrawColors& c) {
  int cw = maiDisplay.outlineCharWidth, lh = maiDisplay.outlineLineHeight;
  MarkerColors mc{maiDisplay.breakColor, maiDisplay.includedColor, GetSysColor(COLOR_WINDOWTEXT)};
  for (int i = 0; i < kMarkerBitmaps; ++i) {
    // A marker spans three characters of the outline font: 24 pixels at a character width of 8.
    // Its colours are fixed here, so a changed colour shows only after the set is made again.
    maiDisplay.markerBitmaps[i] = LatePicture(ic, 3 * cw, lh, [cw, lh, i, mc, c](HDC dc) { DrawMarker(dc, cw, lh, i, mc, c); });
    if (!maiDisplay.markerBitmaps[i]) return false;
  }
  return true;
}

int CaptionButtonWidth() { return GetSystemMetrics(SM_CXBORDER) + GetSystemMetrics(SM_CXSIZE); }
int CaptionButtonHeight() { return GetSystemMetrics(SM_CYSIZE); }

bool DrawChevrons(HDC ic, const DrawColors& c) {
  int w = CaptionButtonWidth(), h = CaptionButtonHeight();
  for (int i = 0; i < kChevrons; ++i) {
    maiDisplay.chevronBitmaps[i] = LatePicture(ic, w, h, [w, h, i, c](HDC dc) { DrawChevron(dc, w, h, i == 1, c); });
    if (!maiDisplay.chevronBitmaps[i]) return false;
  }
  return true;
}

bool DrawPinFaces(HDC ic, const DrawColors& c) {
  HBITMAP pins = LoadProgramBitmap(ic, kPinPairBitmap);
  if (!pins) return false;
  BITMAP info{};
  GetObject(pins, sizeof info, &info);
  HDC src = CreateCompatibleDC(ic);
  if (!src) {
    DeleteObject(pins);
    return false;
  }
  HGDIOBJ old = SelectObject(src, pins);
  int w = CaptionButtonWidth(), h = CaptionButtonHeight();
  bool ok = true;
  for (int i = 0; i < kPinFaces && ok; ++i) {
    // The index holds two choices: i / 2 tells whether the face is pressed and i % 2 which half of
    // the resource it shows. Face 3 is therefore pressed with half 1.
    bool pressed = i / 2;
    int half = i % 2;
    // Drawn at once through Picture, because the lambda refers to src and to locals that are gone
    // when this function returns.
    maiDisplay.pinFaceBitmaps[i] = Picture(
        ic, w, h, [&](HDC dc) { DrawPinFace(dc, w, h, pressed, src, info.bmWidth, info.bmHeight, half, c); });
    ok = maiDisplay.pinFaceBitmaps[i] != 0;
  }
  SelectObject(src, old);
  DeleteDC(src);
  DeleteObject(pins);
  return ok;
}

}  // namespace

BOOL MaiDrawBitmaps(BOOL repaint) {
  // The old set goes first, so after a failure the missing pictures are 0 and not outdated. The
  // outline font's metrics must be set before this call: with a line height of 0 the first glyph
  // already fails and the result is FALSE.
  DeleteDrawnBitmaps();
  HDC ic = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
  if (!ic) return FALSE;
  DrawColors c = DrawColorsOfSystem(DrawHasManyColors(ic));
  bool ok = DrawListGlyphs(ic, c) && DrawMarkers(ic, c) && DrawChevrons(ic, c) && DrawPinFaces(ic, c);
  DeleteDC(ic);
  // Repaints even when a set failed, since the bitmaps shown until now have been deleted.
  if (repaint) MaiRepaintFrame(FALSE);
  return ok ? TRUE : FALSE;
}

void MaiFreeDrawnBitmaps() { DeleteDrawnBitmaps(); }
