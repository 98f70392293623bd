// The size bar of a docked tool bar: lit white on black at the inner edge
// of each side; unlit one line in the window-frame colour at the edge.
#include "designer/size_bar.h"
#include "tests/designer/design_fixture.h"
#include "windows/lib_startup.h"
#include "windows/prop_block.h"
#include "windows/window_identity.h"

namespace {

using SizeBarTest = designtest::DesignTest;

TEST_F(SizeBarTest, TheBandAndLineLieAtTheInnerEdgeOfTheSide) {
  HWND bar = CreateWindow("Static", "", WS_POPUP | WS_VISIBLE, 50, 50, 120, 40, 0, 0, 0, nullptr);
  ASSERT_TRUE(bar);
  int b = GetSystemMetrics(SM_CXBORDER), c = GetSystemMetrics(SM_CYBORDER);
  struct Case {
    WORD side;
    POINT band, line;  // a point of each in window coordinates
  } cases[] = {{128, {60, 40 - c}, {60, 40 - 2 * c}},
               {16, {120 - b, 20}, {120 - 2 * b, 20}},
               {32, {b, 20}, {0, 20}},
               {64, {60, c}, {60, 0}}};
  for (const Case& k : cases) {
    FedDrawSizeBar(bar, k.side, TRUE);
    HDC dc = GetWindowDC(bar);
    EXPECT_EQ(RGB(255, 255, 255), GetPixel(dc, k.band.x, k.band.y)) << k.side;
    EXPECT_EQ(RGB(0, 0, 0), GetPixel(dc, k.line.x, k.line.y)) << k.side;
    ReleaseDC(bar, dc);
    FedDrawSizeBar(bar, k.side, FALSE);
    dc = GetWindowDC(bar);
    bool bandOutside = k.side == 128 || k.side == 16;
    POINT edge = bandOutside ? k.band : k.line, inside = bandOutside ? k.line : k.band;
    EXPECT_EQ(wndShared.windowFrame, GetPixel(dc, edge.x, edge.y)) << k.side;
    EXPECT_EQ(bandOutside ? RGB(0, 0, 0) : RGB(255, 255, 255), GetPixel(dc, inside.x, inside.y))
        << k.side << ": the row inside is the tool bar's own";
    ReleaseDC(bar, dc);
  }
  DestroyWindow(bar);
}

// A form tool bar's frame is its size bar: lit on an etched bar, plain on
// another, along the side the bar is docked on.
TEST_F(SizeBarTest, AFormToolBarPaintsItsSizeBarWithItsFrame) {
  WndCreateParams params{270, WND_CREATE_USER};
  HWND bar = CreateWindow("Tarn:FormToolBar", "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, 160, 40, form,
                          static_cast<HMENU>(32754), 0, &params);
  ASSERT_TRUE(bar);
  int c = GetSystemMetrics(SM_CYBORDER);
  for (BOOL etched : {TRUE, FALSE}) {
    WndSetFormFlags(bar, WND_FF_ETCHED_BAR, etched);
    WndSetToolBarSide(bar, 128);
    SetWindowPos(bar, HWND_TOP, 0, 0, 160, 40, SWP_NOACTIVATE | SWP_FRAMECHANGED);
    tarn::user::pump_until_idle();
    HDC dc = GetWindowDC(bar);
    if (etched) {
      EXPECT_EQ(RGB(255, 255, 255), GetPixel(dc, 80, 40 - c)) << "the band at the edge";
      EXPECT_EQ(RGB(0, 0, 0), GetPixel(dc, 80, 40 - 2 * c)) << "the line inside it";
    } else {
      EXPECT_EQ(wndShared.windowFrame, GetPixel(dc, 80, 40 - c));
    }
    ReleaseDC(bar, dc);
  }
  DestroyWindow(bar);
}

}  // namespace
