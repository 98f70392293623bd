// After a modal box of the outline frame closes, the keyboard is the
// frame's again: the focus is back in the active view.
#include "app_fixture.h"

#include "shell/views/view_state.h"

namespace {

using apptest::AppTest;

TEST_F(AppTest, ClosingAModalBoxGivesTheKeyboardBackToTheView) {
  ASSERT_TRUE(Start("sample.apt"));
  struct Case {
    const char* what;
    WPARAM command;
  };
  for (const Case& c : {Case{"Statistics", 528}, Case{"About", 500}}) {
    SCOPED_TRACE(c.what);
    HWND focusBefore = GetFocus();
    ASSERT_NE(HWND(0), focusBefore);
    bool shown = false;
    tarn::user::set_idle_hook([&] {
      HWND active = GetActiveWindow();
      if (shown || !active || active == hwndOutlineFrame) return false;
      shown = true;
      tarn::user::inject_key(VK_RETURN);
      return true;
    });
    SendMessage(hwndOutlineFrame, WM_COMMAND, c.command, 0);
    tarn::user::set_idle_hook(nullptr);
    tarn::user::pump_until_idle();
    EXPECT_TRUE(shown);
    EXPECT_EQ(hwndOutlineFrame, GetActiveWindow());
    EXPECT_EQ(focusBefore, GetFocus());
  }
}

}  // namespace
