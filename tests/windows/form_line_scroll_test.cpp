// Holding a form's horizontal arrow scrolls further with each repeat.
#include "tests/windows/app_fixture.h"
#include "windows/geometry.h"

namespace wintest {
namespace {

using FormLineScroll = AppWindowsTest;

// Steps of 1, 2 and 3 units lead to positions 1, 3 and 6. A press on the bar resets the step,
// giving 7. Turning round does not: the next step is 2, back to 5.
TEST_F(FormLineScroll, RepeatsGrowUntilAPressOnTheBarStartsAgain) {
  Open("tests/windows/apps/bars_sync.apt");
  HWND form = Build(Find("Form Window:", "frmPlain"), FALSE);
  ASSERT_TRUE(form);
  int lo = 0, hi = 0;
  GetScrollRange(form, SB_HORZ, &lo, &hi);
  // A range this long keeps the end stop from cutting the first steps short.
  ASSERT_GT(hi, 20);
  auto line = [form](int code) {
    SendMessage(form, WM_HSCROLL, static_cast<WPARAM>(code), 0);
    return GetScrollPos(form, SB_HORZ);
  };
  SendMessage(form, WM_NCRBUTTONDOWN, HTHSCROLL, 0);
  EXPECT_EQ(1, line(SB_LINEDOWN));
  EXPECT_EQ(3, line(SB_LINEDOWN));
  EXPECT_EQ(6, line(SB_LINEDOWN));
  SendMessage(form, WM_NCRBUTTONDOWN, HTHSCROLL, 0);
  EXPECT_EQ(7, line(SB_LINEDOWN));
  EXPECT_EQ(5, line(SB_LINEUP));
  // The step never passes a third of the client width.
  RECT client;
  GetClientRect(form, &client);
  POINT units{};
  WndGetScrollUnits(form, &units);
  int most = client.right / 3 / units.x;
  SendMessage(form, WM_NCRBUTTONDOWN, HTHSCROLL, 0);
  SetScrollPos(form, SB_HORZ, 0, FALSE);
  int before = 0;
  for (int i = 0; i < most + 3; ++i) {
    int pos = line(SB_LINEDOWN);
    // At the end of the range the position stops moving, so the remaining repeats would show
    // nothing about the step.
    if (pos == hi) break;
    EXPECT_LE(pos - before, most);
    before = pos;
  }
}

}  // namespace
}  // namespace wintest
