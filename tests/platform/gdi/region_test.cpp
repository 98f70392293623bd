/*
 * Tests region algebra at two levels. Region values are combined at random and checked pixel by
 * pixel against boolean masks, while their band lists are checked for a canonical form; that form
 * is what lets two regions with the same pixels compare equal however they were built. The HRGN
 * calls are then checked with small shapes whose inside and outside points can be worked out by
 * hand.
 */
#include "platform/gdi/gdi.h"
#include "platform/gdi/region.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using tarn::gdi::Region;

namespace {

constexpr int kSize = 24;

// One flag for each pixel of a kSize square, indexed row first. It serves as the independent model
// that combine is measured against.
struct Mask {
  bool px[kSize][kSize] = {};
};

Mask mask_of(const Region& r) {
  Mask m;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) m.px[y][x] = r.contains(x, y);
  return m;
}

// Joins 0 to 4 rectangles, so empty regions turn up as operands too. Coordinates run from 0 to
// kSize inclusive because right and bottom are exclusive: an edge at 24 still covers pixel 23, the
// last one in the mask.
Region random_region(std::mt19937& rng) {
  std::uniform_int_distribution<int> coord(0, kSize), count(0, 4);
  Region r;
  int n = count(rng);
  for (int i = 0; i < n; ++i) r = r | Region::from_rect(coord(rng), coord(rng), coord(rng), coord(rng));
  return r;
}

// Bands must be sorted, disjoint, non-empty and never two equal ones touching.
void expect_canonical(const Region& r) {
  const auto& bands = r.bands();
  for (size_t i = 0; i < bands.size(); ++i) {
    EXPECT_LT(bands[i].top, bands[i].bottom);
    // ASSERT leaves only this helper, not the calling test.
    ASSERT_FALSE(bands[i].spans.empty());
    for (size_t k = 0; k < bands[i].spans.size(); ++k) {
      EXPECT_LT(bands[i].spans[k].x0, bands[i].spans[k].x1);
      if (k) {
        // The comparison is strict because touching spans must have been merged: 0..5 followed by
        // 5..10 has to be stored as 0..10.
        EXPECT_LT(bands[i].spans[k - 1].x1, bands[i].spans[k].x0);
      }
    }
    if (i) {
      EXPECT_LE(bands[i - 1].bottom, bands[i].top);
      // Bands may touch, but only if their spans differ; equal ones should have become a single
      // taller band.
      if (bands[i - 1].bottom == bands[i].top) {
        EXPECT_FALSE(bands[i - 1].spans == bands[i].spans);
      }
    }
  }
}

}  // namespace

TEST(Region, CombineMatchesPixelwiseBooleanOperations) {
  // The fixed seed makes a failing iteration repeatable, and the message below names the
  // iteration, operation and pixel.
  std::mt19937 rng(1234);
  for (int iter = 0; iter < 300; ++iter) {
    Region a = random_region(rng), b = random_region(rng);
    Mask ma = mask_of(a), mb = mask_of(b);
    for (auto op : {Region::Op::And, Region::Op::Or, Region::Op::Xor, Region::Op::Diff}) {
      Region c = Region::combine(a, b, op);
      expect_canonical(c);
      Mask mc = mask_of(c);
      for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
          bool want = false;
          switch (op) {
            case Region::Op::And: want = ma.px[y][x] && mb.px[y][x]; break;
            case Region::Op::Or: want = ma.px[y][x] || mb.px[y][x]; break;
            case Region::Op::Xor: want = ma.px[y][x] != mb.px[y][x]; break;
            case Region::Op::Diff: want = ma.px[y][x] && !mb.px[y][x]; break;
          }
          ASSERT_EQ(mc.px[y][x], want) << "iteration " << iter << " op " << static_cast<int>(op) << " at " << x
                                       << "," << y;
        }
    }
  }
}

TEST(Region, EqualPixelSetsCompareEqualWhateverTheirHistory) {
  Region a = Region::from_rect(0, 0, 10, 10);
  // The two halves meet at y 5 with equal spans, so they must merge into one band to equal a.
  Region b = Region::from_rect(0, 0, 10, 5) | Region::from_rect(0, 5, 10, 10);
  EXPECT_TRUE(a == b);
  EXPECT_EQ(b.kind(), SIMPLEREGION);
  Region holed = a - Region::from_rect(3, 3, 6, 6);
  EXPECT_EQ(holed.kind(), COMPLEXREGION);
  EXPECT_TRUE((holed | Region::from_rect(3, 3, 6, 6)) == a);
  EXPECT_EQ((a & Region::from_rect(20, 20, 30, 30)).kind(), NULLREGION);
}

TEST(Region, HandleApi) {
  HRGN a = CreateRectRgn(0, 0, 10, 10);
  HRGN b = CreateRectRgn(5, 5, 15, 15);
  HRGN d = CreateRectRgn(0, 0, 0, 0);
  ASSERT_TRUE(a && b && d);
  EXPECT_EQ(CombineRgn(d, a, b, RGN_AND), SIMPLEREGION);
  RECT box;
  EXPECT_EQ(GetRgnBox(d, &box), SIMPLEREGION);
  EXPECT_EQ(box.left, 5);
  EXPECT_EQ(box.bottom, 10);
  // The squares overlap in 5..10 on both axes. XOR drops that part, so (7, 7) is out, while (2, 2)
  // lies in a alone and (12, 12) in b alone.
  EXPECT_EQ(CombineRgn(d, a, b, RGN_XOR), COMPLEXREGION);
  EXPECT_FALSE(PtInRegion(d, 7, 7));
  EXPECT_TRUE(PtInRegion(d, 2, 2));
  EXPECT_TRUE(PtInRegion(d, 12, 12));
  // RGN_COPY reads only the first source, so a zero second handle is accepted here; RGN_OR needs
  // both and reports ERROR.
  EXPECT_EQ(CombineRgn(d, a, 0, RGN_COPY), SIMPLEREGION);
  EXPECT_TRUE(EqualRgn(d, a));
  EXPECT_EQ(CombineRgn(d, a, 0, RGN_OR), ERROR);
  EXPECT_EQ(OffsetRgn(d, 100, 0), SIMPLEREGION);
  // After the shift d covers x 100..110. The miss rectangle ends at x 100, and since that edge is
  // exclusive the two share no pixel.
  RECT probe{105, 5, 106, 6}, miss{0, 0, 100, 100};
  EXPECT_TRUE(RectInRegion(d, &probe));
  EXPECT_FALSE(RectInRegion(d, &miss));
  EXPECT_FALSE(PtInRegion(d, 10, 0));  // right edge excluded

  HRGN e = CreateEllipticRgn(0, 0, 20, 10);
  EXPECT_EQ(GetRgnBox(e, &box), COMPLEXREGION);
  EXPECT_EQ(box.left, 0);
  EXPECT_EQ(box.right, 20);
  EXPECT_EQ(box.top, 0);
  EXPECT_EQ(box.bottom, 10);
  EXPECT_TRUE(PtInRegion(e, 10, 5));
  EXPECT_FALSE(PtInRegion(e, 0, 0));

  POINT tri[] = {{0, 0}, {10, 0}, {0, 10}};
  HRGN t = CreatePolygonRgn(tri, 3, ALTERNATE);
  EXPECT_TRUE(PtInRegion(t, 1, 1));
  EXPECT_FALSE(PtInRegion(t, 8, 8));
  // A star drawn as one path: its middle is a hole only with ALTERNATE.
  POINT star[] = {{10, 0}, {16, 20}, {0, 7}, {20, 7}, {4, 20}};
  // ALTERNATE goes by whether the number of edge crossings is odd, WINDING by whether the path
  // winds around the point at all. The star's path circles its middle twice, so only WINDING fills
  // it.
  HRGN alt = CreatePolygonRgn(star, 5, ALTERNATE);
  HRGN wind = CreatePolygonRgn(star, 5, WINDING);
  EXPECT_FALSE(PtInRegion(alt, 10, 10));
  EXPECT_TRUE(PtInRegion(wind, 10, 10));
  EXPECT_TRUE(PtInRegion(alt, 10, 3));

  // The last two arguments are the full size of the corner ellipse, so corners have a radius of 5:
  // (0, 0) is cut away, while the middle of each side stays straight.
  HRGN rr = CreateRoundRectRgn(0, 0, 20, 20, 10, 10);
  EXPECT_FALSE(PtInRegion(rr, 0, 0));
  EXPECT_TRUE(PtInRegion(rr, 10, 0));
  EXPECT_TRUE(PtInRegion(rr, 0, 10));

  for (HRGN h : {a, b, d, e, t, alt, wind, rr}) EXPECT_TRUE(DeleteObject(h));
  // The handle was just deleted, so a query on it must fail rather than return the old box.
  EXPECT_EQ(GetRgnBox(a, &box), ERROR);
}
