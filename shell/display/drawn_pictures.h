// The small pictures that the shell draws in code from the system colours:
// line markers, list-button glyphs, the drop-down arrow, the caption
// chevron and the pin button faces. Each draws into a DC at (0, 0).
#pragma once

#include "platform/gdi/gdi.h"

struct DrawColors {
  bool manyColors;   // more than two colours: white and shadow edges
  COLORREF window, windowText, windowFrame, btnFace, btnShadow, btnText;
};
// The system colours, for a display of that many colours.
DrawColors DrawColorsOfSystem(bool manyColors);
// TRUE when the context has more than two colours.
bool DrawHasManyColors(HDC dc);

// Raised: a white line along the top and left, a two-pixel shadow along
// the right and bottom; sunken: a shadow line along the top and left. On a
// two-colour display the frame colour stands for both.
void DrawEdges(HDC dc, const RECT& r, bool sunken, const DrawColors& c, bool bottom = true);

struct MarkerColors {
  COLORREF breakpoint, included, plain;
};
// Entry `index` of the line markers: 16 has child lines, 8 breakpoint, 4
// included (without breakpoint), 2 spare, 1 selected (inverted).
void DrawMarker(HDC dc, int cw, int lh, int index, const MarkerColors& mc, const DrawColors& c);
// Entry `index` of the list-button glyphs: 4 spare, 2 sunken, 1 inverted;
// the open glyph is one pixel taller and has no bottom edge.
int ListGlyphWidth(int cw);
void DrawListGlyph(HDC dc, int cw, int lh, int index, const DrawColors& c);
void DrawOpenGlyph(HDC dc, int cw, int lh, const DrawColors& c);
// The drop-down arrow's size for a line height.
int DropArrowWidth();
int DropArrowHeight(int lh);
void DrawDropArrow(HDC dc, int lh, const DrawColors& c);
// Two downward triangles; pressed shifts them and sinks the edges.
void DrawChevron(HDC dc, int width, int height, bool pressed, const DrawColors& c);
// Half 0 or 1 of the pin pair picture (two pictures side by side).
void DrawPinFace(HDC dc, int width, int height, bool pressed, HDC pins, int pinsWidth, int pinsHeight, int half,
                 const DrawColors& c);
