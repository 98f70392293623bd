/*
 * Exercises the RECT helper calls on plain values, with no device context or handle. Results land
 * in output rectangles that are then compared edge by edge. The rule behind the expected numbers
 * is that rectangles are half-open: right and bottom lie just outside, so a width or height of
 * zero or less means empty.
 */
#include "platform/gdi/gdi.h"

#include <gtest/gtest.h>

namespace {
bool same(const RECT& a, int l, int t, int r, int b) {
  return a.left == l && a.top == t && a.right == r && a.bottom == b;
}
}  // namespace

TEST(Rect, IntersectUnionAndEmptiness) {
  RECT a{0, 0, 10, 10}, b{5, 5, 20, 20}, far{30, 30, 40, 40}, out;
  EXPECT_TRUE(IntersectRect(&out, &a, &b));
  EXPECT_TRUE(same(out, 5, 5, 10, 10));
  // out still holds 5, 5, 10, 10 here, so a miss must overwrite it or the emptiness check would
  // fail.
  EXPECT_FALSE(IntersectRect(&out, &a, &far));
  EXPECT_TRUE(IsRectEmpty(&out));
  EXPECT_TRUE(UnionRect(&out, &a, &b));
  EXPECT_TRUE(same(out, 0, 0, 20, 20));
  RECT empty{7, 7, 7, 9};
  EXPECT_TRUE(UnionRect(&out, &empty, &far));  // empty ones do not stretch the union
  EXPECT_TRUE(same(out, 30, 30, 40, 40));
  EXPECT_TRUE(IsRectEmpty(&empty));
  RECT inverted{10, 10, 0, 0};
  EXPECT_TRUE(IsRectEmpty(&inverted));
}

TEST(Rect, PointsOffsetsAndInflation) {
  RECT r;
  SetRect(&r, 1, 2, 5, 6);
  EXPECT_TRUE(PtInRect(&r, POINT{1, 2}));
  EXPECT_FALSE(PtInRect(&r, POINT{5, 3}));  // right edge excluded
  EXPECT_FALSE(PtInRect(&r, POINT{2, 6}));  // bottom edge excluded
  OffsetRect(&r, 10, -2);
  EXPECT_TRUE(same(r, 11, 0, 15, 4));
  // The amounts apply at both ends: the width grows from 4 to 6 and the height from 4 to 8.
  InflateRect(&r, 1, 2);
  EXPECT_TRUE(same(r, 10, -2, 16, 6));
  RECT c;
  CopyRect(&c, &r);
  EXPECT_TRUE(EqualRect(&c, &r));
  SetRectEmpty(&c);
  EXPECT_TRUE(same(c, 0, 0, 0, 0));
}

TEST(Rect, SubtractLeavesARectangleOrTheWhole) {
  // Subtraction must leave a single rectangle, so b cuts only if it spans a's full width or
  // height. In the second case b covers y from -5 to 20, past a's 0 to 10, so x 0 to 6 remains.
  struct Case {
    RECT a, b, want;
    BOOL result;
  } cases[] = {
      {{0, 0, 10, 10}, {0, 0, 10, 4}, {0, 4, 10, 10}, TRUE},     // top strip cut off
      {{0, 0, 10, 10}, {6, -5, 20, 20}, {0, 0, 6, 10}, TRUE},    // right part cut off
      {{0, 0, 10, 10}, {2, 2, 4, 4}, {0, 0, 10, 10}, TRUE},      // a hole: unchanged
      {{0, 0, 10, 10}, {-1, -1, 11, 11}, {0, 0, 0, 0}, FALSE},   // all gone
      {{0, 0, 10, 10}, {20, 20, 30, 30}, {0, 0, 10, 10}, TRUE},  // no overlap
  };
  for (const Case& c : cases) {
    RECT out;
    EXPECT_EQ(SubtractRect(&out, &c.a, &c.b), c.result);
    EXPECT_TRUE(EqualRect(&out, &c.want)) << out.left << "," << out.top << "," << out.right << "," << out.bottom;
  }
}
