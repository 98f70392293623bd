// Placing new objects with the object tools: the new item under the
// form's contents, its default size, dragging it larger, and the tool
// that stays or returns to the pointer.
#include "tests/designer/design_fixture.h"

namespace {

using designtest::DesignTest;

int Scaled(int hundredths, int charSize) { return (hundredths * charSize + 50) / 100; }

TEST_F(DesignTest, AClickPlacesTheObjectAtItsDefaultSizeAndSelectsItAlone) {
  struct Case {
    WORD tool;
    int width, height;  // hundredths of the character size
  };
  const Case cases[] = {{4, 825, 150}, {5, 1000, 400}, {6, 1200, 175}, {7, 1400, 150}, {8, 1400, 150},
                        {9, 375, 200}, {12, 825, 100}, {14, 1200, 500}};
  POINT ch = FedFormCharSize(form);
  int y = 10;
  for (const Case& c : cases) {
    HWND made = Click(c.tool, POINT{20, y});
    ASSERT_TRUE(made) << "tool " << c.tool;
    RECT r = RectOf(made);
    EXPECT_EQ(Scaled(c.width, ch.x), r.right - r.left) << "tool " << c.tool;
    EXPECT_EQ(Scaled(c.height, ch.y), r.bottom - r.top) << "tool " << c.tool;
    EXPECT_EQ(20, r.left);
    EXPECT_EQ(y, r.top);
    HITEM item = ItemOfWindow(made);
    EXPECT_EQ(contents, ItemParent(item));
    EXPECT_EQ(c.tool, ItemGetType(item));
    EXPECT_EQ(Units(r.left, false), Stored(made, itype::WindowLeft));
    EXPECT_EQ(Units(r.right - r.left, false), Stored(made, itype::WindowWidth));
    EXPECT_TRUE(Marked(made));
    int marked = 0;
    for (HWND w : Objects()) marked += Marked(w);
    EXPECT_EQ(1, marked) << "placing without Shift clears the selection first";
    EXPECT_EQ(FED_TOOL_GRABBER, FedCurrentTool()) << "the tool returns to the pointer";
    y += r.bottom - r.top + 4;
  }
}

TEST_F(DesignTest, PreserveToolSelectionKeepsTheTool) {
  WndSetGlobalFlags(1, TRUE);
  ASSERT_TRUE(Click(6, POINT{10, 10}));
  EXPECT_EQ(6, FedCurrentTool());
  ASSERT_TRUE(Click(6, POINT{10, 80}));
  EXPECT_EQ(2u, Objects().size());
  WndSetGlobalFlags(1, FALSE);
  EXPECT_EQ(FED_TOOL_GRABBER, FedCurrentTool()) << "unlocking the tool goes back to the pointer";
}

TEST_F(DesignTest, DraggingSizesOnlyTheSidesTheToolMayChange) {
  POINT ch = FedFormCharSize(form);
  // A push button grows in width only; its height stays the default.
  HWND button = Place(6, POINT{10, 10}, POINT{200, 150});
  ASSERT_TRUE(button);
  RECT r = RectOf(button);
  EXPECT_EQ(200 - 10, r.right - r.left);
  EXPECT_EQ(Scaled(175, ch.y), r.bottom - r.top);
  // A list box follows the pointer both ways but not below its minimum.
  HWND list = Place(14, POINT{10, 60}, POINT{12, 62});
  ASSERT_TRUE(list);
  r = RectOf(list);
  EXPECT_EQ(Scaled(400, ch.x), r.right - r.left);
  EXPECT_EQ(Scaled(200, ch.y), r.bottom - r.top);
  // A frame has no minimum: dragged up and left of its start it flips.
  HWND frame = Place(16, POINT{150, 150}, POINT{100, 120});
  ASSERT_TRUE(frame);
  r = RectOf(frame);
  EXPECT_EQ(100, r.left);
  EXPECT_EQ(120, r.top);
  EXPECT_EQ(150, r.right);
  EXPECT_EQ(150, r.bottom);
}

TEST_F(DesignTest, PlacingSnapsTheStartToTheGrid) {
  WndSetFormFlags(form, WND_FF_SNAP, TRUE);
  POINT cell = FedGridCell(form);
  ASSERT_GT(cell.x, 1);
  HWND made = Click(6, POINT{3 * cell.x + 2, 2 * cell.y + 1});
  ASSERT_TRUE(made);
  RECT r = RectOf(made);
  EXPECT_EQ(3 * cell.x - 1, r.left) << "grid points lie one pixel before each multiple of the cell";
  EXPECT_EQ(2 * cell.y - 1, r.top);
}

}  // namespace
