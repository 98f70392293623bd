/*
 * Checks the drawn bitmaps of the display by reading single pixels back and comparing them with
 * the system colours. Most tests first let the fixture make fonts, brushes and bitmaps, since the
 * expected pixel positions derive from the outline's character width and line height. Read turns a
 * bitmap into an array of colours, and Inverse gives the colour expected where a glyph is shown
 * inverted.
 */
#include "display_fixture.h"

#include <vector>

#include "platform/user/user.h"
#include "shell/display/drawn_pictures.h"

namespace {

struct Pixels {
  int w = 0, h = 0;
  std::vector<COLORREF> p;
  COLORREF at(int x, int y) const { return p[static_cast<size_t>(y) * w + x]; }
};

// Goes row by row, so that a pixel lands at y * w + x, where at() looks for it. The bitmap must
// not be selected into another device context when this is called, and it is released again before
// the context goes.
Pixels Read(HBITMAP bm) {
  BITMAP info{};
  GetObject(bm, sizeof info, &info);
  Pixels px;
  px.w = info.bmWidth;
  px.h = info.bmHeight;
  HDC ic = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
  HDC mem = CreateCompatibleDC(ic);
  HGDIOBJ old = SelectObject(mem, bm);
  for (int y = 0; y < px.h; ++y)
    for (int x = 0; x < px.w; ++x) px.p.push_back(GetPixel(mem, x, y));
  SelectObject(mem, old);
  DeleteDC(mem);
  DeleteDC(ic);
  return px;
}

// Flips the three colour bytes and leaves the top byte zero: RGB(255, 0, 0) becomes RGB(0, 255,
// 255).
COLORREF Inverse(COLORREF c) { return c ^ 0xFFFFFF; }

TEST_F(DisplayTest, LineMarkersFollowTheirIndexLayout) {
  MakeAll();  // included blue, breakpoint red by default
  int cw = maiDisplay.outlineCharWidth, lh = maiDisplay.outlineLineHeight;
  COLORREF window = GetSysColor(COLOR_WINDOW), text = GetSysColor(COLOR_WINDOWTEXT);
  // The mark is centred in a bitmap three characters wide. With cw = 8, cx is 12 and r is 3, so
  // the left corner is read at x = 9. The check on r keeps the corners clear of the centre pixel.
  int cx = 3 * cw / 2, cy = lh / 2, r = (cw - 1) / 2;
  ASSERT_GT(r, 1);
  for (int i = 0; i < kMarkerBitmaps; ++i) {
    SCOPED_TRACE(i);
    ASSERT_NE(maiDisplay.markerBitmaps[i], 0);
    Pixels px = Read(maiDisplay.markerBitmaps[i]);
    ASSERT_EQ(px.w, 3 * cw);
    ASSERT_EQ(px.h, lh);
    // Bit 8 wins over bit 4, and bit 1 inverts the whole picture. Index 13 (8 + 4 + 1) is thus a
    // hollow red mark, seen as cyan around an inverted window colour.
    COLORREF mark = (i & 8) ? RGB(255, 0, 0) : (i & 4) ? RGB(0, 0, 255) : text;
    bool filled = i & 16, selected = i & 1;
    auto shown = [&](COLORREF c) { return selected ? Inverse(c) : c; };
    EXPECT_EQ(px.at(cx - r, cy), shown(mark)) << "left corner";
    EXPECT_EQ(px.at(cx, cy + r), shown(mark)) << "bottom corner";
    EXPECT_EQ(px.at(cx, cy), shown(filled ? mark : window)) << "centre";
    EXPECT_EQ(px.at(0, 0), shown(window));
    if (i & 2) {
      EXPECT_EQ(px.p, Read(maiDisplay.markerBitmaps[i & ~2]).p) << "the spare bit repeats";
    }
  }
}

TEST_F(DisplayTest, ListGlyphsAreButtonsWithTicksAndTheOpenGlyphIsTaller) {
  MakeAll();
  int cw = maiDisplay.outlineCharWidth, lh = maiDisplay.outlineLineHeight;
  EXPECT_EQ(maiDisplay.iconAreaWidth, cw + 12);
  COLORREF face = GetSysColor(COLOR_BTNFACE), shadow = GetSysColor(COLOR_BTNSHADOW);
  Pixels raised = Read(maiDisplay.iconAreaBitmaps[0]);
  ASSERT_EQ(raised.w, cw + 12);
  ASSERT_EQ(raised.h, lh);
  EXPECT_EQ(raised.at(cw + 11, lh / 2), GetSysColor(COLOR_WINDOW)) << "right of the button";
  EXPECT_EQ(raised.at(0, 0), GetSysColor(COLOR_WINDOW)) << "the row above the button";
  EXPECT_EQ(raised.at(0, 2), RGB(255, 255, 255)) << "raised: light left edge";
  EXPECT_EQ(raised.at(11, 3), shadow) << "raised: shadow right edge";
  EXPECT_EQ(raised.at(2, 4), shadow) << "first tick";
  EXPECT_EQ(raised.at(6, 4), shadow) << "its line";
  EXPECT_EQ(raised.at(6, 5), face);
  Pixels sunken = Read(maiDisplay.iconAreaBitmaps[2]);
  EXPECT_EQ(sunken.at(0, 2), shadow) << "sunken: shadow left edge";
  EXPECT_EQ(sunken.at(11, 3), face) << "sunken: no right edge";
  Pixels inverted = Read(maiDisplay.iconAreaBitmaps[1]);
  // The ticks are expected in plain black here, not in the inverse of the shadow colour, while the
  // background beside the button is truly inverted.
  EXPECT_EQ(inverted.at(2, 4), RGB(0, 0, 0)) << "ticks of inverted glyphs are black";
  EXPECT_EQ(inverted.at(cw + 11, lh / 2), Inverse(GetSysColor(COLOR_WINDOW)));
  for (int i = 4; i < 8; ++i) EXPECT_EQ(Read(maiDisplay.iconAreaBitmaps[i]).p, Read(maiDisplay.iconAreaBitmaps[i - 4]).p);
  Pixels open = Read(maiDisplay.iconAreaBitmaps[kOpenGlyph]);
  // The extra row makes y = lh the last valid row of this glyph; in the closed ones it would lie
  // outside.
  EXPECT_EQ(open.h, lh + 1);
  EXPECT_EQ(open.at(5, lh), face) << "no bottom edge";
  EXPECT_EQ(raised.at(5, lh - 2), shadow) << "the closed glyph has one";
}

TEST_F(DisplayTest, OnTwoColoursTheEdgesTakeTheFrameColour) {
  DrawColors c = DrawColorsOfSystem(false);
  HDC ic = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
  // Made from the display context because a new memory context holds a monochrome bitmap. The
  // width of 20 is the character width of 8 plus the 12 of the button.
  HBITMAP bm = CreateCompatibleBitmap(ic, 20, 16);
  HDC mem = CreateCompatibleDC(ic);
  HGDIOBJ old = SelectObject(mem, bm);
  DrawListGlyph(mem, 8, 16, 0, c);
  SelectObject(mem, old);
  DeleteDC(mem);
  DeleteDC(ic);
  Pixels px = Read(bm);
  EXPECT_EQ(px.at(0, 2), c.windowFrame) << "left edge";
  EXPECT_EQ(px.at(5, 1), c.windowFrame) << "top edge";
  EXPECT_EQ(px.at(11, 4), c.windowFrame) << "right edge";
  EXPECT_EQ(px.at(2, 4), c.btnText) << "ticks in the button-text colour";
  DeleteObject(bm);
}

TEST_F(DisplayTest, ASetThatCannotBeDrawnEndsTheDrawing) {
  // The pin faces need the program's pin picture; the sets before them are
  // there, and the answer tells that not all were drawn.
  MaiCreateOutlineFonts(FALSE);
  MaiCreateEnhancementFonts(FALSE);
  BOOL all = MaiDrawBitmaps(FALSE);
  EXPECT_NE(maiDisplay.markerBitmaps[31], 0);
  EXPECT_NE(maiDisplay.chevronBitmaps[1], 0);
  EXPECT_NE(maiDisplay.hbmDropArrow, 0);
  // Holds whether or not the pin picture can be had: the answer has to agree with the presence of
  // the last pin face checked.
  EXPECT_EQ(all, maiDisplay.pinFaceBitmaps[3] != 0);
}

TEST_F(DisplayTest, TheDropArrowHeightFollowsTheLineHeight) {
  // The figures fit half the line height plus 2, raised to at least 8, then held to the line
  // height: 10 gives 7 and so 8, while 7 gives 5, then 8, then 7.
  struct { int lh, height; } cases[] = {{20, 12}, {12, 8}, {10, 8}, {7, 7}, {30, 17}};
  for (auto c : cases) EXPECT_EQ(DropArrowHeight(c.lh), c.height) << c.lh;
}

}  // namespace
