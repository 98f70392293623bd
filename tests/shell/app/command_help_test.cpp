// Every command the frame offers in its menus or on its tool bar has a
// help text for the status bar, and selecting a menu item shows it.
#include "app_fixture.h"

#include <set>

#include "platform/kernel/resource.h"
#include "platform/user/menus.h"
#include "shell/app/frame_state.h"
#include "shell/app/toolbar_config.h"
#include "model/item_find.h"
#include "platform/user/winhelp.h"
#include "shell/views/outline_view.h"
#include "shell/views/view_redraw.h"
#include "shell/views/view_state.h"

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

namespace {

// Walking the menus with the keys: each highlighted entry shows its own
// help text, a popup's title none; the help pages that would only say
// there is no help viewer are grey.
TEST_F(AppTest, TheMenusWalkedByKeysShowEachEntrysHelp) {
  ASSERT_TRUE(Start("sample.apt"));
  HWND bar = GetDlgItem(hwndOutlineFrame, kOedStatusBarId);
  static std::vector<std::string> seen;
  seen.clear();
  static int steps;
  steps = 0;
  // Alt opens the bar, Down the File popup, then Down twice, Right to the
  // Edit popup and Down once; each step's status text is kept.
  static const UINT keys[] = {VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT, VK_DOWN, VK_ESCAPE, VK_ESCAPE, VK_ESCAPE};
  static HWND statusBar;
  statusBar = bar;
  tarn::user::set_idle_hook([] {
    if (steps >= static_cast<int>(std::size(keys))) return false;
    char text[512] = "";
    GetWindowText(statusBar, text, sizeof text);
    seen.push_back(text);
    tarn::user::inject_key(keys[steps++]);
    return true;
  });
  SetActiveWindow(hwndOutlineFrame);
  SetFocus(hwndOutlineFrame);
  tarn::user::inject_key(VK_MENU);
  tarn::user::pump_until_idle();
  tarn::user::set_idle_hook(nullptr);
  ASSERT_GE(seen.size(), 6u);
  // File's first three entries, then Edit's second.
  EXPECT_EQ(HelpText(514), seen[1]) << "New";
  EXPECT_EQ(HelpText(515), seen[2]) << "Open";
  for (const std::string& s : seen) EXPECT_NE("Activate a window", s);

  HMENU help = GetSubMenu(GetMenu(hwndOutlineFrame), GetMenuItemCount(GetMenu(hwndOutlineFrame)) - 1);
  SendMessage(hwndOutlineFrame, WM_INITMENU, reinterpret_cast<WPARAM>(GetMenu(hwndOutlineFrame)), 0);
  for (UINT id : {771u, 773u, 774u}) EXPECT_TRUE(GetMenuState(help, id, MF_BYCOMMAND) & MF_GRAYED) << id;
  EXPECT_FALSE(GetMenuState(help, 500, MF_BYCOMMAND) & MF_GRAYED) << "About";
}

}  // namespace

namespace {

// The help message reaches the frame's context help from a view too, and
// a new current window item has the frame's tool bar refreshed.
TEST_F(AppTest, AViewPassesTheHelpMessageAndTheCurrentObjectRefreshesTheToolBar) {
  ASSERT_TRUE(Start("sample.apt"));
  tarn::user::clear_help_requests();
  SendMessage(hwndMainView, 0x83FF, 0, 0);
  tarn::user::pump_until_idle();
  EXPECT_FALSE(tarn::user::help_requests().empty());

  MSG queued;
  while (PeekMessage(&queued, hwndOutlineFrame, 0x300C, 0x300C, PM_REMOVE)) {
  }
  HITEM table = ItemFindByTypePath(0, 29, 2);
  ASSERT_TRUE(table);
  OedSetCurWindowItem(table);
  EXPECT_TRUE(PeekMessage(&queued, hwndOutlineFrame, 0x300C, 0x300C, PM_NOREMOVE));
}

}  // namespace

namespace {

// A selection made in a view shows the item's path in the status bar at
// once, not only at the next pointer move.
TEST_F(AppTest, ASelectionShowsItsPathInTheStatusBar) {
  ASSERT_TRUE(Start("sample.apt"));
  HITEM function = ItemFirstChild(ItemFindByTypePath(0, 29, 124, 134));
  ASSERT_TRUE(function);
  HWND bar = GetDlgItem(hwndOutlineFrame, kOedStatusBarId);
  SetWindowText(bar, "");
  ASSERT_TRUE(OedSelectItem(function, 1, 0));
  SetFocus(hwndMainView);
  tarn::user::inject_key(VK_RIGHT);  // the next line: its Description
  tarn::user::pump_until_idle();
  char shown[512] = "";
  GetWindowText(bar, shown, sizeof shown);
  EXPECT_NE(std::string::npos, std::string(shown).find("[Function: Greeting]")) << shown;
}

}  // namespace
