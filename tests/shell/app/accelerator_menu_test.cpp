// A menu item chosen by its accelerator is highlighted in the menu bar for
// as long as its actions run, and not at all when its Enabled When is false.
#include "app_fixture.h"

#include "platform/user/menus.h"
#include "shell/loop/main_loop.h"

namespace {

using apptest::AppTest;

constexpr LPARAM kFromAccelerator = 0x00010000;

TEST_F(AppTest, AnAcceleratorsMenuItemIsHighlightedWhileItsActionsRun) {
  std::filesystem::copy_file(apptest::SourcePath("tests/shell/app/accelerator_menu.apt"), Path("accelerator_menu.apt"));
  ASSERT_TRUE(Start("-R accelerator_menu.apt"));
  ASSERT_TRUE(RunState.running);
  HWND form = FindWindow(nullptr, "Accelerators");
  ASSERT_TRUE(form);
  HMENU bar = GetMenu(form);
  ASSERT_TRUE(bar);
  UINT go = GetMenuItemID(bar, 0), allow = GetMenuItemID(bar, 1);
  auto lit = [&] { return (GetMenuState(bar, go, MF_BYCOMMAND) & MF_HILITE) != 0; };
  int shown = 0;
  bool litWhileShown = false;
  tarn::SetMessageBoxHandler([&](HWND, const char*, const char*, UINT) {
    ++shown;
    litWhileShown = lit();
    return IDOK;
  });
  // Not yet allowed: nothing runs and nothing lights up.
  SendMessage(form, WM_COMMAND, go, kFromAccelerator);
  EXPECT_EQ(0, shown);
  EXPECT_FALSE(lit());
  SendMessage(form, WM_COMMAND, allow, 0);
  SendMessage(form, WM_COMMAND, go, kFromAccelerator);
  EXPECT_EQ(1, shown);
  EXPECT_TRUE(litWhileShown);
  EXPECT_FALSE(lit()) << "the highlight goes with the actions";
  // Chosen from the menu itself the item is not highlighted by the run.
  SendMessage(form, WM_COMMAND, go, 0);
  EXPECT_EQ(2, shown);
  EXPECT_FALSE(litWhileShown);
  MaiLeaveUserMode();
}

}  // namespace
