// The Define Toolbar dialog opened from the frame, driven through its
// lists and buttons: the groups and tools it includes, its new rows, the
// caption switch, and what OK stores and Cancel puts back.
#include "app_fixture.h"
#include "tests/support/idle_steps.h"
#include "tests/support/screen_compare.h"

#include <functional>
#include <vector>

#include "model/memory.h"
#include "platform/user/controls.h"
#include "platform/user/dialogs.h"
#include "shell/app/define_toolbar.h"
#include "shell/app/frame_state.h"
#include "shell/app/toolbar_config.h"
#include "shell/display/display_resources.h"
#include "shell/prefs/prefs.h"
#include "windows/button_bar.h"

namespace {

using apptest::AppTest;
using Step = std::function<void(HWND dialog)>;

class DefineToolbarTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_TRUE(Start("sample.apt"));
  }
  // Opens the dialog with command 861 and runs the steps in it, one each
  // time the loop is idle; the last step closes it.
  int Run(std::vector<Step> steps, bool byDoubleClick = false) {
    int result = -1;
    size_t count = steps.size();
    size_t ran = testsupport::RunStepsWhile(
        hwndOutlineFrame,
        [&] {
          if (byDoubleClick) {
            HWND bar = GetDlgItem(hwndOutlineFrame, kOedToolBarId);
            SendMessage(bar, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(630, 5));
          } else {
            result = static_cast<int>(SendMessage(hwndOutlineFrame, WM_COMMAND, 861, 0));
          }
        },
        std::move(steps));
    EXPECT_EQ(ran, count) << "every step ran";
    return result;
  }
  static void Press(HWND dialog, int id) {
    SendMessage(dialog, WM_COMMAND, id, MAKELPARAM(GetDlgItem(dialog, id), BN_CLICKED));
  }
  static void Pick(HWND dialog, int listId, int index, WORD code = LBN_SELCHANGE) {
    HWND list = GetDlgItem(dialog, listId);
    SendMessage(list, LB_SETCURSEL, index, 0);
    SendMessage(dialog, WM_COMMAND, listId, MAKELPARAM(list, code));
  }
  static int Count(HWND dialog, int listId) {
    return static_cast<int>(SendMessage(GetDlgItem(dialog, listId), LB_GETCOUNT, 0, 0));
  }
  // The dialog's group list as (mask, flags) pairs of its filled entries.
  static std::vector<std::pair<WORD, WORD>> Groups(HWND dialog) {
    LPBYTE list = OedDefineToolbarReadGroups(dialog);
    std::vector<std::pair<WORD, WORD>> out;
    for (int g = 0; list && g < kOedToolGroups && OedGroupMask(list, g); ++g)
      out.push_back({OedGroupMask(list, g), OedGroupFlags(list, g)});
    MemFarFree(list);
    return out;
  }
  std::string Ini() const { return apptest::ReadFile(Path("WIN.INI")); }
};

TEST_F(DefineToolbarTest, IncludingAToolOfAnExcludedGroupIncludesTheGroupAndOkStoresIt) {
  const int global = 6;  // Global Outline Views, excluded by default
  Run({[&](HWND d) {
         EXPECT_EQ(Count(d, kTbdGroupList), 12);
         Pick(d, kTbdGroupList, global);
         EXPECT_EQ(Count(d, kTbdToolList), 5);
         EXPECT_FALSE(IsDlgButtonChecked(d, kTbdIncludeGroup));
         EXPECT_FALSE(IsDlgButtonChecked(d, kTbdIncludeTool));
         Press(d, kTbdIncludeTool);
         EXPECT_TRUE(IsDlgButtonChecked(d, kTbdIncludeGroup));
         EXPECT_TRUE(IsDlgButtonChecked(d, kTbdIncludeTool));  // the tool itself was included already
         // Now the tool itself goes.
         Press(d, kTbdIncludeTool);
         EXPECT_FALSE(IsDlgButtonChecked(d, kTbdIncludeTool));
       },
       [&](HWND d) { Press(d, IDOK); }});
  EXPECT_NE(Ini().find("ToolBarGroups=1,1,2,1,4,1,16,1,1024,1,8,1,2048,1,32,1,64,0,128,0,256,0,512,1"), std::string::npos)
      << Ini();
  EXPECT_EQ(Ini().find("848,"), std::string::npos) << "Variables is no longer shown";
  EXPECT_NE(Ini().find("ToolBarTools=514,515,519,506,505,516,524,800,608,609,859,772,804,402,816,849,856,854,857,855,"),
            std::string::npos)
      << Ini();
  EXPECT_EQ(OedGroupFlags(oedToolGroupList, global), kTgIncluded);
}

TEST_F(DefineToolbarTest, NewLinesAreStoredOnceAndADoubleClickDeletesOne) {
  Run({[&](HWND d) {
         // A New Line before the first group, and two after Edit.
         Pick(d, kTbdGroupList, 0);
         Press(d, kTbdNewLine);
         EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, kTbdDelete)));
         EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, kTbdIncludeGroup)));
         Pick(d, kTbdGroupList, 3);  // Find/Replace, after File and Edit
         Press(d, kTbdNewLine);
         Pick(d, kTbdGroupList, 3);
         Press(d, kTbdNewLine);
         auto g = Groups(d);
         ASSERT_EQ(g.size(), 12u);
         EXPECT_EQ(g[0], (std::pair<WORD, WORD>{1, 1}));
         EXPECT_EQ(g[1], (std::pair<WORD, WORD>{2, 3}));
         EXPECT_EQ(g[2], (std::pair<WORD, WORD>{4, 1}));
         // The bar shows the break at once: two rows.
         EXPECT_EQ(SendMessage(GetDlgItem(hwndOutlineFrame, kOedToolBarId), BBM_GETOWNERVALUE, 0, 0), 2);
         // Double clicks delete both; then Up moves Edit before File.
         Pick(d, kTbdGroupList, 3, LBN_DBLCLK);
         Pick(d, kTbdGroupList, 3, LBN_DBLCLK);
         EXPECT_EQ(Groups(d)[1], (std::pair<WORD, WORD>{2, 1}));
         Pick(d, kTbdGroupList, 2);
         Press(d, kTbdUp);
         Press(d, kTbdUp);  // above the leading New Line, which now follows Edit
         EXPECT_EQ(Groups(d)[0], (std::pair<WORD, WORD>{2, 3}));
         Press(d, kTbdUp);  // at the top already
         EXPECT_EQ(Groups(d)[0].first, 2);
       },
       [&](HWND d) { Press(d, IDOK); }},
      true);
  EXPECT_NE(Ini().find("ToolBarGroups=2,3,1,1,4,1"), std::string::npos) << Ini();
}

TEST_F(DefineToolbarTest, CancelPutsTheCaptionModeAndTheToolsBack) {
  HWND bar = GetDlgItem(hwndOutlineFrame, kOedToolBarId);
  ASSERT_EQ(oedToolBarMetrics, &kOedMetricsPlain);
  Run({[&](HWND d) {
         Press(d, kTbdDisplayText);
         EXPECT_TRUE(IsDlgButtonChecked(d, kTbdDisplayText));
         EXPECT_EQ(oedToolBarMetrics, &kOedMetricsWithCaptions);
         EXPECT_TRUE(SendMessage(bar, BBM_TESTFLAGS, 0, BB_FLAG_LABELS));
         Pick(d, kTbdGroupList, 0);
         Press(d, kTbdIncludeTool);  // New leaves the bar
         EXPECT_FALSE(IsDlgButtonChecked(d, kTbdIncludeTool));
       },
       [&](HWND d) { Press(d, IDCANCEL); }});
  EXPECT_EQ(oedToolBarMetrics, &kOedMetricsPlain);
  EXPECT_EQ(OedToolButtonGet(oedToolButtons, 0, tbFlags) & kTbIncluded, kTbIncluded);
  EXPECT_EQ(Ini().find("ToolBarTools="), std::string::npos);
  EXPECT_EQ(Ini().find("ShowTextInToolBars="), std::string::npos);
}

TEST_F(DefineToolbarTest, DefaultsBringTheBuiltInSetsBack) {
  EdcWriteIntList(kPrefToolBarTools, std::vector<WORD>{514}.data(), 1);
  OedToolBarLoadSets();
  Run({[&](HWND d) {
         Pick(d, kTbdGroupList, 0);
         Pick(d, kTbdToolList, 1);  // Open, not in the stored set
         EXPECT_FALSE(IsDlgButtonChecked(d, kTbdIncludeTool));
         Press(d, kTbdDefaults);
         Pick(d, kTbdToolList, 1);
         EXPECT_TRUE(IsDlgButtonChecked(d, kTbdIncludeTool));
       },
       [&](HWND d) { Press(d, IDOK); }});
  EXPECT_NE(Ini().find("ToolBarTools=514,515,519,"), std::string::npos) << Ini();
}

TEST_F(DefineToolbarTest, ToolEntriesAreAsHighAsAButtonInEitherCaptionMode) {
  auto expected = [](const OedToolBarMetrics& m) {
    int h = m.buttonHeight + 2;
    return h > maiDisplay.listLineHeight ? h : maiDisplay.listLineHeight;
  };
  Run({[&](HWND d) {
         HWND tools = GetDlgItem(d, kTbdToolList);
         const OedToolBarMetrics& before = *oedToolBarMetrics;
         EXPECT_EQ(expected(before), SendMessage(tools, LB_GETITEMHEIGHT, 0, 0));
         Press(d, kTbdDisplayText);
         ASSERT_NE(&before, oedToolBarMetrics);
         EXPECT_EQ(expected(*oedToolBarMetrics), SendMessage(tools, LB_GETITEMHEIGHT, 0, 0));
         // Group entries carry no picture: one line of the list font.
         EXPECT_EQ(maiDisplay.listLineHeight, SendMessage(GetDlgItem(d, kTbdGroupList), LB_GETITEMHEIGHT, 0, 0));
       },
       [&](HWND d) { Press(d, IDCANCEL); }});
}

// The groups with their check marks, and the tools of the first group
// with their buttons as on the bar.
TEST_F(DefineToolbarTest, TheDialogAsItLooks) {
  Run({[&](HWND d) {
         Pick(d, kTbdGroupList, 1);
         UpdateWindow(d);
         RECT r;
         GetWindowRect(d, &r);
         testsupport::ExpectScreenLooksLike(r.left, r.top, r.right - r.left, r.bottom - r.top,
                                            apptest::SourcePath("tests/shell/app/refs/define_toolbar.png"),
                                            "define_toolbar.png");
       },
       [&](HWND d) { Press(d, IDCANCEL); }});
}

}  // namespace
