// The frame menu's state in a table of situations: each situation is set
// up on the sample, the menu is brought up to date as when it opens, and
// every command the table names must be enabled, grayed or checked as
// listed.
#include "app_fixture.h"

#include <functional>

#include "engine/engine.h"
#include "model/run_state.h"
#include "model/item_find.h"
#include "model/item_nav.h"
#include "model/outline.h"
#include "model/outline_header.h"
#include "model/selection.h"
#include "platform/user/menus.h"
#include "shell/app/menu_state.h"
#include "shell/edc/edc.h"
#include "shell/frame/window_commands.h"
#include "shell/views/outline_view.h"
#include "shell/views/view_redraw.h"
#include "shell/views/view_state.h"

namespace {

using apptest::AppTest;

HITEM FirstStatement() {
  for (HITEM h = ItemFindByTypePath(0, 29); h; h = ItemNextInTree(h))
    if (RunIsStatementItem(h)) return h;
  return 0;
}

struct Situation {
  const char* name;
  std::function<void()> setUp;
  std::vector<UINT> enabled, grayed, checked, unchecked;
};

class MenuStateTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    autoTileHorizontal = autoTileVertical = autoTileOneView = FALSE;
    ASSERT_TRUE(Start("sample.apt"));
  }
  void TearDown() override {
    RunState.running = FALSE;
    AppTest::TearDown();
  }
  static UINT State(UINT id) { return GetMenuState(GetMenu(hwndOutlineFrame), id, MF_BYCOMMAND); }
};

TEST_F(MenuStateTest, EveryRuleFollowsTheStateOfTheOutlineAndTheRun) {
  const std::vector<Situation> situations = {
      {"nothing marked, unchanged",
       // The opened sample's form is the current object until forgotten.
       [] {
         OutlClearSelection();
         hItemCurWindow = 0;
       },
       {800, 514, 515, 519, 520, 770, 525, 526, 580, 602, 801, 848, 862},
       {509, 522, 523, 806, 807, 808, 809, 517, 521, 765, 815, 859},
       {846, 862},
       {526, 844, 845, 811}},
      {"a statement marked",
       [] { ASSERT_TRUE(OedSelectInMainView(FirstStatement())); },
       {509, 808, 526},
       {809, 522, 523, 765},
       {},
       {}},
      {"a comment marked",
       [] {
         ASSERT_TRUE(OedSelectInMainView(FirstStatement()));
         SendMessage(hwndOutlineFrame, WM_COMMAND, 808, 0);
         tarn::user::pump_until_idle();
         HITEM remark = 0;
         for (HITEM h = ItemFindByTypePath(0, 29); h && !remark; h = ItemNextInTree(h))
           if (ItemGetType(h) == 188) remark = h;
         ASSERT_TRUE(remark);
         ASSERT_TRUE(OedSelectInMainView(remark));
       },
       {809},
       {808},
       {},
       {}},
      {"compiled code current",
       [] { OutlCurrentHeader()[ohdr::Flags] |= ohdr::fStringsAttached; },
       {526},
       {},
       {526},
       {}},
      {"running",
       [] { RunState.running = TRUE; },
       {765, 525, 800, 519, 770},
       {526, 580, 602, 801, 509, 808, 922, 512, 402, 862, 859},
       {},
       {}},
  };
  for (const Situation& s : situations) {
    SCOPED_TRACE(s.name);
    s.setUp();
    OedUpdateMenuState(3);
    for (UINT id : s.enabled) EXPECT_FALSE(State(id) & MF_GRAYED) << id;
    for (UINT id : s.grayed) EXPECT_TRUE(State(id) & MF_GRAYED) << id;
    for (UINT id : s.checked) EXPECT_TRUE(State(id) & MF_CHECKED) << id;
    for (UINT id : s.unchecked) EXPECT_FALSE(State(id) & MF_CHECKED) << id;
  }
}

TEST_F(MenuStateTest, VariableTextsNameTheirTargetsAndTheArrangePopupsAreBuilt) {
  HMENU bar = GetMenu(hwndOutlineFrame);
  char text[200];
  OutlClearSelection();
  // The opened sample's form is the current object until forgotten.
  hItemCurWindow = 0;
  OedUpdateMenuState(2);
  // Without a current window item or local section, the plain texts.
  GetMenuString(bar, 859, text, sizeof text, MF_BYCOMMAND);
  EXPECT_STREQ("Show Current &Window", text);
  GetMenuString(bar, 851, text, sizeof text, MF_BYCOMMAND);
  EXPECT_STREQ("&Static/Class Variables", text);
  EXPECT_TRUE(State(851) & MF_GRAYED);
  // The Arrange popup holds the three built popups after its separator.
  HMENU arrange = GetSubMenu(bar, OedMenuPos(4));
  ASSERT_TRUE(arrange);
  EXPECT_EQ(10, GetMenuItemCount(arrange));
  for (int pos : {7, 8, 9}) EXPECT_TRUE(GetSubMenu(arrange, pos)) << pos;
  EXPECT_EQ(0, OedMenuItemPos(GetSubMenu(arrange, 7), 910));
  EXPECT_EQ(-1, OedMenuItemPos(arrange, 910));
  // A maximised view puts its system menu in front: the popups move one on.
  ASSERT_TRUE(hwndMainView);
  SendMessage(hwndMdiClient, WM_MDIMAXIMIZE, hwndMainView, 0);
  tarn::user::pump_until_idle();
  if (GetMenuItemCount(bar) > 9) {
    EXPECT_EQ(5, OedMenuPos(4));
    EXPECT_EQ(arrange, GetSubMenu(bar, OedMenuPos(4)));
  }
}

}  // namespace
