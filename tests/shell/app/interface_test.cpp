// What the start-up loads for the frame: the draw popup in the Tools menu
// by the accelerator preference, and the splash window and what keeps it
// away.
#include "app_fixture.h"

#include "platform/kernel/global_memory.h"
#include "platform/kernel/profile.h"
#include "platform/kernel/resource.h"
#include "platform/user/menus.h"
#include "platform/user/user.h"
#include "shell/app/startup.h"
#include "windows/containers.h"

namespace {

using apptest::AppTest;

// Looks up by position because a popup such as Draw has no command id to search for. Text beyond
// 99 characters would be cut to fit the buffer.
std::string MenuText(HMENU menu, int pos) {
  char text[100] = "";
  GetMenuString(menu, pos, text, sizeof text, MF_BYPOSITION);
  return text;
}

TEST_F(AppTest, TheDrawPopupTakesTheSecondPlaceOfTheToolsMenu) {
  struct Case {
    const char* oldAccelerators;
    const char* firstTool;
  };
  for (const Case& c : {Case{nullptr, "&Table Window\tCtrl+A"}, Case{"0", "&Table Window\tCtrl+Shift+A"}}) {
    SCOPED_TRACE(c.firstTool);
    // Written before Start, so the preference is in place when the menus are loaded. The null case
    // writes nothing and so tests the default, which gives Ctrl+A where "0" gives Ctrl+Shift+A.
    if (c.oldAccelerators) WriteProfileString("Tarnwick", "OldAccelerators", c.oldAccelerators);
    ASSERT_TRUE(Start("sample.apt"));
    HMENU tools = GetSubMenu(GetMenu(hwndOutlineFrame), 5);
    ASSERT_NE(0, tools);
    EXPECT_EQ("&Tools", MenuText(GetMenu(hwndOutlineFrame), 5));
    EXPECT_EQ("&Draw", MenuText(tools, 1));
    HMENU draw = GetSubMenu(tools, 1);
    ASSERT_NE(0, draw);
    // Twenty-three entries take positions 0 to 22, so the check of position 22 below is on the
    // last one. Separators count as entries.
    EXPECT_EQ(23, GetMenuItemCount(draw));
    EXPECT_EQ(c.firstTool, MenuText(draw, 0));
    EXPECT_EQ("Preserve Tool &Selection", MenuText(draw, 22));
    EXPECT_EQ(4, GetMenuItemCount(tools));
    // Both calls are needed in each round, so that the next Start builds its menus afresh under
    // the other preference.
    End();
    Reset();
  }
}

TEST_F(AppTest, TheEditMenuShowsOneLabelOfEachPairByTheAcceleratorPreference) {
  struct Case {
    const char* oldAccelerators;
    std::vector<std::string> labels;  // Undo, Cut, Copy, Paste
  };
  for (const Case& c : {Case{nullptr, {"&Undo\tAlt+Bksp", "Cu&t\tShift+Del", "&Copy\tCtrl+Ins", "&Paste\tShift+Ins"}},
                        Case{"0", {"&Undo\tCtrl+Z", "&Cu&t\tCtrl+X", "&Copy\tCtrl+C", "&Paste\tCtrl+V"}}}) {
    SCOPED_TRACE(c.labels[0]);
    if (c.oldAccelerators) WriteProfileString("Tarnwick", "OldAccelerators", c.oldAccelerators);
    ASSERT_TRUE(Start("sample.apt"));
    HMENU edit = GetSubMenu(GetMenu(hwndOutlineFrame), 1);
    ASSERT_NE(0, edit);
    // Nobody opens the menu here, so the message that comes before a popup is shown is sent by
    // hand, giving the frame its chance to update the labels. The lParam says position 1 and not
    // the system menu.
    SendMessage(hwndOutlineFrame, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(edit), MAKELPARAM(1, 0));
    std::vector<std::string> labels;
    // The ids are in the order Undo, Cut, Copy, Paste, to match the expected labels. Looking up by
    // command makes the result independent of positions in the menu.
    for (UINT id : {524u, 506u, 505u, 516u}) {
      char text[100] = "";
      GetMenuString(edit, id, text, sizeof text, MF_BYCOMMAND);
      labels.push_back(text);
    }
    EXPECT_EQ(c.labels, labels);
    End();
    Reset();
  }
}

TEST_F(AppTest, TheSplashWindowAndWhatSuppressesIt) {
  // The application is not started in this test, so the instance and the product strings are set
  // up by hand before the splash is asked for.
  maiInstance = tarn::ProgramInstance();
  ASSERT_TRUE(MaiLoadProductStrings());
  MaiSplash(TRUE);
  ASSERT_NE(0, maiSplashWindow);
  RECT r;
  GetWindowRect(maiSplashWindow, &r);
  EXPECT_EQ(386, r.right - r.left);
  EXPECT_EQ(249, r.bottom - r.top);
  // Equal margins left and right mean the window is centred. On a screen 640 wide it would span
  // 127 to 513, leaving 127 on each side.
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN) - r.right, r.left);
  MaiSplash(FALSE);
  EXPECT_EQ(0, maiSplashWindow);

  // Each flag is raised alone and lowered again, so each is shown to be enough by itself. The
  // handle is already 0 from the hide above, so a window created by mistake would show up.
  WORD* const flags[] = {&MaiSwitches.libraryEditor, &MaiRunOnlyFlag};
  for (WORD* flag : flags) {
    *flag = 1;
    MaiSplash(TRUE);
    EXPECT_EQ(0, maiSplashWindow);
    *flag = 0;
  }
  MaiSwitches.quiet = 1;
  MaiSplash(TRUE);
  EXPECT_EQ(0, maiSplashWindow);
  MaiSwitches.quiet = 0;
  // All the flags are back to 0 by now, which leaves this key as the only thing that can keep the
  // window away.
  WriteProfileString("Tarnwick", "Showlogo", "0");
  MaiSplash(TRUE);
  EXPECT_EQ(0, maiSplashWindow);
}

}  // namespace

namespace {

// This test runs without the application fixture, so it sets the instance itself. On success the
// caller gets a locked block and must unlock it and then free it, as done below.
TEST(ResourceBlockTest, AResourceIsReadWholeIntoALockedBlock) {
  maiInstance = tarn::ProgramInstance();
  HGLOBAL h = 0;
  LPBYTE p = nullptr;
  DWORD size = 0;
  ASSERT_TRUE(MaiLoadResourceBlock("NEWAPP", RT_RCDATA, &h, &p, &size));
  std::string carried = apptest::ReadFile(apptest::SourcePath("resources/program/templates/new_application.apt"));
  // The string is built from the pointer and the size, so the comparison covers every byte and
  // needs no terminator in the block.
  EXPECT_EQ(carried, std::string(reinterpret_cast<const char*>(p), size));
  GlobalUnlock(h);
  GlobalFree(h);

  // The variable still holds the handle just freed. Clearing it makes the last check mean that a
  // failed load hands back no block.
  h = 0;
  EXPECT_FALSE(MaiLoadResourceBlock("NOSUCHBLOCK", RT_RCDATA, &h, &p, &size));
  EXPECT_EQ(0, h);
}

// Preserve Tool Selection keeps the drawing tool after an object is placed;
// turning it off while an object tool is current goes back to the pointer,
// and the Draw menu shows its state when opened.
TEST_F(AppTest, PreserveToolSelectionTogglesAndLeavingItDropsTheDrawingTool) {
  ASSERT_TRUE(Start("sample.apt"));
  HMENU menu = GetMenu(hwndOutlineFrame);
  HMENU draw = GetSubMenu(GetSubMenu(menu, 5), 1);
  ASSERT_NE(0, draw);
  // The menu's state is read only after WM_INITMENU, the message sent when a menu is about to
  // open, because the mark need not be current before that.
  auto checked = [&] {
    SendMessage(hwndOutlineFrame, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
    return (GetMenuState(draw, 837, MF_BYCOMMAND) & MF_CHECKED) != 0;
  };
  ASSERT_FALSE(WndTestGlobalFlags(1));
  EXPECT_FALSE(checked());
  // Command 206 selects the object tool reported as type 6. Locking it below must leave it
  // current, and unlocking must change it to 23, the pointer.
  SendMessage(hwndOutlineFrame, WM_COMMAND, 206, 0);
  ASSERT_EQ(6, WndGetDesignToolType());
  SendMessage(hwndOutlineFrame, WM_COMMAND, 837, 0);
  EXPECT_TRUE(WndTestGlobalFlags(1));
  EXPECT_TRUE(checked());
  EXPECT_EQ(6, WndGetDesignToolType());
  SendMessage(hwndOutlineFrame, WM_COMMAND, 837, 0);
  EXPECT_FALSE(WndTestGlobalFlags(1));
  EXPECT_FALSE(checked());
  EXPECT_EQ(23, WndGetDesignToolType());
}

// A tool locked and chosen before the program ended is not there when it
// starts again in the same process.
TEST_F(AppTest, AStartBeginsWithThePointerAndNoToolLocked) {
  ASSERT_TRUE(Start("sample.apt"));
  SendMessage(hwndOutlineFrame, WM_COMMAND, 837, 0);
  SendMessage(hwndOutlineFrame, WM_COMMAND, 206, 0);
  ASSERT_TRUE(WndTestGlobalFlags(1));
  ASSERT_EQ(6, WndGetDesignToolType());
  // The process goes on after End, so values kept in globals could survive into the second Start.
  // Both the lock and the tool were changed above to make such a leftover visible.
  End();
  Reset();
  ASSERT_TRUE(Start("sample.apt"));
  EXPECT_FALSE(WndTestGlobalFlags(1));
  EXPECT_EQ(23, WndGetDesignToolType());
  HMENU draw = GetSubMenu(GetSubMenu(GetMenu(hwndOutlineFrame), 5), 1);
  // Refreshes the marks in the new menu first, so the check below reflects the lock's state after
  // the restart.
  SendMessage(hwndOutlineFrame, WM_INITMENU, reinterpret_cast<WPARAM>(GetMenu(hwndOutlineFrame)), 0);
  EXPECT_FALSE(GetMenuState(draw, 837, MF_BYCOMMAND) & MF_CHECKED);
}

}  // namespace
