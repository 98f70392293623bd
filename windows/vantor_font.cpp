/*
 * Gives a query table window the font and colours kept in its item's definition record. The record
 * is copied out of the item, the 50 font bytes become a LOGFONT, and the created font is measured
 * to see whether a point size describes it exactly. If so, the font goes through the layer's font
 * descriptions; if not, the window gets the handle itself, and its extra bytes remember it for
 * deletion later.
 */
#include "windows/vantor_font.h"

#include <cstring>
#include <vector>

#include "model/grammar/data_kinds.h"
#include "model/item_attr.h"
#include "model/outline.h"
#include "model/window_maps.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/bytes.h"
#include "windows/colours.h"
#include "windows/fonts.h"
#include "windows/prop_block.h"

namespace {

// Offsets within the definition record, except kFace, which counts from the start of the font
// bytes, and the two sizes kFixed and kFaceBytes.
constexpr size_t kFont = 60, kTextColour = 110, kWindowColour = 114, kFixed = 160, kFace = 18, kFaceBytes = 32;

std::vector<BYTE> Definition(HWND window) {
  // The attribute is looked up inside the window's own outline and copied, so the result does not
  // depend on the item's memory afterwards.
  return OutlCall(OutlOfWindow(window), [](HITEM h) {
    WORD len = 0;
    BYTE* d = h ? ItemFindAttr(h, DK_VANTORQUERYDEF, &len) : nullptr;
    return d ? std::vector<BYTE>(d, d + len) : std::vector<BYTE>{};
  }, ItemOfWindow(window));
}

// The definition's 50 bytes as a font description.
LOGFONT FontOf(const BYTE* f) {
  LOGFONT lf{};
  lf.lfHeight = static_cast<int16_t>(tarn::get16(f));
  lf.lfWidth = static_cast<int16_t>(tarn::get16(f + 2));
  lf.lfEscapement = static_cast<int16_t>(tarn::get16(f + 4));
  lf.lfOrientation = static_cast<int16_t>(tarn::get16(f + 6));
  lf.lfWeight = static_cast<int16_t>(tarn::get16(f + 8));
  lf.lfItalic = f[10];
  lf.lfUnderline = f[11];
  lf.lfStrikeOut = f[12];
  lf.lfCharSet = f[13];
  lf.lfOutPrecision = f[14];
  lf.lfClipPrecision = f[15];
  lf.lfQuality = f[16];
  lf.lfPitchAndFamily = f[17];
  size_t n = 0;
  while (n < kFaceBytes - 1 && f[kFace + n]) ++n;
  // At most 31 characters are copied; the terminating zero comes from the cleared structure.
  std::memcpy(lf.lfFaceName, f + kFace, n);
  return lf;
}

WORD Enhancement(const LOGFONT& lf) {
  WORD e = FONT_EnhNormal;
  if (lf.lfWeight >= FW_BOLD) e |= FONT_EnhBold;
  if (lf.lfItalic) e |= FONT_EnhItalic;
  if (lf.lfUnderline) e |= FONT_EnhUnderline;
  if (lf.lfStrikeOut) e |= FONT_EnhStrikeOut;
  return e;
}

}  // namespace

BOOL WndApplyVantorFont(HWND window) {
  std::vector<BYTE> d = Definition(window);
  // Without a face the definition holds no font and no colours (black on
  // black) yet.
  if (d.size() < kFixed || !d[kFont + kFace]) return FALSE;
  FrmSetObjectColors(window, tarn::get32(d.data() + kTextColour), tarn::get32(d.data() + kWindowColour), FALSE);
  LOGFONT lf = FontOf(d.data() + kFont);
  HFONT font = CreateFontIndirect(&lf);
  if (!font) return FALSE;
  HDC dc = GetDC(window);
  HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  SelectObject(dc, old);
  // The height without internal leading is what a point size describes. At 96 dpi 16 pixels are
  // exactly 12 points, but 14 pixels are 10.5 points, which no whole number gives back.
  int cell = tm.tmHeight - tm.tmInternalLeading;
  int points = WndPixelsToPoints(dc, cell);
  bool exact = WndPointsToPixelsDc(dc, points) == cell;
  ReleaseDC(window, dc);
  auto kept = static_cast<HFONT>(WndGetPropWordAt(window, WND_EXT_OWN_FONT));
  if (exact) {
    // A size the font descriptions can say goes through them and the cache.
    DeleteObject(font);
    FrmSetObjectFont(window, lf.lfFaceName, static_cast<WORD>(points), Enhancement(lf), TRUE, FALSE);
    WndSetPropWordAt(window, WND_EXT_OWN_FONT, 0);
  } else {
    SendMessage(window, WM_SETFONT, static_cast<WPARAM>(font), TRUE);
    WndSetPropWordAt(window, WND_EXT_OWN_FONT, font);
  }
  // The old font is deleted only now, after the window has been given its new one.
  if (kept && kept != font) DeleteObject(kept);
  return TRUE;
}
