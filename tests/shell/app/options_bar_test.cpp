// The View menu's Options Bar item follows the Options Box settings:
// there while the box is docked as a bar, gone when it floats.
#include "app_fixture.h"

#include "platform/user/menus.h"
#include "shell/app/menu_state.h"
#include "shell/app/options_bar.h"

namespace {

using apptest::AppTest;

class OptionsBarTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_TRUE(Start("sample.apt"));
  }
  static int Count(HMENU menu) {
    int n = 0;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) n += GetMenuItemID(menu, i) == kOedOptionsBarCommand;
    return n;
  }
};

TEST_F(OptionsBarTest, TheItemComesOnceWithTheDockedBarAndGoesWithTheFloatingBox) {
  HMENU view = GetSubMenu(GetMenu(hwndOutlineFrame), OedMenuPos(2));
  ASSERT_TRUE(view);
  ASSERT_EQ(0, Count(view));
  OedSyncOptionsBarItem(kOptDockedBar);
  OedSyncOptionsBarItem(kOptDockedBar);
  EXPECT_EQ(1, Count(view));
  EXPECT_EQ(kOedOptionsBarCommand, GetMenuItemID(view, 2));
  char text[32] = "";
  GetMenuString(view, kOedOptionsBarCommand, text, sizeof text, MF_BYCOMMAND);
  EXPECT_STREQ("Options Ba&r", text);
  OedSyncOptionsBarItem(kOptFloatingBox);
  EXPECT_EQ(0, Count(view));
}

}  // namespace
