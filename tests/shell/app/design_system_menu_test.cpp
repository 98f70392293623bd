// A design window's system menu: the design items and copies of the
// frame's Edit, View and Arrange popups without the frame-only commands
// (and, for a table window, without the form-only ones), never starting
// or ending with a separator.
#include "app_fixture.h"

#include <set>

#include "platform/user/menus.h"
#include "shell/app/design_system_menu.h"
#include "shell/app/menu_state.h"
#include "shell/frame/frame_services.h"

namespace {

using apptest::AppTest;

class DesignSystemMenuTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_TRUE(Start("sample.apt"));
  }
  // Every command id under the menu; checks each popup's ends on the way.
  static std::set<UINT> Commands(HMENU menu, bool checkEnds) {
    std::set<UINT> ids;
    int n = GetMenuItemCount(menu);
    if (checkEnds && n > 0) {
      EXPECT_FALSE(GetMenuState(menu, 0, MF_BYPOSITION) & MF_SEPARATOR);
      EXPECT_FALSE(GetMenuState(menu, n - 1, MF_BYPOSITION) & MF_SEPARATOR);
    }
    for (int i = 0; i < n; ++i) {
      if (HMENU sub = GetSubMenu(menu, i)) {
        std::set<UINT> inner = Commands(sub, true);
        ids.insert(inner.begin(), inner.end());
      } else if (!(GetMenuState(menu, i, MF_BYPOSITION) & MF_SEPARATOR)) {
        ids.insert(GetMenuItemID(menu, i));
      }
    }
    return ids;
  }
};

TEST_F(DesignSystemMenuTest, FormsAndTablesGetTheirCopiesOfTheOutlinePopups) {
  HWND form = OedNewTopLevelWindowItem(1);
  ASSERT_TRUE(form);
  std::set<UINT> f = Commands(GetSystemMenu(form, FALSE), false);
  // A table window's copies of the same popups.
  HMENU bar = GetMenu(hwndOutlineFrame);
  HMENU tableMenu = CreatePopupMenu();
  for (int n : {1, 2, 4})
    AppendMenu(tableMenu, MF_POPUP, static_cast<UINT>(OedCopyPopup(2, GetSubMenu(bar, OedMenuPos(n)))), "copy");
  std::set<UINT> t = Commands(tableMenu, false);
  DestroyMenu(tableMenu);
  for (UINT id : {1u, 2u, 3u, 524u, 505u, 806u, 602u, 865u}) EXPECT_TRUE(f.count(id)) << id;
  for (UINT id : {524u, 505u, 918u}) EXPECT_TRUE(t.count(id)) << id;
  for (UINT id : {772u, 810u, 817u, 839u, 840u, 859u}) {
    EXPECT_FALSE(f.count(id)) << id;
    EXPECT_FALSE(t.count(id)) << id;
  }
  for (UINT id : {600u, 602u, 806u, 807u, 823u}) EXPECT_FALSE(t.count(id)) << id;
  char text[41] = "";
  GetMenuString(GetSystemMenu(form, FALSE), 3, text, sizeof text, MF_BYCOMMAND);
  EXPECT_STREQ("&Pinned to Outline", text);
  // The copies are enabled whatever the frame menu's state.
  EXPECT_FALSE(GetMenuState(GetSystemMenu(form, FALSE), 524, MF_BYCOMMAND) & MF_GRAYED);
}

}  // namespace
