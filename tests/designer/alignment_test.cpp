// The Arrange commands on the selected objects of a form: edges, centres
// and sizes follow the alignment reference, spacing evens the gaps, and
// a snapping form puts the results on its grid.
#include "designer/alignment.h"
#include "designer/object_geometry.h"
#include "designer/selection.h"
#include "tests/designer/design_fixture.h"

namespace {

using designtest::DesignTest;

// Every test starts with three selected push buttons, of which made[0], the first one selected,
// carries the reference flag. The tests then place them with Put, so where ThreeSelected created
// them does not matter.
class AlignTest : public DesignTest {
 protected:
  void SetUp() override {
    DesignTest::SetUp();
    made = ThreeSelected();
    ASSERT_EQ(3u, made.size());
    ASSERT_TRUE(FedHasFlag(made[0], FED_REFERENCE));
  }
  static void Put(HWND o, int left, int top, int width, int height) {
    FedMoveItem(o, left, top, width, height, TRUE);
  }
  std::vector<HWND> made;
};

TEST_F(AlignTest, EdgesCentresAndSizesFollowTheReference) {
  // Modes 1 to 3 align left edges, centres and right edges, 4 to 6 do the same from top to bottom,
  // and 10 to 12 copy the width, the height or both while left and top stay.
  struct Case {
    int mode;
    // For mode 2 the centre of the reference is x = 130. The second object is 25 wide, and half of
    // that rounded down is 12, so its left becomes 118; the third is 5 wide and lands at 128.
    RECT second, third;  // expected, from the places below
  };
  // Reference 100,50 - 160,70; the others 10,120 - 35,140 and 200,200 - 205,230.
  const Case cases[] = {
      {1, {100, 120, 125, 140}, {100, 200, 105, 230}},
      {2, {118, 120, 143, 140}, {128, 200, 133, 230}},
      {3, {135, 120, 160, 140}, {155, 200, 160, 230}},
      {4, {10, 50, 35, 70}, {200, 50, 205, 80}},
      {5, {10, 50, 35, 70}, {200, 45, 205, 75}},
      {6, {10, 50, 35, 70}, {200, 40, 205, 70}},
      {10, {10, 120, 70, 140}, {200, 200, 260, 230}},
      {11, {10, 120, 35, 140}, {200, 200, 205, 220}},
      {12, {10, 120, 70, 140}, {200, 200, 260, 220}},
  };
  for (const Case& c : cases) {
    // All three are placed anew on each pass, because the mode before has moved or resized the
    // last two.
    Put(made[0], 100, 50, 60, 20);
    Put(made[1], 10, 120, 25, 20);
    Put(made[2], 200, 200, 5, 30);
    EXPECT_EQ(1, FedAlignSelection(form, c.mode)) << "mode " << c.mode;
    RECT ref = RectOf(made[0]), b = RectOf(made[1]), d = RectOf(made[2]);
    EXPECT_EQ(100, ref.left) << "the reference never moves, mode " << c.mode;
    EXPECT_EQ(50, ref.top);
    EXPECT_TRUE(EqualRect(&c.second, &b)) << "mode " << c.mode << ": " << b.left << "," << b.top << " " << b.right
                                          << "," << b.bottom;
    EXPECT_TRUE(EqualRect(&c.third, &d)) << "mode " << c.mode << ": " << d.left << "," << d.top << " " << d.right
                                         << "," << d.bottom;
    // Moving the window is not enough: the left edge stored in the outline item must follow,
    // converted from pixels to form units.
    EXPECT_EQ(Units(b.left, false), Stored(made[1], itype::WindowLeft)) << "mode " << c.mode;
  }
  // A number that is no mode answers 0.
  EXPECT_EQ(0, FedAlignSelection(form, 13));
}

TEST_F(AlignTest, EvenSpacingWeighsTheLaterGapsMoreWhateverTheOrder) {
  // Left to right: the third, then the first, then the second: gaps 10, 30.
  Put(made[2], 10, 10, 20, 20);
  // The order comes from the places, not from the selection: the reference is in the middle here.
  // The gaps of 10 and 30 become 20 each, so it moves to 10 + 20 + 20 = 50 while the last one
  // stays at 90.
  Put(made[0], 40, 10, 20, 20);
  Put(made[1], 90, 10, 20, 20);
  ASSERT_EQ(1, FedAlignSelection(form, 7));
  EXPECT_EQ(10, RectOf(made[2]).left) << "the first keeps its place";
  EXPECT_EQ(50, RectOf(made[0]).left);
  EXPECT_EQ(90, RectOf(made[1]).left);
}

TEST_F(AlignTest, OneSelectedObjectAlignsOnlyToTheGrid) {
  // TRUE leaves this object as the only one selected, which the next line checks.
  FedSelectObject(made[1], TRUE);
  ASSERT_FALSE(FedHasMultipleSelection(form, 0));
  // FedCanAlign takes menu command numbers, FedAlignSelection the mode numbers. With one object
  // selected there is no reference to follow, so only aligning to the grid is left.
  EXPECT_FALSE(FedCanAlign(910));
  EXPECT_TRUE(FedCanAlign(600));
  EXPECT_FALSE(FedCanAlign(918)) << "the tab order is no alignment";
  EXPECT_EQ(0, FedAlignSelection(form, 1));
  Put(made[1], 13, 17, 40, 20);
  ASSERT_EQ(1, FedAlignSelection(form, 9));
  POINT cell = FedGridCell(form);
  RECT r = RectOf(made[1]);
  // A place on the grid is one pixel before a multiple of the cell: with a cell of 8, left edges
  // of 7 and 15 pass and 8 does not.
  EXPECT_EQ(0, (r.left + 1) % cell.x);
  EXPECT_EQ(0, (r.top + 1) % cell.y);
  EXPECT_EQ(Units(r.left, false), Stored(made[1], itype::WindowLeft));
}

TEST_F(AlignTest, OnASnappingFormTheResultLandsOnTheGrid) {
  EXPECT_TRUE(FedCanAlign(910));
  // The fixture turns snapping off, so the other tests see unrounded results.
  WndSetFormFlags(form, WND_FF_SNAP, TRUE);
  POINT cell = FedGridCell(form);
  // The reference is put three pixels past a grid place on purpose. The others first take over its
  // left edge and then snap back to 3 * cell.x - 1; with a cell of 8 that is 26, then 23.
  Put(made[0], 3 * cell.x + 2, 50, 60, 20);
  Put(made[1], 10, 120, 25, 20);
  Put(made[2], 200, 200, 5, 30);
  FedAlign(910);
  EXPECT_EQ(3 * cell.x + 2, RectOf(made[0]).left) << "the reference stays off the grid";
  EXPECT_EQ(3 * cell.x - 1, RectOf(made[1]).left);
  EXPECT_EQ(0, (RectOf(made[2]).left + 1) % cell.x);
}

}  // namespace
