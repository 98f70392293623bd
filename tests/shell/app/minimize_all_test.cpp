// Minimize All from the frame's system menu: the frame goes to an icon
// with the design windows hidden, and they come back with the frame.
#include "app_fixture.h"

#include "platform/user/menus.h"
#include "platform/user/user_constants.h"
#include "shell/app/minimize_all.h"
#include "shell/frame/frame_services.h"

namespace {

using apptest::AppTest;

class MinimizeAllTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_TRUE(Start("sample.apt"));
  }
};

TEST_F(MinimizeAllTest, TheItemFollowsMinimizeAndHidesTheDesignWindowsUntilTheFrameIsRestored) {
  HMENU menu = GetSystemMenu(hwndOutlineFrame, FALSE);
  ASSERT_TRUE(menu);
  int at = -1;
  for (int i = 0; i < GetMenuItemCount(menu); ++i)
    if (GetMenuItemID(menu, i) == kOedMinimizeAllCommand) at = i;
  ASSERT_GT(at, 0);
  EXPECT_EQ(static_cast<UINT>(SC_MINIMIZE), GetMenuItemID(menu, at - 1));
  char text[32] = "";
  GetMenuString(menu, kOedMinimizeAllCommand, text, sizeof text, MF_BYCOMMAND);
  EXPECT_STREQ("Minimize &All", text);

  HWND form = OedNewTopLevelWindowItem(1);
  ASSERT_TRUE(form);
  ASSERT_TRUE(IsWindowVisible(form));
  SendMessage(hwndOutlineFrame, WM_SYSCOMMAND, kOedMinimizeAllCommand, 0);
  tarn::user::pump_until_idle();
  EXPECT_TRUE(IsIconic(hwndOutlineFrame));
  EXPECT_FALSE(IsWindowVisible(form));
  EXPECT_TRUE(minimizedAll);
  // The menu offers it again only once the frame is back.
  SendMessage(hwndOutlineFrame, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELONG(0, 1));
  EXPECT_TRUE(GetMenuState(menu, kOedMinimizeAllCommand, MF_BYCOMMAND) & MF_GRAYED);

  SendMessage(hwndOutlineFrame, WM_SYSCOMMAND, SC_RESTORE, 0);
  tarn::user::pump_until_idle();
  EXPECT_FALSE(IsIconic(hwndOutlineFrame));
  EXPECT_TRUE(IsWindowVisible(form));
  EXPECT_FALSE(minimizedAll);
  SendMessage(hwndOutlineFrame, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELONG(0, 1));
  EXPECT_FALSE(GetMenuState(menu, kOedMinimizeAllCommand, MF_BYCOMMAND) & MF_GRAYED);
}

}  // namespace
