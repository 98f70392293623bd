/*
 * Checks which cell of the icon strip belongs to an item and how that cell is painted.
 * OedItemIconCell goes by the type alone, while OedItemIcon also looks at the item's parent
 * section and may move the cell. OedDrawIconCell copies a cell from the strip and leaves out the
 * pixels of the transparent colour. The strip must be loaded before OedItemIconContext can give a
 * context to draw from.
 */
#include "shell/icons/item_icons.h"

#include "model/item_nav.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/module.h"
#include "platform/user/test_support.h"
#include "platform/user/user.h"
#include "tests/model/support/model_world.h"
#include "tests/model/support/tree_builder.h"

#include <gtest/gtest.h>

namespace {

struct CellCase {
  WORD type;
  int x, y;
};

TEST(ItemIconCell, GivesTheCellOfEveryListedType) {
  // Types may share a cell, as 184 and 300 do at 21,149. Some window objects are listed at y 0
  // here; OedItemIcon moves those to y 23.
  const CellCase cases[] = {
      {0, 229, 5},     {29, 40, 5},     {174, 2, 41},    {299, 21, 23},   {184, 21, 149},  {300, 21, 149},
      {244, 40, 23},   {52, 97, 23},    {223, 78, 23},   {81, 172, 23},   {134, 172, 23},  {261, 172, 41},
      {145, 172, 59},  {62, 135, 41},   {131, 135, 59},  {406, 210, 23},  {408, 210, 77},  {239, 116, 77},
      {172, 78, 41},   {58, 78, 185},   {448, 191, 41},  {452, 191, 59},  {98, 191, 185},  {83, 191, 167},
      // window objects: object, defaults, class
      {21, 153, 0},    {126, 153, 0},   {373, 59, 0},    {283, 40, 0},    {17, 153, 41},   {245, 40, 41},
      {326, 40, 41},   {272, 59, 59},   {3, 153, 131},   {221, 59, 131},  {249, 40, 131},  {1, 153, 149},
      {10, 153, 293},  {255, 40, 293},  {274, 153, 365}, {289, 40, 365},  {13, 153, 419},  {9, 153, 437},
      {122, 59, 437},  {16, 153, 455},  {125, 59, 455},  {327, 40, 455},
  };
  for (const CellCase& c : cases) {
    SCOPED_TRACE(c.type);
    // No listed cell has negative coordinates, so a call that answers TRUE without writing the
    // cell is noticed.
    POINT cell{-1, -1};
    ASSERT_TRUE(OedItemIconCell(c.type, &cell));
    EXPECT_EQ(cell.x, c.x);
    EXPECT_EQ(cell.y, c.y);
  }
  for (WORD unlisted : {124, 86, 130, 455, 456, 0xFFFF}) {
    POINT cell{7, 7};
    EXPECT_FALSE(OedItemIconCell(unlisted, &cell)) << unlisted;
  }
}

class ItemIconTest : public modeltest::ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    ASSERT_NE(0, OutlCreate(0, TRUE, FALSE));
  }
  // A failed lookup is recorded but does not stop the test, because the helper has to return a
  // value.
  static POINT IconOf(HITEM h) {
    POINT cell{};
    EXPECT_TRUE(OedItemIcon(h, &cell));
    return cell;
  }
};

// The same type gets different columns under different sections: 172 is at x 78 under 223 but at x
// 191 under 86, with y 41 in both. Type 174 keeps x 2 under 86, since its cell is not in the
// variables column.
TEST_F(ItemIconTest, ColumnRulesFollowTheParentSection) {
  using modeltest::AppendChild;
  HITEM root = modeltest::Root();
  HITEM app = AppendChild(root, 29);
  struct Case {
    WORD parent, type;
    int x, y;
  } cases[] = {
      {223, 172, 78, 41},   // a variable stays in the variables column
      {86, 172, 191, 41},   // under external parameters: the external types' column
      {137, 206, 191, 59},  // under internal parameters
      {208, 37, 97, 95},    // under system constants: the constants column
      {222, 58, 97, 185},   // under user constants
      {86, 174, 2, 41},     // only the variables column moves
      {223, 21, 153, 23},   // a cell at y 0 is drawn from y 23
      {223, 283, 40, 23},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.parent << "/" << c.type);
    // Each case gets a new section under the application, so items of earlier cases cannot affect
    // it.
    HITEM section = AppendChild(app, c.parent);
    POINT cell = IconOf(AppendChild(section, c.type));
    EXPECT_EQ(cell.x, c.x);
    EXPECT_EQ(cell.y, c.y);
  }
  POINT cell = IconOf(root);
  EXPECT_EQ(cell.x, 21);
  EXPECT_EQ(cell.y, 5);

  // Type 124 has no cell. The variable still holds the root's 21,5 here, so the -1 checked below
  // was written by the failing call.
  HITEM odd = AppendChild(app, 124);
  EXPECT_FALSE(OedItemIcon(odd, &cell));
  EXPECT_EQ(cell.x, -1);
}

class IconDrawTest : public ::testing::Test {
 protected:
  void SetUp() override { tarn::user::reset_for_tests(); }
  void TearDown() override {
    // The strip is freed while the simulated screen and its contexts still exist, before the
    // reset.
    OedFreeItemIcons();
    tarn::user::reset_for_tests();
  }
};

// Draws on the screen over green and compares with the strip pixel by pixel:
// red stays green, every other pixel is the strip's.
void ExpectCellDrawn(HDC screen, HDC strip, int x, int y, int w, int h, int cx, int cy) {
  HBRUSH green = CreateSolidBrush(RGB(0, 128, 0));
  RECT r{x, y, x + w, y + h};
  FillRect(screen, &r, green);
  DeleteObject(green);
  // A fatal failure leaves only this helper, and the calling test goes on with its next cell.
  ASSERT_TRUE(OedDrawIconCell(screen, x, y, w, h, strip, cx, cy, iconTransparentColor));
  int kept = 0, drawn = 0;
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      // The strip is the reference: pixel i,j of the cell is at cx + i, cy + j there and at x + i,
      // y + j on the screen.
      COLORREF src = GetPixel(strip, cx + i, cy + j);
      COLORREF out = GetPixel(screen, x + i, y + j);
      if (src == iconTransparentColor) {
        ++kept;
        ASSERT_EQ(out, RGB(0, 128, 0)) << i << "," << j;
      } else {
        ++drawn;
        ASSERT_EQ(out, src) << i << "," << j;
      }
    }
  // Both kinds of pixel must occur, or a cell all of one kind would pass with half of the rule
  // untested.
  EXPECT_GT(kept, 0);
  EXPECT_GT(drawn, 0);
}

TEST_F(IconDrawTest, CellsDrawTransparentlyOnTheScreen) {
  ASSERT_TRUE(OedLoadItemIcons(tarn::ProgramInstance()));
  HDC strip = OedItemIconContext();
  ASSERT_NE(strip, 0);
  HDC screen = GetDC(0);
  ExpectCellDrawn(screen, strip, 100, 100, iconCellWidth, iconCellHeight, 40, 5);  // application
  // a larger area after a smaller one makes the scratch bitmaps anew
  ExpectCellDrawn(screen, strip, 200, 100, 40, 30, 150, 145);
  // Back to the small size after the 40 by 30 area: nothing left from the larger drawing may show.
  ExpectCellDrawn(screen, strip, 300, 100, iconCellWidth, iconCellHeight, 78, 41);
  ReleaseDC(0, screen);
}

TEST_F(IconDrawTest, MissingStripOrContextFails) {
  EXPECT_FALSE(OedLoadItemIcons(0));
  EXPECT_EQ(OedItemIconContext(), 0);
  HDC screen = GetDC(0);
  // With no strip loaded the source context is 0, and drawing has to answer FALSE instead of
  // painting.
  EXPECT_FALSE(OedDrawIconCell(screen, 0, 0, 15, 14, 0, 0, 0, iconTransparentColor));
  ReleaseDC(0, screen);
  OedFreeItemIcons();  // harmless without a strip
}

}  // namespace
