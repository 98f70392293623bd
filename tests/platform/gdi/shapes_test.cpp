/*
 * Draws each kind of shape on the fixture's canvas and checks which pixels take the pen's colour,
 * the brush's colour or stay white. Frames are black and fills red unless a test selects something
 * else, so the two can be told apart in the bitmap. Tests that draw several times clear the canvas
 * in between, except where a later drawing is meant to work on the earlier one. A pen or brush
 * made along the way is taken out of the DC before it is deleted.
 */
#include "gdi_fixture.h"

namespace {
constexpr COLORREF kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0), kRed = RGB(255, 0, 0);
bool in_box(int x, int y, int l, int t, int r, int b) { return x >= l && x < r && y >= t && y < b; }
}  // namespace

// Keeps a red brush selected for the whole test, so that filled areas differ from both the black
// frame and the white background.
class Shapes : public Canvas {
 protected:
  void SetUp() override {
    // The base setup comes first because the brush is selected into its dc.
    Canvas::SetUp();
    red = CreateSolidBrush(kRed);
    SelectObject(dc, red);
  }
  void TearDown() override {
    // Stock objects go back in first, so that neither red nor a test's own pen is still selected
    // when objects are deleted. The base teardown runs last because these calls still need dc.
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    SelectObject(dc, GetStockObject(BLACK_PEN));
    DeleteObject(red);
    Canvas::TearDown();
  }
  HBRUSH red = 0;
};

TEST_F(Shapes, RectangleExcludesRightAndBottomEdges) {
  Rectangle(dc, 2, 3, 10, 8);
  expect_image([](int x, int y) {
    return in_box(x, y, 3, 4, 9, 7) ? kRed : in_box(x, y, 2, 3, 10, 8) ? kBlack : kWhite;
  });
}

TEST_F(Shapes, PenWidthAndStyleDecideWhereTheFrameGoes) {
  // A pen of width 3 centred on the edge covers pixels 9, 10 and 11 at the left and 28, 29 and 30
  // at the right, giving an outer box of 9..31 and a fill of 12..28. The inside frame takes 10, 11
  // and 12 instead, so its fill starts at 13.
  struct Case {
    int style, width;
    RECT outer;  // what the shape covers for Rectangle(10, 10, 30, 20)
    RECT fill;
  } cases[] = {
      {PS_SOLID, 3, {9, 9, 31, 21}, {12, 12, 28, 18}},        // centred on the edge
      {PS_INSIDEFRAME, 3, {10, 10, 30, 20}, {13, 13, 27, 17}},  // kept inside the box
      {PS_NULL, 1, {10, 10, 29, 19}, {10, 10, 29, 19}},       // no frame, one pixel smaller
  };
  for (const Case& c : cases) {
    clear(kWhite);
    HPEN pen = CreatePen(c.style, c.width, kBlack);
    // The previous pen is kept so it can be put back, which frees the new one for deletion.
    HGDIOBJ old = SelectObject(dc, pen);
    Rectangle(dc, 10, 10, 30, 20);
    SelectObject(dc, old);
    DeleteObject(pen);
    const RECT o = c.outer, f = c.fill;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        // The fill box is tested first because it lies within the outer box; whatever remains of
        // the outer box is frame.
        COLORREF want = in_box(x, y, f.left, f.top, f.right, f.bottom) ? kRed
                        : in_box(x, y, o.left, o.top, o.right, o.bottom) ? kBlack
                                                                          : kWhite;
        ASSERT_EQ(px(x, y), want) << "style " << c.style << " at " << x << "," << y << "\n" << picture(kBlack);
      }
  }
}

TEST_F(Shapes, LinesLeaveOutTheirLastPoint) {
  // The pixel count is the longer of the two distances: from (20, 9) to (10, 4) it is 10 across
  // and 5 up, so 10. A line that ends where it starts draws nothing.
  struct Case {
    POINT a, b;
    int pixels;
  } cases[] = {{{5, 5}, {15, 5}, 10}, {{5, 5}, {5, 15}, 10}, {{5, 5}, {15, 15}, 10}, {{20, 9}, {10, 4}, 10},
               {{7, 7}, {7, 7}, 0}};
  for (const Case& c : cases) {
    clear(kWhite);
    MoveTo(dc, c.a.x, c.a.y);
    LineTo(dc, c.b.x, c.b.y);
    EXPECT_EQ(count(kBlack), c.pixels);
    EXPECT_EQ(px(c.b.x, c.b.y), kWhite);
    if (c.pixels) {
      EXPECT_EQ(px(c.a.x, c.a.y), kBlack);
    }
    // The position moves to the end point even though that pixel is not drawn. The low word holds
    // x.
    DWORD pos = GetCurrentPosition(dc);
    EXPECT_EQ(static_cast<int>(LOWORD(pos)), c.b.x);
  }
  // A polyline joins its points without gaps.
  clear(kWhite);
  // Three segments of 10 pixels make 30. The corner (12, 2) is left out by the first segment but
  // drawn as the start of the second; the very last point has no successor and stays white.
  POINT zig[] = {{2, 2}, {12, 2}, {12, 12}, {2, 12}};
  Polyline(dc, zig, 4);
  EXPECT_EQ(count(kBlack), 30);
  EXPECT_EQ(px(12, 2), kBlack);
  EXPECT_EQ(px(2, 12), kWhite);
}

TEST_F(Shapes, EllipsesFitTheirBoxAndAreSymmetric) {
  // The boxes cover even and odd sizes, one starting at the bitmap's corner, and one only 3 pixels
  // wide, where rounding errors show most.
  for (RECT box : {RECT{4, 4, 40, 30}, RECT{10, 10, 17, 17}, RECT{0, 0, 64, 48}, RECT{5, 5, 8, 30}}) {
    clear(kWhite);
    Ellipse(dc, box.left, box.top, box.right, box.bottom);
    bool top = false, bottom = false, left = false, right = false;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        COLORREF c = px(x, y);
        if (c == kWhite) continue;
        ASSERT_TRUE(in_box(x, y, box.left, box.top, box.right, box.bottom)) << x << "," << y;
        // Mirrors within the half-open box: for 4..40 the first column 4 maps to 4 + 40 - 1 - 4 =
        // 39, the last one.
        int mx = box.left + box.right - 1 - x, my = box.top + box.bottom - 1 - y;
        ASSERT_EQ(px(mx, y), c) << "mirror of " << x << "," << y;
        ASSERT_EQ(px(x, my), c) << "mirror of " << x << "," << y;
        // Together the four flags show that the ellipse reaches all sides of its box, which the
        // containment check alone would not.
        top |= y == box.top;
        bottom |= y == box.bottom - 1;
        left |= x == box.left;
        right |= x == box.right - 1;
      }
    EXPECT_TRUE(top && bottom && left && right) << picture(kBlack);
    // The frame is closed: the fill never touches the white outside.
    for (int y = 1; y < H - 1; ++y)
      for (int x = 1; x < W - 1; ++x)
        if (px(x, y) == kRed) {
          // The loops leave out the bitmap's outermost pixels so that all four neighbours exist.
          ASSERT_NE(px(x + 1, y), kWhite);
          ASSERT_NE(px(x - 1, y), kWhite);
          ASSERT_NE(px(x, y + 1), kWhite);
          ASSERT_NE(px(x, y - 1), kWhite);
        }
  }
}

TEST_F(Shapes, RoundRectPieChordAndArc) {
  RoundRect(dc, 0, 0, 30, 20, 10, 10);
  EXPECT_EQ(px(0, 0), kWhite);
  EXPECT_EQ(px(15, 0), kBlack);
  EXPECT_EQ(px(0, 10), kBlack);
  EXPECT_EQ(px(15, 10), kRed);
  EXPECT_EQ(px(29, 19), kWhite);

  // A quarter pie from the right to the top (counter-clockwise).
  clear(kWhite);
  // The last four arguments are two points that set directions from the centre (20, 20): (40, 20)
  // points right and (20, 0) points up. The pie runs counter-clockwise from the first to the
  // second.
  Pie(dc, 0, 0, 40, 40, 40, 20, 20, 0);
  EXPECT_EQ(px(30, 10), kRed);   // upper right
  EXPECT_EQ(px(10, 10), kWhite); // upper left
  EXPECT_EQ(px(30, 30), kWhite); // lower right
  EXPECT_EQ(px(25, 19), kBlack); // on the radius to the right

  // A chord across the top half: the arc side is filled.
  clear(kWhite);
  Chord(dc, 0, 0, 40, 40, 40, 20, 0, 20);
  EXPECT_EQ(px(20, 8), kRed);
  EXPECT_EQ(px(20, 30), kWhite);

  // An arc draws the outline only, in its range.
  clear(kWhite);
  // Counter-clockwise from the left point to the right one leads through the bottom, so row 39,
  // the last in the box, is inked and row 0 is not.
  Arc(dc, 0, 0, 40, 40, 0, 20, 40, 20);  // the lower half, left to right
  EXPECT_EQ(count(kRed), 0);
  EXPECT_EQ(px(20, 39), kBlack);
  EXPECT_EQ(px(20, 0), kWhite);
}

TEST_F(Shapes, PolygonFillModes) {
  POINT star[] = {{30, 2}, {42, 44}, {4, 16}, {56, 16}, {18, 44}};
  // Without a pen the pixels depend on the fill alone. The pen stays out for the square below as
  // well, where a frame would cover the right and bottom edges.
  SelectObject(dc, GetStockObject(NULL_PEN));
  SetPolyFillMode(dc, ALTERNATE);
  Polygon(dc, star, 5);
  EXPECT_EQ(px(30, 24), kWhite);  // the middle is outside with ALTERNATE
  EXPECT_EQ(px(30, 8), kRed);
  SetPolyFillMode(dc, WINDING);
  // Drawn over the first star without clearing: only the middle has to change from white to red.
  Polygon(dc, star, 5);
  EXPECT_EQ(px(30, 24), kRed);
  // Right and bottom edges stay out: a square polygon covers what FillRect does.
  clear(kWhite);
  POINT sq[] = {{5, 5}, {15, 5}, {15, 15}, {5, 15}};
  Polygon(dc, sq, 4);
  expect_only(kRed, kWhite, [](int x, int y) { return in_box(x, y, 5, 5, 15, 15); });
}

TEST_F(Shapes, FillFrameInvertAndFocusRectangles) {
  RECT r{4, 4, 20, 12};
  FillRect(dc, &r, red);
  expect_only(kRed, kWhite, [](int x, int y) { return in_box(x, y, 4, 4, 20, 12); });
  clear(kWhite);
  FrameRect(dc, &r, red);
  expect_only(kRed, kWhite, [](int x, int y) { return in_box(x, y, 4, 4, 20, 12) && !in_box(x, y, 5, 5, 19, 11); });
  clear(kWhite);
  InvertRect(dc, &r);
  expect_only(kBlack, kWhite, [](int x, int y) { return in_box(x, y, 4, 4, 20, 12); });
  clear(kWhite);
  DrawFocusRect(dc, &r);
  // Dotted: along an edge every other pixel, nothing inside.
  EXPECT_NE(px(4, 4), px(5, 4));
  EXPECT_EQ(px(4, 4), px(6, 4));
  EXPECT_EQ(px(10, 8), kWhite);
  // The focus rectangle is drawn by XOR, so a second identical call restores the bitmap.
  DrawFocusRect(dc, &r);
  EXPECT_EQ(count(kWhite), W * H);
}

TEST_F(Shapes, StyledPensAndHatchesFillGapsOnlyWhenOpaque) {
  HPEN dash = CreatePen(PS_DASH, 1, kBlack);
  SelectObject(dc, dash);
  SetBkColor(dc, RGB(0, 0, 255));
  SetBkMode(dc, TRANSPARENT);
  MoveTo(dc, 0, 0);
  LineTo(dc, 60, 0);
  int on = 0, gap = 0;
  for (int x = 0; x < 60; ++x) (px(x, 0) == kBlack ? on : gap)++;
  EXPECT_GT(on, 0);
  EXPECT_GT(gap, 0);
  // The gaps were left alone, so the background colour must not appear anywhere yet.
  EXPECT_EQ(count(RGB(0, 0, 255)), 0);
  SetBkMode(dc, OPAQUE);
  MoveTo(dc, 0, 2);
  LineTo(dc, 60, 2);
  // Both lines start at x 0, so their dashes fall in the same columns. Row 0 therefore tells which
  // pixels of row 2 are dash and which are filled gap.
  for (int x = 0; x < 60; ++x) EXPECT_EQ(px(x, 2), px(x, 0) == kBlack ? kBlack : RGB(0, 0, 255));
  SelectObject(dc, GetStockObject(BLACK_PEN));
  DeleteObject(dash);

  HBRUSH hatch = CreateHatchBrush(HS_CROSS, kBlack);
  RECT r{0, 10, 16, 26};
  SetBkMode(dc, TRANSPARENT);
  FillRect(dc, &r, hatch);
  EXPECT_GT(count(kBlack), 0);
  EXPECT_EQ(px(1, 11) == kWhite || px(2, 12) == kWhite, true);
  SetBkMode(dc, OPAQUE);
  // A separate area is used, since leftovers of the transparent hatch would mix with the opaque
  // one.
  RECT r2{20, 10, 36, 26};
  FillRect(dc, &r2, hatch);
  for (int y = 10; y < 26; ++y)
    for (int x = 20; x < 36; ++x) ASSERT_TRUE(px(x, y) == kBlack || px(x, y) == RGB(0, 0, 255));
  DeleteObject(hatch);
}

TEST_F(Shapes, PixelsAndFloodFill) {
  EXPECT_EQ(SetPixel(dc, 3, 4, RGB(1, 2, 3)), RGB(1, 2, 3));
  EXPECT_EQ(GetPixel(dc, 3, 4), RGB(1, 2, 3));
  EXPECT_EQ(GetPixel(dc, W, 0), static_cast<COLORREF>(0xFFFFFFFF));  // outside the bitmap
  clear(kWhite);
  // The empty brush leaves the inside white, so the red found there later can only come from the
  // flood fill.
  SelectObject(dc, GetStockObject(NULL_BRUSH));
  Rectangle(dc, 10, 10, 30, 30);
  SelectObject(dc, red);
  EXPECT_TRUE(FloodFill(dc, 20, 20, kBlack));
  expect_image([](int x, int y) {
    return in_box(x, y, 11, 11, 29, 29) ? kRed : in_box(x, y, 10, 10, 30, 30) ? kBlack : kWhite;
  });
  // FLOODFILLSURFACE spreads over the given colour instead of stopping at it. The inside is red by
  // now, so the start point matches.
  EXPECT_TRUE(ExtFloodFill(dc, 20, 20, kRed, FLOODFILLSURFACE));
  EXPECT_FALSE(FloodFill(dc, 10, 10, kBlack));  // starts on the border
}

TEST_F(Shapes, HugeShapesDrawOnlyWhatCanBeSeen) {
  // Zoomed far in, every shape is thousands of times the bitmap's size.
  SetMapMode(dc, MM_ANISOTROPIC);
  // Extents count only in a scalable mapping mode, so the mode is set first. One logical unit
  // becomes 5000 pixels, and 30000 units become 150,000,000: too large for 16 bits, and its square
  // too large for 32.
  SetWindowExt(dc, 1, 1);
  SetViewportExt(dc, 5000, 5000);
  Ellipse(dc, -30000, -30000, 30000, 30000);
  EXPECT_EQ(px(0, 0), kRed);  // deep inside
  POINT tri[] = {{-30000, -30000}, {30000, -30000}, {0, 30000}};
  Polygon(dc, tri, 3);
  RoundRect(dc, -30000, -30000, 30000, 30000, 100, 100);
  MoveTo(dc, -30000, 0);
  LineTo(dc, 30000, 0);
  SetMapMode(dc, MM_TEXT);
  EXPECT_EQ(px(0, 0), kBlack);  // on the line through the origin
  EXPECT_EQ(px(10, 10), kRed);
  // A pen wider than the bitmap, zoomed as well, simply covers it.
  HPEN wide = CreatePen(PS_SOLID, 10, RGB(0, 0, 255));
  // The width of 10 is in logical units, so under this mapping the line is 50,000 pixels thick and
  // reaches 25,000 to either side, far past the opposite corner.
  SelectObject(dc, wide);
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowExt(dc, 1, 1);
  SetViewportExt(dc, 5000, 5000);
  MoveTo(dc, -30000, 0);
  LineTo(dc, 30000, 0);
  SetMapMode(dc, MM_TEXT);
  SelectObject(dc, GetStockObject(BLACK_PEN));
  DeleteObject(wide);
  EXPECT_EQ(px(10, 10), RGB(0, 0, 255));
  EXPECT_EQ(px(W - 1, H - 1), RGB(0, 0, 255));
}
