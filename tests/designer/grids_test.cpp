// The two grid controls of the tool palettes: "TQToolbox" with bitmap
// cells and "TQPalette" with colour swatches, driven by their messages,
// clicks and keys.
#include <gtest/gtest.h>

#include <vector>

#include "designer/colour_grid.h"
#include "designer/tool_grid.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/global_memory.h"
#include "platform/kernel/bytes.h"
#include "platform/user/controls.h"
#include "platform/user/test_support.h"
#include "platform/user/user_constants.h"

namespace {

// Runs the two grid controls as child windows and checks the selection, size, bitmaps and colours
// they report. The fixture's parent window turns each WM_COMMAND it receives into a Notice, so a
// test can compare what the grid announced with what it answers when asked. Clicks and keys are
// sent as messages straight to the grid. The title parser and the colour spectrum are plain
// functions and are tested without a window.
struct Notice {
  WORD id;
  WORD code;
};

class GridTest : public ::testing::Test {
 protected:
  // The reset comes first, and the grid classes must be registered before Make can create a window
  // of either.
  void SetUp() override {
    tarn::user::reset_for_tests();
    FedRegisterToolGrid(0);
    FedRegisterColourGrid(0);
    tarn::user::register_recording_class("GridParent");
    parent = CreateWindow("GridParent", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, 0, 0, 0, nullptr);
    tarn::user::set_handler(parent, [this](HWND, UINT m, WPARAM wp, LPARAM lp, bool& handled) -> LRESULT {
      // WM_COMMAND is packed the 16-bit way: the control's id is in wp and the notification code
      // in the high word of lp.
      if (m == WM_COMMAND) notices.push_back({static_cast<WORD>(wp), HIWORD(lp)});
      handled = m == WM_COMMAND;
      return 0;
    });
  }
  void TearDown() override { tarn::user::reset_for_tests(); }
  // For a child window the menu argument is its id, so notices from a grid made here carry id 7.
  HWND Make(LPCSTR cls, LPCSTR text, int w, int h, DWORD style = 0) {
    return CreateWindow(cls, text, WS_CHILD | WS_VISIBLE | style, 0, 0, w, h, parent, static_cast<HMENU>(7), 0,
                        nullptr);
  }
  static HBITMAP Bitmap(int w, int h) {
    HDC screen = GetDC(0);
    HBITMAP b = CreateCompatibleBitmap(screen, w, h);
    ReleaseDC(0, screen);
    return b;
  }
  static void Click(HWND w, int x, int y) {
    SendMessage(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessage(w, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  }
  HWND parent = 0;
  std::vector<Notice> notices;
};

TEST_F(GridTest, ToolGridSelectsOnlyEnabledCellsWithABitmap) {
  HWND grid = Make("TQToolbox", "", 10, 10);
  ASSERT_TRUE(grid);
  // Rows are in the low word and columns in the high word. Two rows of four give cells 0 to 7, so
  // index 8 is refused with -3.
  EXPECT_EQ(MAKELONG(2, 4), SendMessage(grid, FED_GRID_GETDIMS, 0, 0));
  EXPECT_EQ(-3, SendMessage(grid, FED_GRID_SETBITMAP, 8, Bitmap(20, 20)));
  // Cells of 20 by 20 need a window of 85 by 42 here. The grid is resized to exactly that, since
  // the click positions below count on 20-pixel cells.
  LONG size = static_cast<LONG>(SendMessage(grid, FED_GRID_SIZEFOR, 0, MAKELONG(20, 20)));
  EXPECT_EQ(2 + 3 + 4 * 20, LOWORD(size));
  EXPECT_EQ(1 + 1 + 2 * 20, HIWORD(size));
  SetWindowPos(grid, 0, 0, 0, LOWORD(size), HIWORD(size), SWP_NOZORDER);
  for (int k = 0; k < 8; ++k) SendMessage(grid, FED_GRID_SETBITMAP, k, Bitmap(20, 20));

  // A column is 21 pixels: 20 of cell and a grid line that counts as the
  // cell before it.
  Click(grid, 21, 5);
  EXPECT_EQ(0, SendMessage(grid, FED_GRID_GETSEL, 0, 0)) << "a click on the grid line takes the cell to its left";
  Click(grid, 22, 5);
  EXPECT_EQ(1, SendMessage(grid, FED_GRID_GETSEL, 0, 0));
  Click(grid, 5, 21);
  EXPECT_EQ(0, SendMessage(grid, FED_GRID_GETSEL, 0, 0)) << "and the line below a cell takes the cell above";
  // Cells are numbered along the rows: column 0 of row 1 is 1 * 4 + 0 = 4.
  Click(grid, 5, 23);
  EXPECT_EQ(4, SendMessage(grid, FED_GRID_GETSEL, 0, 0));
  // The four clicks chose 0, 1, 0 and 4, a change each time, so each one gave a notice.
  ASSERT_EQ(4u, notices.size());
  EXPECT_EQ(7, notices[0].id);
  EXPECT_EQ(FED_GRID_SELCHANGE, notices[0].code);

  SendMessage(grid, FED_GRID_ENABLECELL, 5, 0);
  // The point (30, 30) lies in column 1 of row 1, which is the disabled cell 5.
  Click(grid, 30, 30);
  EXPECT_EQ(4, SendMessage(grid, FED_GRID_GETSEL, 0, 0)) << "a disabled cell cannot be chosen";
  notices.clear();
  SendMessage(grid, FED_GRID_ENABLECELL, 4, 0);
  EXPECT_EQ(-1, SendMessage(grid, FED_GRID_GETSEL, 0, 0)) << "disabling the selected cell deselects it";
  ASSERT_EQ(1u, notices.size());
  EXPECT_EQ(0, SendMessage(grid, FED_GRID_SELECT, 1, 1));
  EXPECT_EQ(1, SendMessage(grid, FED_GRID_GETSEL, 0, 0));
  // The result is 0 for the disabled cell 5 as it was for cell 1, so only FED_GRID_GETSEL tells
  // whether a selection took place.
  EXPECT_EQ(0, SendMessage(grid, FED_GRID_SELECT, 5, 1));
  EXPECT_EQ(1, SendMessage(grid, FED_GRID_GETSEL, 0, 0)) << "selecting a disabled cell changes nothing";
  EXPECT_EQ(-3, SendMessage(grid, FED_GRID_SELECT, 9, 1));
  EXPECT_EQ(1u, notices.size()) << "selecting by message does not notify";
}

TEST_F(GridTest, ToolGridKeepsItsCellsInIndexOrderWhenReshaped) {
  HWND grid = Make("TQToolbox", "", 84, 42, FED_GRID_TOGGLE);
  HBITMAP first = Bitmap(20, 20), last = Bitmap(20, 20);
  SendMessage(grid, FED_GRID_SETBITMAP, 0, first);
  SendMessage(grid, FED_GRID_SETBITMAP, 7, last);
  // Eight cells shrink to five. Cell 0 keeps its bitmap, and the one from cell 7 is not moved into
  // the new last cell 4.
  EXPECT_EQ(0, SendMessage(grid, FED_GRID_SETDIMS, 0, MAKELONG(1, 5)));
  EXPECT_EQ(MAKELONG(1, 5), SendMessage(grid, FED_GRID_GETDIMS, 0, 0));
  EXPECT_EQ(first, static_cast<HBITMAP>(SendMessage(grid, FED_GRID_GETBITMAP, 0, 0)));
  EXPECT_EQ(0, SendMessage(grid, FED_GRID_GETBITMAP, 4, 0)) << "the surplus cells' bitmaps are gone";
  EXPECT_EQ(-3, SendMessage(grid, FED_GRID_SETDIMS, 0, MAKELONG(1000, 1000))) << "more cells than a record holds";
  // A refused size leaves the grid as it was, still one row of five.
  EXPECT_EQ(MAKELONG(1, 5), SendMessage(grid, FED_GRID_GETDIMS, 0, 0));
  // With the toggle style a click on the selected cell deselects it.
  Click(grid, 3, 3);
  EXPECT_EQ(0, SendMessage(grid, FED_GRID_GETSEL, 0, 0));
  Click(grid, 3, 3);
  EXPECT_EQ(-1, SendMessage(grid, FED_GRID_GETSEL, 0, 0));
}

TEST(ColourGrid, TheTitleGivesRowsAndColumns) {
  struct Case {
    const char* text;
    int rows, columns;
  };
  // Any text between the two numbers is skipped. With fewer than two numbers, or a zero among
  // them, both values fall back to 2 rows and 4 columns: "0 5" does not keep its 5.
  const Case cases[] = {{"3 5", 3, 5}, {"rows 3, columns 5", 3, 5}, {"", 2, 4},      {"7", 2, 4},
                        {"0 5", 2, 4}, {"12x1", 12, 1},             {"palette", 2, 4}};
  for (const Case& c : cases) {
    int rows = 0, columns = 0;
    FedParseGridSize(c.text, &rows, &columns);
    EXPECT_EQ(c.rows, rows) << c.text;
    EXPECT_EQ(c.columns, columns) << c.text;
  }
  int rows = 0, columns = 0;
  FedParseGridSize("                                                  3 5", &rows, &columns);
  EXPECT_EQ(2, rows) << "only the first 50 characters count";
}

TEST(ColourGrid, TheSpectrumRunsFromBlackThroughTheHuesToWhite) {
  // 15 cells: segments of two cells each.
  const COLORREF expected[15] = {RGB(0, 0, 0),     RGB(127, 0, 0),   RGB(255, 0, 0),     RGB(255, 127, 0),
                                 RGB(255, 255, 0), RGB(128, 255, 0), RGB(0, 255, 0),     RGB(0, 255, 127),
                                 RGB(0, 255, 255), RGB(0, 128, 255), RGB(0, 0, 255),     RGB(127, 0, 255),
                                 RGB(255, 0, 255), RGB(255, 127, 255), RGB(255, 255, 255)};
  // Fifteen cells make 14 steps over seven segments, so the odd cells are midpoints. In whole
  // numbers half of 255 is 127, which leaves a rising component at 127 (cell 1) and a falling one
  // at 255 - 127 = 128 (cell 5).
  for (int k = 0; k < 15; ++k) EXPECT_EQ(expected[k], FedSpectrumColour(k, 15)) << "cell " << k;
  EXPECT_EQ(RGB(255, 0, 0), FedSpectrumColour(0, 1)) << "a grid of one cell is pure red";
}

TEST_F(GridTest, ColourGridMovesItsSelectionByKeysAndClicks) {
  HWND grid = Make("TQPalette", "3 5", 150, 90);
  ASSERT_TRUE(grid);
  auto block = static_cast<HGLOBAL>(SendMessage(grid, FED_PAL_GETCOLOURS, 0, 0));
  auto* p = static_cast<BYTE*>(GlobalLock(block));
  ASSERT_TRUE(p);
  // The block starts with the columns and then the rows, the reverse of the title's order. One
  // 4-byte colour per cell follows, so the last cell, 14, is at offset 4 + 4 * 14 = 60.
  EXPECT_EQ(5, tarn::get16(p));
  EXPECT_EQ(3, tarn::get16(p + 2));
  EXPECT_EQ(RGB(255, 255, 255), tarn::get32(p + 4 + 4 * 14));
  GlobalUnlock(block);
  EXPECT_EQ(DLGC_WANTARROWS, SendMessage(grid, WM_GETDLGCODE, 0, 0));

  SetFocus(grid);
  struct Step {
    UINT key;
    int selected;
  };
  // Each step starts from the cell the previous one left. Left and right wrap between 0 and 14.
  // Down adds a row of 5 and, past the bottom, goes to the top of the next column: 10 leads to 1,
  // and 14 to 0. Up from 0 is the reverse and gives 14.
  const Step steps[] = {{VK_END, 14},  {VK_RIGHT, 0}, {VK_LEFT, 14}, {VK_HOME, 0},  {VK_UP, 14},
                        {VK_DOWN, 0},  {VK_DOWN, 5},  {VK_DOWN, 10}, {VK_DOWN, 1}, {VK_BACK, 0}};
  for (const Step& s : steps) {
    SendMessage(grid, WM_KEYDOWN, s.key, 0);
    EXPECT_EQ(s.selected, SendMessage(grid, FED_PAL_GETSEL, 0, 0)) << "key " << s.key;
  }
  notices.clear();
  // Five columns in 150 pixels and three rows in 90 make 30-pixel cells, so (45, 45) is the middle
  // of column 1, row 1: cell 1 * 5 + 1 = 6.
  Click(grid, 30 + 15, 30 + 15);
  EXPECT_EQ(6, SendMessage(grid, FED_PAL_GETSEL, 0, 0));
  EXPECT_EQ(1u, notices.size());
  Click(grid, 30, 30);
  EXPECT_EQ(6, SendMessage(grid, FED_PAL_GETSEL, 0, 0)) << "between the swatches the selection stays";
  // The result is the selection from before the call, 6, and not the new one. Index 15 is one past
  // the last cell and gives -2.
  EXPECT_EQ(6, SendMessage(grid, FED_PAL_SETSEL, 2, 0));
  EXPECT_EQ(-2, SendMessage(grid, FED_PAL_SETSEL, 15, 0));
}

}  // namespace
