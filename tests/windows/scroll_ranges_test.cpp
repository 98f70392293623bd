// Scroll-bar controls with and without the host's range, and scrolling a
// rectangle into view past a window that covers part of the client.
#include "platform/user/controls.h"
#include "tests/windows/app_fixture.h"
#include "windows/host_callbacks.h"
#include "windows/scroll_ranges.h"

namespace wintest {
namespace {

using ScrollRanges = AppWindowsTest;

TEST_F(ScrollRanges, AScrollBarPagesByTheHostsStepOrJumpsToItsEnd) {
  HWND bar = CreateWindow("SCROLLBAR", "", WS_POPUP | SBS_HORZ, 0, 0, 100, 16, 0, 0, 0, nullptr);
  SetScrollRange(bar, SB_CTL, 0, 100, FALSE);
  SetScrollPos(bar, SB_CTL, 50, FALSE);
  FrmScrollBarScroll(bar, SB_PAGEDOWN, 0);
  EXPECT_EQ(100, GetScrollPos(bar, SB_CTL));
  WndSetHostCallback(33, +[](HWND, int* lo, int* hi, int* line, int* page) {
    *lo = 0, *hi = 100, *line = 5, *page = 10;
  });
  SetScrollPos(bar, SB_CTL, 50, FALSE);
  FrmScrollBarScroll(bar, SB_PAGEDOWN, 0);
  EXPECT_EQ(60, GetScrollPos(bar, SB_CTL));
  FrmScrollBarScroll(bar, SB_LINEUP, 0);
  EXPECT_EQ(55, GetScrollPos(bar, SB_CTL));
  EXPECT_EQ(0, FrmScrollBarScroll(bar, 99, 0));
  WndSetHostCallback(33, static_cast<WndHostProc>(nullptr));
  DestroyWindow(bar);
}

TEST_F(ScrollRanges, AVisibleRectangleStaysAndAHiddenOneIsBroughtIn) {
  HWND w = CreateWindow("STATIC", "", WS_POPUP | WS_VISIBLE | WS_VSCROLL, 0, 0, 200, 200, 0, 0, 0, nullptr);
  SetScrollRange(w, SB_VERT, 0, 100, FALSE);
  POINT unit{8, 16};
  FrmScrollIntoView(w, 10, 10, 50, 40, unit, WS_VSCROLL);
  EXPECT_EQ(0, GetScrollPos(w, SB_VERT));
  // 100 pixels below the client's end: whole units, rounded up.
  RECT client;
  GetClientRect(w, &client);
  FrmScrollIntoView(w, 10, client.bottom + 80, 50, client.bottom + 100, unit, WS_VSCROLL);
  EXPECT_EQ((100 + 15) / 16, GetScrollPos(w, SB_VERT));
  DestroyWindow(w);
}

}  // namespace
}  // namespace wintest
