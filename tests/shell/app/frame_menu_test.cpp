// Every command of the frame's menus, chosen in turn on the sample: each
// runs or answers (a dialog is cancelled, a box takes its default) and the
// environment goes on with an application and its main view.
#include "app_fixture.h"

#include "platform/kernel/profile.h"
#include "platform/user/menus.h"
#include "shell/loop/main_loop.h"
#include "shell/views/view_state.h"

namespace {

using apptest::AppTest;


TEST_F(AppTest, EveryMenuCommandRunsOrAnswers) {
  ASSERT_TRUE(Start("sample.apt"));
  std::vector<UINT> ids;
  apptest::CollectMenuCommands(GetMenu(hwndOutlineFrame), &ids);
  ASSERT_GT(ids.size(), 60u);
  // Any dialog a command opens is cancelled once it is up.
  tarn::user::set_idle_hook([] {
    HWND dlg = GetActiveWindow();
    if (!dlg || dlg == hwndOutlineFrame) return false;
    PostMessage(dlg, WM_COMMAND, IDCANCEL, 0);
    return true;
  });
  for (UINT id : ids) {
    if (id == 770) continue;  // Exit, below
    SCOPED_TRACE(id);
    SendMessage(hwndOutlineFrame, WM_COMMAND, id, 0);
    tarn::user::pump_until_idle();
    ASSERT_TRUE(IsWindow(hwndOutlineFrame));
    ASSERT_TRUE(OutlApplicationIndex());
    EXPECT_TRUE(hwndMainView && IsWindow(hwndMainView));
  }
  // User Mode ran the sample; with no main loop here, its next turn is
  // taken by hand: the run ends and the frame takes commands again.
  if (RunState.running) MaiLeaveUserMode();
  EXPECT_FALSE(RunState.running);
  // Exit closes the frame once the prompt is answered No.
  answer = IDNO;
  SendMessage(hwndOutlineFrame, WM_COMMAND, 770, 0);
  tarn::user::pump_until_idle();
  tarn::user::set_idle_hook(nullptr);
  EXPECT_FALSE(hwndOutlineFrame && IsWindow(hwndOutlineFrame));
}

TEST_F(AppTest, TheBarAndPositioningTogglesKeepTheirCheckMarks) {
  ASSERT_TRUE(Start("sample.apt"));
  HMENU menu = GetMenu(hwndOutlineFrame);
  auto checked = [menu](UINT id) { return (GetMenuState(menu, id, MF_BYCOMMAND) & MF_CHECKED) != 0; };
  struct Case {
    UINT id;
    const char* key;  // the WIN.INI key it writes, if any
  };
  for (const Case& c : {Case{817, "ShowStatusBar"}, Case{839, "ShowToolBar"}, Case{602, nullptr}}) {
    SCOPED_TRACE(c.id);
    bool before = checked(c.id);
    for (int round = 0; round < 2; ++round) {
      SendMessage(hwndOutlineFrame, WM_COMMAND, c.id, 0);
      bool now = round == 0 ? !before : before;
      EXPECT_EQ(now, checked(c.id));
      if (c.key) {
        EXPECT_EQ(now ? 1 : 0, GetProfileInt("Tarnwick", c.key, -1));
      }
    }
  }
}

}  // namespace
