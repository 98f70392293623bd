/*
 * Implements the Windows palette calls over PaletteObj, a plain vector of colours behind a handle.
 * Selecting a palette only swaps the handle kept in the DC state. Colour searches turn COLORREFs
 * into screen pixels first, so that nearest_index compares channels in one order. The system
 * palette is the fixed table of system256_colors, whichever DC asks.
 */
#include "platform/display/display.h"
#include "platform/gdi/canvas.h"
#include "platform/gdi/pixel_formats.h"

#include <algorithm>

using namespace tarn::gdi;

HPALETTE WINAPI CreatePalette(const LOGPALETTE* lp) {
  if (!lp || lp->palNumEntries == 0) return 0;
  auto p = std::make_unique<PaletteObj>();
  // Copies the entries, so the palette does not depend on the caller's LOGPALETTE afterwards.
  p->entries.assign(lp->palPalEntry, lp->palPalEntry + lp->palNumEntries);
  return add_object(std::move(p));
}

HPALETTE WINAPI SelectPalette(HDC hdc, HPALETTE pal, BOOL) {
  DCObj* dc = get_dc(hdc);
  if (!dc || !get_palette(pal)) return 0;
  HPALETTE old = dc->st.palette;
  dc->st.palette = pal;
  return old;
}

// A true-colour screen shows every logical colour as it is: realising maps
// nothing into a hardware table.
UINT WINAPI RealizePalette(HDC hdc) { return get_dc(hdc) ? 0 : static_cast<UINT>(-1); }

UINT WINAPI GetPaletteEntries(HPALETTE pal, UINT start, UINT count, PALETTEENTRY* out) {
  PaletteObj* p = get_palette(pal);
  if (!p) return 0;
  if (!out) return static_cast<UINT>(p->entries.size());
  UINT n = 0;
  // Stops at the end of the palette: with 20 entries, start 18 and count 5 give 2, and a start
  // past the end gives 0.
  for (UINT i = start; i < p->entries.size() && n < count; ++i, ++n) out[n] = p->entries[i];
  return n;
}

UINT WINAPI SetPaletteEntries(HPALETTE pal, UINT start, UINT count, const PALETTEENTRY* in) {
  PaletteObj* p = get_palette(pal);
  // Stock palettes are shared, so their entries stay fixed.
  if (!p || !in || p->stock) return 0;
  UINT n = 0;
  for (UINT i = start; i < p->entries.size() && n < count; ++i, ++n) p->entries[i] = in[n];
  return n;
}

void WINAPI AnimatePalette(HPALETTE pal, UINT start, UINT count, const PALETTEENTRY* in) {
  PaletteObj* p = get_palette(pal);
  if (!p || !in) return;
  // n advances over skipped entries too, which keeps in[n] paired with entry start + n. The flags
  // are overwritten as well, so an entry given without PC_RESERVED no longer animates.
  for (UINT i = start, n = 0; i < p->entries.size() && n < count; ++i, ++n)
    if (p->entries[i].peFlags & PC_RESERVED) p->entries[i] = in[n];
}

BOOL WINAPI ResizePalette(HPALETTE pal, UINT entries) {
  PaletteObj* p = get_palette(pal);
  if (!p || p->stock || entries == 0) return FALSE;
  // Shrinking drops the tail; growing adds black entries with no flags.
  p->entries.resize(entries, PALETTEENTRY{0, 0, 0, 0});
  return TRUE;
}

UINT WINAPI GetNearestPaletteIndex(HPALETTE pal, COLORREF c) {
  PaletteObj* p = get_palette(pal);
  if (!p) return static_cast<UINT>(CLR_INVALID);
  std::vector<uint32_t> table;
  for (const PALETTEENTRY& e : p->entries) table.push_back(tarn::display::pixel_from_colorref(RGB(e.peRed, e.peGreen, e.peBlue)));
  // The mask drops the top byte of the COLORREF, which holds its type and not a colour.
  return static_cast<UINT>(nearest_index(table, tarn::display::pixel_from_colorref(c & 0xFFFFFF)));
}

UINT WINAPI GetSystemPaletteEntries(HDC hdc, UINT start, UINT count, PALETTEENTRY* out) {
  if (!get_dc(hdc)) return 0;
  const auto& sys = system256_colors();
  if (!out) return static_cast<UINT>(sys.size());
  UINT n = 0;
  for (UINT i = start; i < sys.size() && n < count; ++i, ++n)
    out[n] = PALETTEENTRY{static_cast<BYTE>(sys[i] >> 16), static_cast<BYTE>(sys[i] >> 8), static_cast<BYTE>(sys[i]), 0};
  return n;
}

COLORREF WINAPI GetNearestColor(HDC hdc, COLORREF c) {
  DCObj* dc = get_dc(hdc);
  if (!dc) return CLR_INVALID;
  Target t = dc_target(*dc);
  Target probe;
  // The probe has no pixels; it only tells dc_pixel whether the DC's surface is monochrome.
  probe.mono = t.valid() && t.mono;
  return tarn::display::colorref_from_pixel(dc_pixel(*dc, probe, c));
}

// Windows redraws a window's pixels through the new system palette; a
// true-colour screen has nothing to redraw.
int WINAPI UpdateColors(HDC hdc) { return get_dc(hdc) ? TRUE : FALSE; }
