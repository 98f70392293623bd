// The frame's tool bar driven with the mouse: a click runs the button's
// command when its menu item is enabled, a press elsewhere gives the help
// prompt back, and a disabled button neither runs nor tracks.
#include "app_fixture.h"

#include <vector>

#include "model/run_state.h"
#include "platform/kernel/bytes.h"
#include "platform/user/dialogs.h"
#include "platform/user/menus.h"
#include "shell/app/frame_state.h"
#include "shell/app/frame_status.h"
#include "shell/app/tool_bar.h"
#include "shell/frame/outline_commands.h"
#include "windows/button_bar.h"

namespace {

using apptest::AppTest;

constexpr int kWidth = 24;

class ToolBarTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_TRUE(Start("sample.apt"));
    bar = GetDlgItem(hwndOutlineFrame, kOedToolBarId);
    ASSERT_TRUE(bar);
    ShowWindow(bar, SW_SHOWNA);
    SetWindowPos(bar, 0, 0, 0, 400, 30, SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessage(bar, BBM_RESET, 0, 0);  // only the buttons each test adds
  }
  // Buttons side by side, kWidth wide, in the order given.
  void Buttons(std::initializer_list<WORD> ids) {
    int left = 0;
    for (WORD id : ids) {
      std::vector<BYTE> d(BB_DESCRIPTION_SIZE, 0);
      tarn::put16(d.data(), id);
      const int rect[] = {left, 2, left + kWidth - 2, 26};
      for (int i = 0; i < 4; ++i) tarn::put16(d.data() + 2 + 2 * i, static_cast<WORD>(rect[i]));
      ASSERT_TRUE(SendMessage(bar, BBM_ADDBUTTON, 0, reinterpret_cast<LPARAM>(d.data())));
      left += kWidth;
    }
  }
  // Presses button n and lets go over button `over` (or far outside).
  void Click(int n, int over) {
    int x = n * kWidth + 5;
    int upX = over < 0 ? 390 : over * kWidth + 5;
    SendMessage(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, 10));
    pressStatus = Status();
    SendMessage(bar, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(upX, 10));
    SendMessage(bar, WM_LBUTTONUP, 0, MAKELPARAM(upX, 10));
    tarn::user::pump_until_idle();
  }
  static std::string Status() {
    char text[256] = "";
    GetDlgItemText(hwndOutlineFrame, kOedStatusBarId, text, sizeof text);
    return text;
  }
  HWND bar = 0;
  std::string pressStatus;
};

TEST_F(ToolBarTest, AClickRunsTheCommandAndAPressReleasedElsewhereRunsNothing) {
  Buttons({602, 4950 - 4000});
  ASSERT_FALSE(temporaryPositioning);
  Click(0, 0);
  EXPECT_TRUE(temporaryPositioning);
  EXPECT_EQ(0u, GetMenuState(GetMenu(hwndOutlineFrame), 602, MF_BYCOMMAND) & MF_GRAYED);
  Click(0, -1);
  EXPECT_TRUE(temporaryPositioning);
  EXPECT_EQ("For Help, press F1", Status());
  // The press shows the command's help text.
  OedSetStatusText("");
  Click(1, -1);
  EXPECT_EQ("Activate a window", pressStatus);
  Click(0, 0);
  EXPECT_FALSE(temporaryPositioning);
}

TEST_F(ToolBarTest, DisabledButtonsAnswerWithTheirHelpTextAndRunNothing) {
  struct Case {
    WORD command;
    bool running;
    bool enabled;
  };
  // A command the frame menu lacks counts as grayed; the Edit commands
  // and the arranging ones follow the run, not the menu; User Mode
  // stays enabled while running.
  const Case cases[] = {{527, false, false}, {506, true, false}, {506, false, true},
                        {910, true, false},  {525, true, true},  {841, true, true}};
  for (const Case& c : cases) {
    RunState.running = c.running;
    EXPECT_EQ(c.enabled, !!OedToolBarCommandEnabled(c.command, FALSE)) << c.command;
    RunState.running = FALSE;
  }

  // Pressed, a disabled button only puts its help text up, for the next
  // cursor move to replace.
  Buttons({527});
  OedSetStatusText("before");
  statusIsTransient = FALSE;
  Click(0, 0);
  EXPECT_TRUE(statusIsTransient);
  EXPECT_EQ("", Status());
}

}  // namespace
