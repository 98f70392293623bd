/*
 * Paints each picture from filled rectangles, single pixels and inversion, with the colours
 * gathered in one DrawColors. The size functions serve both the drawing code and the caller that
 * makes the bitmap, so the two agree. With only two colours, frame and text colours replace white,
 * black and shadow in edges, ticks and the drop arrow.
 */
#include "shell/display/drawn_pictures.h"

#include <cstdlib>

#include "platform/user/user.h"

namespace {

void Fill(HDC dc, int l, int t, int r, int b, COLORREF color) {
  // Small metrics can give empty rectangles; these draw nothing.
  if (r <= l || b <= t) return;
  RECT rc{l, t, r, b};
  HBRUSH br = CreateSolidBrush(color);
  FillRect(dc, &rc, br);
  DeleteObject(br);
}

void Invert(HDC dc, int w, int h) {
  RECT rc{0, 0, w, h};
  InvertRect(dc, &rc);
}

}  // namespace

DrawColors DrawColorsOfSystem(bool manyColors) {
  return {manyColors,
          GetSysColor(COLOR_WINDOW),
          GetSysColor(COLOR_WINDOWTEXT),
          GetSysColor(COLOR_WINDOWFRAME),
          GetSysColor(COLOR_BTNFACE),
          GetSysColor(COLOR_BTNSHADOW),
          GetSysColor(COLOR_BTNTEXT)};
}

bool DrawHasManyColors(HDC dc) {
  // Colour depth may be spread over planes: 1 bit on 4 planes counts as 4 bits, hence many
  // colours.
  int bits = GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES);
  return bits > 1;
}

void DrawEdges(HDC dc, const RECT& r, bool sunken, const DrawColors& c, bool bottom) {
  COLORREF light = c.manyColors ? RGB(255, 255, 255) : c.windowFrame;
  COLORREF shadow = c.manyColors ? c.btnShadow : c.windowFrame;
  // A sunken box gets no right or bottom line, so `bottom` matters only for a raised one.
  if (sunken) {
    Fill(dc, r.left, r.top, r.right, r.top + 1, shadow);
    Fill(dc, r.left, r.top, r.left + 1, r.bottom, shadow);
    return;
  }
  Fill(dc, r.left, r.top, r.right, r.top + 1, light);
  Fill(dc, r.left, r.top, r.left + 1, r.bottom, light);
  // Drawn after the light lines, so the shadow covers the last two pixels of the top line.
  Fill(dc, r.right - 2, r.top, r.right, r.bottom, shadow);
  if (bottom) Fill(dc, r.left, r.bottom - 2, r.right, r.bottom, shadow);
}

void DrawMarker(HDC dc, int cw, int lh, int index, const MarkerColors& mc, const DrawColors& c) {
  int w = 3 * cw;
  Fill(dc, 0, 0, w, lh, c.window);
  // Breakpoint is tested first, so an index with both bits, such as 12, takes the breakpoint
  // colour.
  COLORREF color = (index & 8) ? mc.breakpoint : (index & 4) ? mc.included : mc.plain;
  bool filled = index & 16;
  // With cw 8 and lh 16 the centre is (12, 8) and r is 3: a diamond of 7 rows whose middle row
  // spans x 9 to 15.
  int cx = w / 2, cy = lh / 2, r = (cw - 1) / 2;
  for (int dy = -r; dy <= r; ++dy) {
    int half = r - std::abs(dy);
    if (filled) {
      Fill(dc, cx - half, cy + dy, cx + half + 1, cy + dy + 1, color);
    } else {
      SetPixel(dc, cx - half, cy + dy, color);
      SetPixel(dc, cx + half, cy + dy, color);
    }
  }
  // Comes last, so that background and diamond are inverted together.
  if (index & 1) Invert(dc, w, lh);
}

int ListGlyphWidth(int cw) { return cw + 12; }

namespace {

// The button, its ticks and edges; `open` makes it one pixel taller and
// leaves the bottom edge off.
void DrawGlyph(HDC dc, int cw, int lh, bool sunken, bool inverted, bool open, const DrawColors& c) {
  int w = ListGlyphWidth(cw);
  int h = open ? lh + 1 : lh;
  Fill(dc, 0, 0, w, h, c.window);
  // The button starts one row down. With lh 16 a closed one ends before row 15 of 16, while an
  // open one runs to the end of its 17 rows.
  RECT button{0, 1, 12, open ? h : h - 1};
  Fill(dc, button.left, button.top, button.right, button.bottom, c.btnFace);
  // Inverts before the ticks and edges are drawn, so those keep their own colours.
  if (inverted) Invert(dc, w, h);
  COLORREF tick = !c.manyColors ? c.btnText : inverted ? RGB(0, 0, 0) : c.btnShadow;
  int width = button.right - button.left;
  // For a closed button with lh 16 the ticks start at y 4 and 8; 12 would come too near the bottom
  // edge.
  for (int y = button.top + 3; y + 1 < button.bottom - 2; y += 4) {
    // A tick two rows high in a group of three, then the line.
    Fill(dc, 2, y, 4, y + 2, tick);
    if (width > 11) Fill(dc, 5, y, button.right - 2, y + 1, tick);
  }
  DrawEdges(dc, button, sunken, c, !open);
}

}  // namespace

void DrawListGlyph(HDC dc, int cw, int lh, int index, const DrawColors& c) {
  // Bit 4 is not looked at, so entries 4 to 7 are the same pictures as 0 to 3.
  DrawGlyph(dc, cw, lh, index & 2, index & 1, false, c);
}

void DrawOpenGlyph(HDC dc, int cw, int lh, const DrawColors& c) { DrawGlyph(dc, cw, lh, false, false, true, c); }

int DropArrowWidth() { return 8; }

int DropArrowHeight(int lh) {
  int half = lh / 2;
  // A line height of 16 gives 10, 10 gives 8, and 6 stays 6, so the arrow is never taller than a
  // low line.
  if (half < 6) return lh < 8 ? lh : 8;
  return half + 2;
}

void DrawDropArrow(HDC dc, int lh, const DrawColors& c) {
  int w = DropArrowWidth(), h = DropArrowHeight(lh);
  Fill(dc, 0, 0, w, h, c.btnFace);
  // Rows of 5, 3, 1 pixels ending two pixels above the bottom edge.
  COLORREF ink = c.manyColors ? RGB(0, 0, 0) : c.btnText;
  int bottom = h - 3;
  for (int row = 0; row < 3; ++row) {
    int y = bottom - 2 + row;
    // A height below 5 puts the first rows above the bitmap. With h 10 the rows are y 5, 6 and 7.
    if (y < 0) continue;
    Fill(dc, 1 + row, y, 6 - row, y + 1, ink);
  }
  COLORREF light = c.manyColors ? RGB(255, 255, 255) : c.windowFrame;
  COLORREF shadow = c.manyColors ? c.btnShadow : c.windowFrame;
  Fill(dc, 0, 0, 1, h, light);
  Fill(dc, 0, h - 1, w, h, shadow);
}

void DrawChevron(HDC dc, int width, int height, bool pressed, const DrawColors& c) {
  Fill(dc, 0, 0, width, height, c.btnFace);
  // Centres a figure 7 wide and 9 high: two triangles of 4 rows with one row between them. In a
  // width of 21, x0 is 7, or 9 when pressed.
  int x0 = (width - 7) / 2 + (pressed ? 2 : 0);
  int y0 = (height - 9) / 2 + (pressed ? 2 : 0);
  for (int t = 0; t < 2; ++t)
    for (int row = 0; row < 4; ++row) {
      int y = y0 + t * 5 + row;
      Fill(dc, x0 + row, y, x0 + 7 - row, y + 1, RGB(0, 0, 0));
    }
  RECT r{0, 0, width, height};
  DrawEdges(dc, r, pressed, c);
}

void DrawPinFace(HDC dc, int width, int height, bool pressed, HDC pins, int pinsWidth, int pinsHeight, int half,
                 const DrawColors& c) {
  Fill(dc, 0, 0, width, height, c.btnFace);
  // Leaves out the last column of each half and the bottom row: a 32 by 16 pair gives 15 by 15
  // pictures, and half 1 is copied from x 16.
  int pw = pinsWidth / 2 - 1, ph = pinsHeight - 1;
  if (pins && pw > 0 && ph > 0) {
    int x = (width - pw) / 2 + (pressed ? 1 : 0);
    int y = (height - ph) / 2 + (pressed ? 1 : 0);
    BitBlt(dc, x, y, pw, ph, pins, half * (pinsWidth / 2), 0, SRCCOPY);
  }
  RECT r{0, 0, width, height};
  DrawEdges(dc, r, pressed, c);
}
