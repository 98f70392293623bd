/*
 * Creates fonts, measures text and draws it on a DC. Drawing and measuring share the same path:
 * the DC's logical font is realized at device size, widths are summed in device pixels, and
 * results are converted back to logical units for the caller. The drawing calls first open a
 * Canvas, which supplies the target and clip, while the measuring calls need just the DC. Tabbed
 * text is cut into segments that go through the same drawing or measuring code, and its alignment
 * is changed in the DC for that time and then put back.
 */
#include "platform/gdi/canvas.h"
#include "platform/gdi/fonts.h"

#include <algorithm>
#include <cstring>
#include <string>

using namespace tarn::gdi;

namespace {

// Realizes the selected font for the current mapping, falling back to the stock System font when
// the handle names no font. The sign of lfHeight is taken off for scaling and put back after,
// since a negative height asks for character height and a positive one for cell height.
RealFont& dc_font(const DCObj& dc) {
  const FontObj* f = get_font(dc.st.font);
  LOGFONT lf = f ? f->lf : stock_logfont("System");
  int h = lf.lfHeight, w = lf.lfWidth;
  int dh = scale_y(dc.st, std::abs(h));
  // A height that scales down to 0 would ask for the default size, so it is kept at 1. A width of
  // 0 stays 0 and leaves the choice to the font.
  if (h && !dh) dh = 1;
  int dw = w ? std::max(1, scale_x(dc.st, std::abs(w))) : 0;
  return *realize_font(lf, h < 0 ? -dh : dh, dw);
}

// Answers device pixels. Entries of dx replace both the glyph advance and the extra spacing, and
// each is scaled on its own, exactly as draw_text moves its pen, so the two agree on where the
// text ends.
int text_width(RealFont& f, const DCObj& dc, const char* s, int n, const int* dx) {
  int extra = scale_x(dc.st, dc.st.char_extra) * (dc.st.char_extra < 0 ? -1 : 1);
  int w = 0;
  for (int i = 0; i < n; ++i) w += dx ? scale_x(dc.st, dx[i]) : f.advance(static_cast<uint8_t>(s[i])) + extra;
  return w;
}

// Mixes c over d by coverage a, channel by channel: 0 keeps d and 255 gives c exactly. White over
// black at 128 gives 128 in each channel.
uint32_t blend(uint32_t d, uint32_t c, int a) {
  if (a >= 255) return c;
  uint32_t r = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    int dv = (d >> shift) & 0xFF, cv = (c >> shift) & 0xFF;
    r |= static_cast<uint32_t>(dv + ((cv - dv) * a + 127) / 255) << shift;
  }
  return r;
}

// Draws a string at (x, y) in logical units and answers its width in device
// pixels. `clip_to` limits the glyphs further (ETO_CLIPPED); `opaque_rect`
// is filled with the background colour first (ETO_OPAQUE).
int draw_text(Canvas& c, int x, int y, UINT options, const RECT* rect, const char* s, int n, const int* dx) {
  DCObj& dc = *c.dc;
  RealFont& f = dc_font(dc);
  const TEXTMETRIC& tm = f.metrics();
  UINT align = dc.st.align;
  // With TA_UPDATECP the current position replaces the x and y passed in.
  if (align & TA_UPDATECP) {
    x = dc.st.pos.x;
    y = dc.st.pos.y;
  }
  // From here on positions are target pixels, the unit of the width and the font metrics.
  POINT p = lp_to_target(dc, x, y);
  int width = text_width(f, dc, s, n, dx);
  int left = p.x;
  // TA_CENTER contains the bit of TA_RIGHT, so the masked value is compared whole. With p.x = 100
  // and a width of 40, right alignment starts at 60 and centred at 80.
  switch (align & TA_CENTER) {
    case TA_RIGHT: left = p.x - width; break;
    case TA_CENTER: left = p.x - width / 2; break;
    default: break;
  }
  int top = p.y;
  // TA_BASELINE likewise contains the bit of TA_BOTTOM. Whatever the case, top ends up as the
  // upper edge of the character cell.
  switch (align & TA_BASELINE) {
    case TA_BASELINE: top = p.y - tm.tmAscent; break;
    case TA_BOTTOM: top = p.y - tm.tmHeight; break;
    default: break;
  }
  Region area = c.clip;
  RECT r{};
  if (rect) r = lp_rect_to_target(dc, rect->left, rect->top, rect->right, rect->bottom);
  if (rect && (options & ETO_CLIPPED)) area = area & Region::from_rect(r);
  uint32_t fg = dc_pixel(dc, c.t, dc.st.text), bg = dc_pixel(dc, c.t, dc.st.bk);
  // The backgrounds go down before the glyphs, which blend with what is already there. Index 0xF0
  // has just the bits set where P is 1, so the fill is a plain copy of the colour.
  if (rect && (options & ETO_OPAQUE)) fill_region(c.t, c.clip & Region::from_rect(r), solid_pattern(bg), 0xF0);
  if (dc.st.bk_mode == OPAQUE && n > 0)
    fill_region(c.t, area & Region::from_rect(left, top, left + width, top + tm.tmHeight), solid_pattern(bg), 0xF0);

  int baseline = top + tm.tmAscent;
  int extra = scale_x(dc.st, dc.st.char_extra) * (dc.st.char_extra < 0 ? -1 : 1);
  RECT box = area.box();
  int pen = left;
  // The characters that show, for a device that keeps a text layer.
  std::string shown;
  int shownLeft = 0, shownRight = 0;
  for (int i = 0; i < n; ++i) {
    const Glyph& g = f.glyph(static_cast<uint8_t>(s[i]));
    // A character counts as shown when its cell, at least one pixel wide, touches the clip area.
    // The bounds reach from the first shown character to the end of the last.
    if (dc.driver) {
      int advance = dx ? scale_x(dc.st, dx[i]) : g.advance + extra;
      if (!(area & Region::from_rect(pen, top, pen + std::max(advance, 1), top + tm.tmHeight)).empty()) {
        if (shown.empty()) shownLeft = pen;
        shown += s[i];
        shownRight = pen + advance;
      }
    }
    int gx = pen + g.left, gy = baseline - g.top;
    // Compares with the bounding box first, so that blank glyphs and those well outside cost no
    // region work.
    if (g.width > 0 && gx < box.right && gx + g.width > box.left && gy < box.bottom && gy + g.height > box.top) {
      Region gr = area & Region::from_rect(gx, gy, gx + g.width, gy + g.height);
      for (const Band& b : gr.bands())
        for (int yy = b.top; yy < b.bottom; ++yy) {
          uint32_t* row = c.t.row(yy);
          // Coverage has one byte per pixel in rows of g.width, counted from the glyph's own
          // top-left corner (gx, gy).
          const uint8_t* cov = g.coverage.data() + static_cast<size_t>(yy - gy) * g.width;
          for (const Span& sp : b.spans)
            for (int xx = sp.x0; xx < sp.x1; ++xx) {
              int a = cov[xx - gx];
              if (!a) continue;
              if (c.t.mono) {
                // A monochrome target may hold just black and white, so coverage is cut at one
                // half instead of blended.
                if (a >= 128) row[xx] = fg;
              } else {
                row[xx] = blend(row[xx], fg, a);
              }
            }
        }
    }
    // Must match the sum in text_width, or the background and underline would not fit the glyphs.
    pen += dx ? scale_x(dc.st, dx[i]) : g.advance + extra;
  }
  if (n > 0 && f.underline()) {
    int uy = baseline + f.underline_pos();
    fill_region(c.t, area & Region::from_rect(left, uy, left + width, uy + f.line_thickness()), solid_pattern(fg), 0xF0);
  }
  if (n > 0 && f.strike_out()) {
    int sy = baseline - f.strike_pos();
    fill_region(c.t, area & Region::from_rect(left, sy, left + width, sy + f.line_thickness()), solid_pattern(fg), 0xF0);
  }
  if (!shown.empty()) dc.driver->text_drawn(RECT{shownLeft, top, shownRight, top + tm.tmHeight}, shown);
  c.t.changed(RECT{left, top, left + width, top + tm.tmHeight});
  // Left-aligned text moves the current position to its right end, right-aligned text to its left
  // end; centred text leaves it alone.
  if (align & TA_UPDATECP) {
    int lw = unscale_x(dc.st, width);
    if ((align & TA_CENTER) == TA_LEFT) dc.st.pos.x += lw;
    else if ((align & TA_CENTER) == TA_RIGHT) dc.st.pos.x -= lw;
  }
  return width;
}

// The next tab stop after `pos` (relative to the tab origin, logical units).
int next_tab(int pos, int count, const int* tabs, int default_step) {
  // Division rounds down for positions from 0 up, so the result lies strictly beyond pos: with a
  // step of 64, both 0 and 63 go to 64, and 64 goes to 128.
  if (count <= 0 || !tabs) return (pos / default_step + 1) * default_step;
  // A single tab value is a repeating distance, not one position.
  if (count == 1) {
    int step = tabs[0] > 0 ? tabs[0] : default_step;
    return (pos / step + 1) * step;
  }
  // Several values are positions, tried in the order given. Past the last one the default step
  // takes over.
  for (int i = 0; i < count; ++i)
    if (tabs[i] > pos) return tabs[i];
  return (pos / default_step + 1) * default_step;
}

// Lays out text with tabs; draws it when `canvas` is given. Answers the
// extent in logical units.
DWORD tabbed(HDC hdc, Canvas* canvas, int x, int y, const char* s, int n, int count, const int* tabs, int origin) {
  DCObj* dc = get_dc(hdc);
  if (!dc || (!s && n > 0)) return 0;
  RealFont& f = dc_font(*dc);
  // The default tab is 8 average characters; at least 1, because next_tab divides by it.
  int step = std::max(1, unscale_x(dc->st, f.metrics().tmAveCharWidth * 8));
  UINT saved_align = dc->st.align;
  // draw_text reads these flags from the DC, and TA_UPDATECP would make it ignore pos. The
  // vertical alignment bits stay in force.
  dc->st.align &= ~static_cast<UINT>(TA_UPDATECP | TA_CENTER);  // segments are laid out from the left
  int pos = x;
  int i = 0;
  while (true) {
    int j = i;
    while (j < n && s[j] != '\t') ++j;
    int seg_w;
    if (canvas) seg_w = unscale_x(dc->st, draw_text(*canvas, pos, y, 0, nullptr, s + i, j - i, nullptr));
    else seg_w = unscale_x(dc->st, text_width(f, *dc, s + i, j - i, nullptr));
    pos += seg_w;
    // The test comes after the segment, so a tab at the end of the string still adds its gap to
    // the extent.
    if (j >= n) break;
    int next = origin + next_tab(pos - origin, count, tabs, step);
    if (canvas && dc->st.bk_mode == OPAQUE) {
      // The gap of a tab shows the background colour like the text around it.
      RECT gap = lp_rect_to_target(*dc, pos, y, next, y);
      POINT top = lp_to_target(*dc, 0, y);
      int h = f.metrics().tmHeight;
      // Finds the cell top by the same rule as draw_text, so that the gap lines up with the text
      // on both sides.
      int t = (saved_align & TA_BASELINE) == TA_BASELINE ? top.y - f.metrics().tmAscent
              : (saved_align & TA_BASELINE) == TA_BOTTOM ? top.y - h : top.y;
      fill_region(canvas->t, canvas->clip & Region::from_rect(gap.left, t, gap.right, t + h),
                  solid_pattern(dc_pixel(*dc, canvas->t, dc->st.bk)), 0xF0);
    }
    pos = next;
    i = j + 1;
  }
  dc->st.align = saved_align;
  int height = unscale_y(dc->st, f.metrics().tmHeight);
  // Width in the low word and height in the high word, each cut to 16 bits.
  return static_cast<DWORD>(MAKELONG(static_cast<WORD>(pos - x), static_cast<WORD>(height)));
}

}  // namespace

HFONT WINAPI CreateFontIndirect(const LOGFONT* lf) {
  if (!lf) return 0;
  auto f = std::make_unique<FontObj>();
  f->lf = *lf;
  // The caller's name may fill the whole array, so the last byte is forced to 0.
  f->lf.lfFaceName[LF_FACESIZE - 1] = 0;
  return add_object(std::move(f));
}

HFONT WINAPI CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                        BYTE underline, BYTE strike_out, BYTE charset, BYTE out_precision, BYTE clip_precision,
                        BYTE quality, BYTE pitch_and_family, LPCSTR face) {
  LOGFONT lf{};
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfEscapement = escapement;
  lf.lfOrientation = orientation;
  lf.lfWeight = weight;
  lf.lfItalic = italic;
  lf.lfUnderline = underline;
  lf.lfStrikeOut = strike_out;
  lf.lfCharSet = charset;
  lf.lfOutPrecision = out_precision;
  lf.lfClipPrecision = clip_precision;
  lf.lfQuality = quality;
  lf.lfPitchAndFamily = pitch_and_family;
  // Copies one byte less than the array holds; the zeroed structure supplies the terminator. A
  // null face leaves the name empty.
  if (face) std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return CreateFontIndirect(&lf);
}

BOOL WINAPI GetTextMetrics(HDC hdc, TEXTMETRIC* out) {
  DCObj* dc = get_dc(hdc);
  if (!dc || !out) return FALSE;
  // A copy, because the conversion to logical units below must not alter the metrics kept by the
  // realized font.
  TEXTMETRIC tm = dc_font(*dc).metrics();
  const DCState& st = dc->st;
  for (int* v : {&tm.tmHeight, &tm.tmAscent, &tm.tmDescent, &tm.tmInternalLeading, &tm.tmExternalLeading})
    *v = unscale_y(st, *v);
  for (int* v : {&tm.tmAveCharWidth, &tm.tmMaxCharWidth, &tm.tmOverhang}) *v = unscale_x(st, *v);
  *out = tm;
  return TRUE;
}

int WINAPI GetTextFace(HDC hdc, int size, LPSTR face) {
  DCObj* dc = get_dc(hdc);
  if (!dc || size <= 0 || !face) return 0;
  const char* name = dc_font(*dc).face_name();
  // Truncates to leave room for the terminator, which the returned length does not count.
  int n = std::min(static_cast<int>(std::strlen(name)), size - 1);
  std::memcpy(face, name, n);
  face[n] = 0;
  return n;
}

BOOL WINAPI GetTextExtentPoint(HDC hdc, LPCSTR s, int n, SIZE* size) {
  DCObj* dc = get_dc(hdc);
  if (!dc || !size || n < 0 || (!s && n > 0)) return FALSE;
  RealFont& f = dc_font(*dc);
  size->cx = unscale_x(dc->st, text_width(f, *dc, s, n, nullptr));
  size->cy = unscale_y(dc->st, f.metrics().tmHeight);
  return TRUE;
}

DWORD WINAPI GetTextExtent(HDC hdc, LPCSTR s, int n) {
  SIZE sz;
  if (!GetTextExtentPoint(hdc, s, n, &sz)) return 0;
  return static_cast<DWORD>(MAKELONG(static_cast<WORD>(sz.cx), static_cast<WORD>(sz.cy)));
}

BOOL WINAPI GetCharWidth(HDC hdc, UINT first, UINT last, int* widths) {
  DCObj* dc = get_dc(hdc);
  // The range includes both ends, so widths needs last - first + 1 entries. Extra character
  // spacing is not added.
  if (!dc || !widths || first > last || last > 0xFF) return FALSE;
  RealFont& f = dc_font(*dc);
  for (UINT ch = first; ch <= last; ++ch) widths[ch - first] = unscale_x(dc->st, f.advance(static_cast<uint8_t>(ch)));
  return TRUE;
}

BOOL WINAPI ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR s, UINT n, const int* dx) {
  Canvas c;
  if (!c.begin(hdc) || (!s && n > 0)) return FALSE;
  draw_text(c, x, y, options, rect, s, static_cast<int>(n), dx);
  return TRUE;
}

BOOL WINAPI TextOut(HDC hdc, int x, int y, LPCSTR s, int n) {
  // Rejected before the cast, which would turn a negative count into a huge one.
  if (n < 0) return FALSE;
  return ExtTextOut(hdc, x, y, 0, nullptr, s, static_cast<UINT>(n), nullptr);
}

LONG WINAPI TabbedTextOut(HDC hdc, int x, int y, LPCSTR s, int n, int count, const int* tabs, int origin) {
  Canvas c;
  if (!c.begin(hdc) || n < 0) return 0;
  return static_cast<LONG>(tabbed(hdc, &c, x, y, s, n, count, tabs, origin));
}

DWORD WINAPI GetTabbedTextExtent(HDC hdc, LPCSTR s, int n, int count, const int* tabs) {
  if (n < 0) return 0;
  // Without a canvas nothing is drawn, and tab stops count from the start of the string.
  return tabbed(hdc, nullptr, 0, 0, s, n, count, tabs, 0);
}
