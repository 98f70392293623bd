/*
 * Paints, frames, inverts and clips with regions on the fixture's canvas and compares the pixels
 * with predicates that describe the same shape arithmetically. One L-shaped region goes through
 * the painting calls, then a clip region is changed step by step, with each result depending on
 * the step before. The last test moves between HRGN handles and Region values.
 */
#include "gdi_fixture.h"

#include "platform/gdi/screen_dc.h"

namespace {
constexpr COLORREF kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0), kRed = RGB(255, 0, 0);
bool in_box(int x, int y, int l, int t, int r, int b) { return x >= l && x < r && y >= t && y < b; }
}  // namespace

// An empty subclass gives these tests their own suite name while they share the setup of Canvas.
class RegionPaint : public Canvas {};

TEST_F(RegionPaint, FillPaintInvertAndFrame) {
  // An L-shaped region: its frame follows the inner corner too.
  HRGN a = CreateRectRgn(10, 10, 30, 20);
  HRGN b = CreateRectRgn(10, 20, 20, 30);
  // CombineRgn writes into a region that already exists, so the destination is created first with
  // an empty rectangle.
  HRGN l = CreateRectRgn(0, 0, 0, 0);
  CombineRgn(l, a, b, RGN_OR);
  auto in_l = [](int x, int y) { return in_box(x, y, 10, 10, 30, 20) || in_box(x, y, 10, 20, 20, 30); };
  HBRUSH red = CreateSolidBrush(kRed);
  EXPECT_TRUE(FillRgn(dc, l, red));
  expect_only(kRed, kWhite, in_l);

  clear(kWhite);
  EXPECT_TRUE(FrameRgn(dc, l, red, 2, 1));
  // A pixel belongs to the frame if a step of up to 2 across or 1 up or down leaves the shape.
  // From (12, 25) the widest step left reaches x 10, still inside, so it stays white; from (11,
  // 25) it reaches 9, which is outside.
  expect_only(kRed, kWhite, [&](int x, int y) {
    if (!in_l(x, y)) return false;
    return !(in_l(x - 2, y) && in_l(x + 2, y) && in_l(x - 1, y) && in_l(x + 1, y) && in_l(x, y - 1) && in_l(x, y + 1));
  });
  EXPECT_EQ(px(11, 25), kRed);   // left edge, two wide
  EXPECT_EQ(px(11, 15), kRed);
  EXPECT_EQ(px(12, 25), kWhite);
  EXPECT_EQ(px(25, 19), kRed);   // the inner corner's bottom edge, one high
  EXPECT_EQ(px(25, 18), kWhite);

  clear(kWhite);
  EXPECT_TRUE(InvertRgn(dc, l));
  expect_only(kBlack, kWhite, in_l);

  clear(kWhite);
  SelectObject(dc, red);
  SetROP2(dc, R2_NOT);  // PaintRgn uses the DC's brush and mode
  EXPECT_TRUE(PaintRgn(dc, l));
  expect_only(kBlack, kWhite, in_l);
  SetROP2(dc, R2_COPYPEN);
  EXPECT_TRUE(PaintRgn(dc, l));
  expect_only(kRed, kWhite, in_l);
  // The brush has to leave the DC before the DeleteObject loop at the end, which expects success
  // for red too.
  SelectObject(dc, GetStockObject(WHITE_BRUSH));

  // Logical coordinates: a window origin moves the region.
  clear(kWhite);
  SetWindowOrg(dc, 10, 10);
  FillRgn(dc, l, red);
  SetWindowOrg(dc, 0, 0);
  // With the origin at 10, 10 the region's corner lands on device pixel 0, 0, so the predicate
  // adds 10 back.
  expect_only(kRed, kWhite, [&](int x, int y) { return in_l(x + 10, y + 10); });

  EXPECT_FALSE(FillRgn(dc, red, red));  // not a region
  for (HGDIOBJ h : {static_cast<HGDIOBJ>(a), b, l, red}) EXPECT_TRUE(DeleteObject(h));
}

TEST_F(RegionPaint, ClipQueries) {
  IntersectClipRect(dc, 10, 10, 20, 20);
  EXPECT_TRUE(PtVisible(dc, 10, 10));
  EXPECT_FALSE(PtVisible(dc, 20, 10));
  RECT in{15, 15, 30, 30}, out{20, 0, 40, 10};
  EXPECT_TRUE(RectVisible(dc, &in));
  EXPECT_FALSE(RectVisible(dc, &out));
  // The clip moves from x 10..20 to 15..25, which is why x 20 turns visible and why the exclusion
  // below removes exactly all of it.
  EXPECT_EQ(OffsetClipRgn(dc, 5, 0), SIMPLEREGION);
  EXPECT_TRUE(PtVisible(dc, 20, 10));
  EXPECT_EQ(ExcludeClipRect(dc, 15, 10, 25, 20), NULLREGION);
  RECT box;
  EXPECT_EQ(GetClipBox(dc, &box), NULLREGION);
  // A zero handle removes the clip altogether, so the clip box grows back to the bitmap's full
  // width.
  EXPECT_EQ(SelectClipRgn(dc, 0), SIMPLEREGION);
  EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
  EXPECT_EQ(box.right, W);
}

TEST_F(RegionPaint, HandlesAndRegionValuesConvert) {
  using tarn::gdi::Region;
  Region r = Region::from_rect(0, 0, 5, 5) | Region::from_rect(10, 0, 15, 5);
  HRGN h = tarn::gdi::create_region_handle(r);
  ASSERT_NE(tarn::gdi::region_of(h), nullptr);
  EXPECT_TRUE(*tarn::gdi::region_of(h) == r);
  EXPECT_TRUE(PtInRegion(h, 12, 2));
  // The region behind the handle is replaced in place: h stays valid and now reports an empty box.
  EXPECT_TRUE(tarn::gdi::set_region(h, Region()));
  RECT box;
  EXPECT_EQ(GetRgnBox(h, &box), NULLREGION);
  HBRUSH brush = CreateSolidBrush(kRed);
  EXPECT_EQ(tarn::gdi::region_of(brush), nullptr);
  DeleteObject(brush);
  DeleteObject(h);
  // The counts split this flat list into two squares, x 0..10 and 20..30. The point (15, 5) falls
  // in the gap between them.
  POINT two[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {20, 0}, {30, 0}, {30, 10}, {20, 10}};
  int counts[] = {4, 4};
  HRGN pp = CreatePolyPolygonRgn(two, counts, 2, ALTERNATE);
  EXPECT_EQ(GetRgnBox(pp, &box), COMPLEXREGION);
  EXPECT_TRUE(PtInRegion(pp, 25, 5));
  EXPECT_FALSE(PtInRegion(pp, 15, 5));
  DeleteObject(pp);
}
