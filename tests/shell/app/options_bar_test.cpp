// The Options Box settings stored with the application and the View
// menu's Options Bar item that follows them; the Outline Options command
// with and without the editing tools' Options Box.
#include "app_fixture.h"

#include <cstring>

#include "model/item_attr.h"
#include "model/item_find.h"
#include "model/grammar/data_kinds.h"
#include "platform/kernel/bytes.h"
#include "platform/user/menus.h"
#include "shell/app/menu_state.h"
#include "shell/app/options_bar.h"
#include "shell/app/tool_windows.h"

namespace {

using apptest::AppTest;

// The tests check how the four words of OptionsBoxSettings steer the View menu's Options Bar item,
// and what the commands 772 and 804 do with the tool windows. Store writes a settings record into
// the sample application's outline, OedLoadOptionsSettings reads it into the global words, and
// Count shows what became of the menu. The settings, the makers and the window handles are globals
// shared with the application, so a test sets what it depends on.
class OptionsBarTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_TRUE(Start("sample.apt"));
  }
  // Both globals are cleared before the base class tears down, so the closing application meets
  // neither a test's makers nor its box handle.
  void TearDown() override {
    OedSetToolWindowMakers(nullptr);
    hwndOptionsBox = 0;
    AppTest::TearDown();
  }
  // Counting, rather than looking for one match, also shows an entry added twice. A submenu's id
  // is -1 and never matches.
  static int Count(HMENU menu) {
    int n = 0;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) n += GetMenuItemID(menu, i) == kOedOptionsBarCommand;
    return n;
  }
  // The settings record of Options Box Location, `size` bytes of it.
  static void Store(const WORD (&words)[4], WORD size) {
    HITEM item = ItemFindByTypePath(0, 29, 64, 176);
    ASSERT_TRUE(item);
    BYTE data[8], len[2];
    // All four words are laid out, but the record keeps just the first `size` bytes: with size 2
    // it holds words[0] alone. The length is stored again as an attribute of its own.
    for (int w = 0; w < 4; ++w) tarn::put16(data + 2 * w, words[w]);
    tarn::put16(len, size);
    ASSERT_TRUE(ItemStoreAttr(item, DK_VIEWINFO, data, size));
    ASSERT_TRUE(ItemStoreAttr(item, DK_VIEWSIZE, len, 2));
  }
};

TEST_F(OptionsBarTest, TheItemComesOnceWithTheDockedBarAndGoesWithTheFloatingBox) {
  HMENU view = GetSubMenu(GetMenu(hwndOutlineFrame), OedMenuPos(2));
  ASSERT_TRUE(view);
  ASSERT_EQ(0, Count(view));
  OptionsBoxSettings[3] = kOptDockedBar;
  OedSyncOptionsBarItem();
  // The second call must find the entry already there and add no other.
  OedSyncOptionsBarItem();
  EXPECT_EQ(1, Count(view));
  EXPECT_EQ(kOedOptionsBarCommand, GetMenuItemID(view, 2));
  char text[32] = "";
  GetMenuString(view, kOedOptionsBarCommand, text, sizeof text, MF_BYCOMMAND);
  EXPECT_STREQ("Options Ba&r", text);
  OptionsBoxSettings[3] = kOptFloatingBox;
  OedSyncOptionsBarItem();
  EXPECT_EQ(0, Count(view));
}

TEST_F(OptionsBarTest, StoredSettingsOfTwoOrEightBytesAreReadOverTheDefaults) {
  HMENU view = GetSubMenu(GetMenu(hwndOutlineFrame), OedMenuPos(2));
  Store({0x0007, 1200, 900, kOptDockedBar | kOptDockLeft}, 2);
  OedLoadOptionsSettings();
  // Two stored bytes replace the first word, 0x1814 becoming 0x0007, and the other three words
  // stay at their defaults; the stored 1200 and 900 must not show up.
  const WORD onlyCategory[4] = {0x0007, 3000, 3000, 0x0025};
  EXPECT_EQ(0, std::memcmp(OptionsBoxSettings, onlyCategory, sizeof onlyCategory));
  EXPECT_EQ(32, OedOptionsBarSide());
  Store({0x0007, 1200, 900, kOptDockedBar | kOptDockLeft}, 8);
  OedLoadOptionsSettings();
  EXPECT_EQ(OptionsBoxSettings[1], 1200);
  EXPECT_EQ(16, OedOptionsBarSide());
  // The test never calls OedSyncOptionsBarItem here, so the entry comes from loading the settings.
  EXPECT_EQ(1, Count(view));
  // Any other size keeps the defaults.
  Store({0x0007, 1200, 900, 0}, 6);
  OedLoadOptionsSettings();
  EXPECT_EQ(OptionsBoxSettings[0], 0x1814);
}

HWND madeBox = 0;
HWND MakeBox(HWND, BOOL) {
  // Without WS_VISIBLE the window starts hidden, so the visibility checked in the test is the work
  // of the command.
  madeBox = CreateWindow("BUTTON", "box", WS_POPUP | WS_CAPTION, 0, 0, 100, 100, 0, 0, 0, nullptr);
  return madeBox;
}

TEST_F(OptionsBarTest, OutlineOptionsShowsTheBoxTheToolsMakeAndBeepsWithoutThem) {
  // The application opened with its Options Box shown; start without it.
  if (hwndOptionsBox) DestroyWindow(hwndOptionsBox);
  hwndOptionsBox = 0;
  OedSetToolWindowMakers(nullptr);
  SendMessage(hwndOutlineFrame, WM_COMMAND, 772, 0);
  EXPECT_EQ(hwndOptionsBox, HWND(0));
  OptionsBoxSettings[3] = kOptFloatingBox;
  const OedToolWindowMakers makers{MakeBox, nullptr};
  OedSetToolWindowMakers(&makers);
  SendMessage(hwndOutlineFrame, WM_COMMAND, 772, 0);
  ASSERT_TRUE(hwndOptionsBox);
  EXPECT_EQ(hwndOptionsBox, madeBox);
  EXPECT_TRUE(IsWindowVisible(madeBox));
  // Asked again, the same box comes forward.
  SendMessage(hwndOutlineFrame, WM_COMMAND, 772, 0);
  EXPECT_EQ(hwndOptionsBox, madeBox);
}

TEST_F(OptionsBarTest, ToolPaletteComesFromTheDesignerInstalledAtStartUp) {
  SendMessage(hwndOutlineFrame, WM_COMMAND, 804, 0);
  ASSERT_TRUE(hwndToolBox);
  EXPECT_TRUE(IsWindowVisible(hwndToolBox));
  // The first handle is kept because the second command must bring back the same window and not
  // make another palette.
  HWND first = hwndToolBox;
  SendMessage(hwndOutlineFrame, WM_COMMAND, 804, 0);
  EXPECT_EQ(hwndToolBox, first);
}

}  // namespace
