// Every command the frame offers in its menus or on its tool bar has a
// help text for the status bar, and selecting a menu item shows it.
#include "app_fixture.h"

#include <set>

#include "platform/kernel/resource.h"
#include "platform/user/menus.h"
#include "shell/app/frame_state.h"
#include "shell/app/toolbar_config.h"

namespace {

using apptest::AppTest;

constexpr UINT kHelpOffset = 4000;
// The MDI client lists the open windows from here on.
constexpr UINT kWindowListEnd = kOedFirstMdiChildId + 10;

bool Described(UINT id) { return id < 0xF000 && (id < kOedFirstMdiChildId || id >= kWindowListEnd); }

std::string HelpText(UINT id) {
  char text[512] = "";
  LoadString(tarn::ProgramInstance(), id + kHelpOffset, text, sizeof text);
  return text;
}


TEST_F(AppTest, EveryMenuCommandShowsItsHelpTextWhenSelected) {
  ASSERT_TRUE(Start("sample.apt"));
  HMENU menu = GetMenu(hwndOutlineFrame);
  std::vector<UINT> all;
  apptest::CollectMenuCommands(menu, &all);
  std::set<UINT> ids;
  for (UINT id : all)
    if (Described(id)) ids.insert(id);
  ASSERT_GT(ids.size(), 60u);
  HWND bar = GetDlgItem(hwndOutlineFrame, kOedStatusBarId);
  ASSERT_TRUE(bar);
  for (UINT id : ids) {
    SCOPED_TRACE(id);
    std::string help = HelpText(id);
    EXPECT_FALSE(help.empty());
    SetWindowText(bar, "");
    SendMessage(hwndOutlineFrame, WM_MENUSELECT, id, MAKELPARAM(MF_STRING, menu));
    char shown[512] = "";
    GetWindowText(bar, shown, sizeof shown);
    EXPECT_EQ(help, shown);
  }
}

TEST_F(AppTest, EveryBuiltInToolHasAHelpText) {
  ASSERT_TRUE(Start("sample.apt"));
  ASSERT_TRUE(OedToolBarConfig);
  const BYTE* table = OedToolBarConfig + tbcDefaultButtons;
  int buttons = 0;
  for (int i = 0; i < kOedToolButtons && OedToolButtonGet(table, i, tbKind) != kTbEnd; ++i) {
    if (OedToolButtonGet(table, i, tbKind) != kTbButton) continue;
    UINT command = OedToolButtonGet(table, i, tbCommand);
    if (!Described(command)) continue;
    SCOPED_TRACE(command);
    EXPECT_FALSE(HelpText(command).empty());
    ++buttons;
  }
  EXPECT_EQ(kOedToolButtons - 1, buttons);
}

}  // namespace
