// A form tool bar keeps a border for its size bar, doubled when it is
// etched, and paints the size bar there whenever its frame is painted.
#include <gtest/gtest.h>

#include "tests/windows/library_fixture.h"
#include "windows/design_hooks.h"
#include "windows/window_identity.h"

namespace {

using ToolBarBorder = WindowLibraryTest;

// The last size bar call and the number of calls. It is a global because the designer routine is a
// plain function with no context argument.
struct SizeBarCall {
  HWND bar = 0;
  WORD side = 0;
  BOOL lit = FALSE;
  int calls = 0;
} drawn;

void NoteSizeBar(HWND bar, WORD side, BOOL lit) {
  drawn.bar = bar;
  drawn.side = side;
  drawn.lit = lit;
  ++drawn.calls;
}

// How far the client area starts inside the window, which is the width of the left and top
// borders: a window at 10 whose client starts at 12 gives 2.
POINT ClientOrigin(HWND w) {
  RECT wr;
  GetWindowRect(w, &wr);
  POINT p{0, 0};
  ClientToScreen(w, &p);
  return POINT{p.x - wr.left, p.y - wr.top};
}

TEST_F(ToolBarBorder, TheBorderHoldsTheSizeBarOfTheBarsSide) {
  WndDesignerRoutines r{};
  r.drawSizeBar = NoteSizeBar;
  WndInstallDesignerRoutines(&r);
  HWND form = Form();
  HWND bar = Make("Tarn:FormToolBar", 270, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, form, 32754, WND_CREATE_USER, 0, 0, 200, 40);
  ASSERT_TRUE(bar);
  int bx = GetSystemMetrics(SM_CXBORDER), by = GetSystemMetrics(SM_CYBORDER);
  // With a system border of 1 pixel, an etched bar of 200 by 40 keeps a client area of 196 by 36,
  // a plain one 198 by 38.
  struct Case {
    BOOL etched;
    WORD side;
    int borders;
  } cases[] = {{FALSE, 128, 1}, {TRUE, 16, 2}, {FALSE, 64, 1}, {TRUE, 32, 2}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.side);
    WndSetFormFlags(bar, WND_FF_ETCHED_BAR, k.etched);
    WndSetToolBarSide(bar, k.side);
    // The size does not change, so SWP_FRAMECHANGED is what has the border worked out again for
    // the new flags.
    SetWindowPos(bar, 0, 0, 0, 200, 40, SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    RECT c;
    GetClientRect(bar, &c);
    EXPECT_EQ(200 - 2 * k.borders * bx, c.right);
    EXPECT_EQ(40 - 2 * k.borders * by, c.bottom);
    POINT at = ClientOrigin(bar);
    EXPECT_EQ(k.borders * bx, at.x);
    EXPECT_EQ(k.borders * by, at.y);
    // Cleared just before the pump, so that an earlier case's call cannot satisfy the checks
    // below.
    drawn = SizeBarCall{};
    tarn::user::pump_until_idle();
    EXPECT_LE(1, drawn.calls) << "a moved or sized bar paints its size bar";
    EXPECT_EQ(bar, drawn.bar);
    EXPECT_EQ(k.side, drawn.side);
    EXPECT_EQ(k.etched, drawn.lit);
  }
  // Later tests must not go on calling NoteSizeBar.
  WndInstallDesignerRoutines(nullptr);
}

TEST_F(ToolBarBorder, WithoutTheDesignerTheBorderTakesTheBarBrush) {
  HWND form = Form();
  HWND bar = Make("Tarn:FormToolBar", 270, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, form, 32754, WND_CREATE_USER, 0, 0, 200, 40);
  ASSERT_TRUE(bar);
  WndSetToolBarSide(bar, 128);
  tarn::user::pump_until_idle();
  HDC dc = GetWindowDC(bar);
  int by = GetSystemMetrics(SM_CYBORDER);
  // A window DC counts from the window's corner, borders included. With a 1-pixel border row 39 is
  // the bottom border and row 38 already client area.
  EXPECT_EQ(wndShared.windowFrame, GetPixel(dc, 100, 40 - by));
  EXPECT_NE(wndShared.windowFrame, GetPixel(dc, 100, 40 - by - 1)) << "the client area is the bar's own";
  ReleaseDC(bar, dc);
}

}  // namespace
