// F1: the main loop's test, the message-filter hook inside a dialog's own
// loop, and the help message with the routine that shows the help.
#include "loop_fixture.h"

#include "shell/loop/dialogs.h"
#include "shell/loop/main_loop.h"

namespace {

class HelpTest : public LoopTest {};

TEST_F(HelpTest, F1OutsideDialogsPostsHelpToTheTopWindowAndStillDispatches) {
  HWND frame = top("frame");
  HWND inner = child(child(frame, 1), 2);
  MaiLoopWindows.outlineFrame = &frame;
  MaiHelpFile = "tarn41.hlp";
  tarn::user::clear_recorded();
  MSG f1 = key_down(inner, VK_F1);
  MaiTranslateMessage(&f1);
  EXPECT_TRUE(got(inner, WM_KEYDOWN));

  MSG help;
  ASSERT_TRUE(take_posted(kMaiHelpMessage, help));
  EXPECT_EQ(help.hwnd, frame);
  EXPECT_EQ(help.wParam, inner);
  // The receiver shows help through the routine the message carries.
  auto winHelp = reinterpret_cast<MAIWINHELPPROC>(help.lParam);
  ASSERT_NE(winHelp, nullptr);
  winHelp(HELP_CONTEXT, 1234);
  ASSERT_EQ(tarn::user::help_requests().size(), 1u);
  EXPECT_EQ(tarn::user::help_requests()[0].hwnd, frame);
  EXPECT_EQ(tarn::user::help_requests()[0].file, "tarn41.hlp");
  EXPECT_EQ(tarn::user::help_requests()[0].context, 1234u);

  MSG other = key_down(inner, VK_F2);
  EXPECT_FALSE(MaiCheckF1(&other));
  MSG up{inner, WM_KEYUP, VK_F1, 0, 0, {0, 0}};
  EXPECT_FALSE(MaiCheckF1(&up));
  EXPECT_FALSE(take_posted(kMaiHelpMessage, help));
}

TEST_F(HelpTest, F1InsideAModalDialogReachesTheHookAndTheDialog) {
  ASSERT_TRUE(MaiInstallHelpHook(own()));
  HWND frame = top("frame");
  static HWND helpAsked;
  static int helpMessages, askedId;
  helpAsked = 0;
  helpMessages = askedId = 0;
  int step = 0;
  tarn::user::set_idle_hook([&] {
    if (++step == 1) tarn::user::inject_key(VK_F1);  // focus is on the recording control
    return step < 50;
  });
  int answer = MaiRunModalDialog("LT_KEYS", frame, [](HWND dlg, UINT m, WPARAM wp, LPARAM) -> BOOL {
    if (m == kMaiHelpMessage) {
      helpAsked = static_cast<HWND>(wp);
      askedId = GetDlgCtrlID(helpAsked);
      ++helpMessages;
      EndDialog(dlg, 7);
      return TRUE;
    }
    return m == WM_INITDIALOG;
  });
  EXPECT_EQ(answer, 7);
  EXPECT_EQ(helpMessages, 1);
  EXPECT_EQ(askedId, 100);  // posted to the dialog about its control
  EXPECT_TRUE(got(helpAsked, WM_KEYDOWN));  // the dialog's own handling of the key
}

TEST_F(HelpTest, TheHookPassesEverythingElseToThePreviousHook) {
  static std::vector<int> previous;
  previous.clear();
  SetWindowsHook(WH_MSGFILTER, [](int code, WPARAM, LPARAM) -> LRESULT {
    previous.push_back(code);
    return 9;
  });
  ASSERT_TRUE(MaiInstallHelpHook(own()));
  HWND w = top("w");
  MSG f1 = key_down(w, VK_F1);
  MSG f2 = key_down(w, VK_F2);
  EXPECT_FALSE(CallMsgFilter(&f1, MSGF_DIALOGBOX));  // ours: the dialog still sees it
  EXPECT_TRUE(CallMsgFilter(&f2, MSGF_DIALOGBOX));
  EXPECT_TRUE(CallMsgFilter(&f1, MSGF_MENU));       // menus are not handled
  EXPECT_EQ(previous, (std::vector<int>{MSGF_DIALOGBOX, MSGF_MENU}));
  MSG help;
  EXPECT_TRUE(take_posted(kMaiHelpMessage, help));
  EXPECT_FALSE(take_posted(kMaiHelpMessage, help));

  MaiRemoveHelpHook();
  previous.clear();
  EXPECT_TRUE(CallMsgFilter(&f1, MSGF_DIALOGBOX));
  EXPECT_FALSE(take_posted(kMaiHelpMessage, help));
}

}  // namespace
