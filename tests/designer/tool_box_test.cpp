// The Tools box: its grids choose the current tool and follow it, the
// wide shape gives five cells a row, and its buttons make new windows.
#include "designer/tool_box.h"
#include "designer/tool_grid.h"
#include "tests/designer/design_fixture.h"

namespace {

using designtest::DesignTest;

// Tests the Tools box by clicking in its two grids and comparing their selection with the
// designer's current tool, in both directions. The grids share one current tool, so choosing in
// one empties the other's selection. The wide or narrow shape is a setting outside the box, which
// the fixture puts back to narrow after a test.
int TopLevelForms() {
  int n = 0;
  EnumWindows(
      [](HWND w, LPARAM count) -> BOOL {
        // The count travels through the LPARAM because the callback has to be a plain function.
        if (WndIsOwnWindow(w) && WndGetItemType(w) == 1) ++*reinterpret_cast<int*>(count);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&n));
  return n;
}

class ToolsBoxTest : public DesignTest {
 protected:
  void SetUp() override {
    DesignTest::SetUp();
    box = FedCreateToolsBox(0);
    ASSERT_TRUE(box);
    pointers = GetDlgItem(box, FED_TOOLS_POINTERS);
    objects = GetDlgItem(box, FED_TOOLS_OBJECTS);
    ASSERT_TRUE(pointers && objects);
  }
  void TearDown() override {
    // Done even when the test has closed the box, as the shape outlives it.
    FedSetWidePalette(box, FALSE);
    if (IsWindow(box)) SendMessage(box, WM_CLOSE, 0, 0);
    DesignTest::TearDown();
  }
  // A click in the middle of a cell of a grid of 24 by 22 cells.
  static void ClickCell(HWND grid, int cell) {
    // The low word holds the rows, the high word the columns. Cells are 25 by 23 apart with their
    // dividing line: cell 8 in four columns is column 0 of row 2, so the click falls on (13, 58).
    int columns = HIWORD(SendMessage(grid, FED_GRID_GETDIMS, 0, 0));
    int x = 1 + (cell % columns) * 25 + 12, y = 1 + (cell / columns) * 23 + 11;
    SendMessage(grid, WM_LBUTTONDOWN, MK_LBUTTON, At(x, y));
    SendMessage(grid, WM_LBUTTONUP, 0, At(x, y));
  }
  static int Selected(HWND grid) { return static_cast<int>(SendMessage(grid, FED_GRID_GETSEL, 0, 0)); }
  HWND box = 0, pointers = 0, objects = 0;
};

TEST_F(ToolsBoxTest, ACellMakesItsToolCurrentAndTheGridsFollowTheTool) {
  EXPECT_EQ(box, FedToolsBox());
  EXPECT_EQ(MAKELONG(1, 4), SendMessage(pointers, FED_GRID_GETDIMS, 0, 0));
  EXPECT_EQ(MAKELONG(5, 4), SendMessage(objects, FED_GRID_GETDIMS, 0, 0));
  EXPECT_EQ(0, Selected(pointers)) << "the pointer is current";
  ClickCell(objects, 8);
  EXPECT_EQ(6, FedCurrentTool());
  // -1 means that no cell is selected.
  EXPECT_EQ(-1, Selected(pointers));
  ClickCell(pointers, 1);
  EXPECT_EQ(FED_TOOL_SELECTOR, FedCurrentTool());
  EXPECT_EQ(-1, Selected(objects));

  struct Case {
    WORD tool, sub;
    HWND* grid;
    int cell;
  };
  // Tool 3 appears twice because its sub-type picks the cell: 273 gives cell 15, and 0 gives cell
  // 14.
  const Case cases[] = {{4, 0, &objects, 4},     {3, 273, &objects, 15}, {3, 0, &objects, 14},
                        {13, 0, &objects, 6},    {24, 0, &pointers, 2},  {23, 0, &pointers, 0}};
  for (const Case& c : cases) {
    FedSetCurrentTool(c.tool, c.sub, FALSE);
    FedToolsBoxRefresh(0);
    EXPECT_EQ(c.cell, Selected(*c.grid)) << "tool " << c.tool;
    EXPECT_EQ(-1, Selected(*c.grid == objects ? pointers : objects)) << "tool " << c.tool;
  }
  // The last row's tool 23 is the grabber.
  EXPECT_EQ(FED_TOOL_GRABBER, FedCurrentTool());
}

TEST_F(ToolsBoxTest, TheWideShapeHasFiveCellsARowAndAnEmptyFifthPointerCell) {
  SendMessage(box, WM_SYSCOMMAND, FED_TOOLS_WIDE, 0);
  EXPECT_TRUE(FedIsWidePalette());
  EXPECT_EQ(MAKELONG(1, 5), SendMessage(pointers, FED_GRID_GETDIMS, 0, 0));
  // Four rows of five hold the same 20 cells as five rows of four.
  EXPECT_EQ(MAKELONG(4, 5), SendMessage(objects, FED_GRID_GETDIMS, 0, 0));
  ClickCell(pointers, 4);
  EXPECT_EQ(0, Selected(pointers)) << "the fifth cell is empty and cannot be chosen";
  ClickCell(objects, 8);
  EXPECT_EQ(6, FedCurrentTool()) << "the cells keep their tools in the new shape";
  SendMessage(box, WM_SYSCOMMAND, FED_TOOLS_NARROW, 0);
  EXPECT_EQ(MAKELONG(5, 4), SendMessage(objects, FED_GRID_GETDIMS, 0, 0));
}

TEST_F(ToolsBoxTest, TheFormButtonMakesANewFormAndClosingForgetsTheBox) {
  // The fixture may already have forms open, so the difference counts, not the total.
  int before = TopLevelForms();
  SendMessage(box, WM_COMMAND, FED_TOOLS_FORM, MAKELPARAM(GetDlgItem(box, FED_TOOLS_FORM), BN_CLICKED));
  EXPECT_EQ(before + 1, TopLevelForms());
  SendMessage(box, WM_CLOSE, 0, 0);
  EXPECT_EQ(0, FedToolsBox());
  EXPECT_FALSE(IsWindow(box));
}

}  // namespace
