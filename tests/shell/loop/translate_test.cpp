// The translation order: which stage takes a key, chosen by the active
// window, the line editor and whether an application runs.
#include "loop_fixture.h"

#include "shell/loop/main_loop.h"

namespace {

// Indexes w_. kWindows has to stay last, because it gives the array its size.
enum Win { Frame, Editor, ToolBox, OptionsBox, Debug, Plain, kWindows };

// The loop is given the addresses of frame_, editor_, toolBox_ and optionsBox_, not their handles,
// so a test can change what the loop sees by assigning to the member. w_ keeps the real handles
// for building messages and checking receivers.
class TranslateTest : public LoopTest {
 protected:
  void SetUp() override {
    LoopTest::SetUp();
    LoadTestTables();
    w_[Frame] = top("frame");
    // The editor is a child, so the frame remains the active window while a key is aimed at the
    // editor.
    w_[Editor] = child(w_[Frame], 1);
    w_[ToolBox] = top("tool box", own(), WS_POPUP | WS_VISIBLE);
    w_[OptionsBox] = top("options box", own(), WS_POPUP | WS_VISIBLE);
    w_[Debug] = top("debug", own(), WS_POPUP | WS_VISIBLE);
    w_[Plain] = top("plain");
    frame_ = w_[Frame];
    editor_ = w_[Editor];
    toolBox_ = w_[ToolBox];
    optionsBox_ = w_[OptionsBox];
    MaiLoopWindows.outlineFrame = &frame_;
    MaiLoopWindows.inPlaceEdit = &editor_;
    MaiLoopWindows.toolBox = &toolBox_;
    MaiLoopWindows.optionsBox = &optionsBox_;
    // Unlike the windows above, the debug dialog is handed over as a plain handle; ResetAll sets
    // it back to 0.
    dbgDebugDialog = w_[Debug];
  }
  HWND w_[kWindows] = {};
  HWND frame_ = 0, editor_ = 0, toolBox_ = 0, optionsBox_ = 0;
};

// Active and target differ where the key goes to a child of the active window. The receiver may be
// a third window: F6 aimed at the tool box in design mode sends 7001 to the frame, while F7 sends
// 7002 to the tool box itself.
struct Case {
  const char* what;
  Win active;
  Win target;  // the message's window
  UINT vk;
  bool running;
  Win receiver;  // who gets the command; the target itself: dispatched
  WORD command;  // 0: not translated, the key is dispatched to the target
};

// Rows that share a key but differ in one condition show what selects a table. F6 in the debug
// dialog gives 7001 only while running, and F6 in the tool box only in design mode.
TEST_F(TranslateTest, EachStageTakesItsKeysForTheActiveWindow) {
  const Case cases[] = {
      {"outline table for the frame", Frame, Frame, VK_F2, false, Frame, 772},
      {"edito inside the line editor", Frame, Editor, VK_F2, false, Frame, 1772},
      {"no clipboard table inside the editor", Frame, Editor, VK_F3, false, Editor, 0},
      {"clipboard table outside the editor", Frame, Frame, VK_F3, false, Frame, 506},
      {"tools table after the clipboard table", Frame, Frame, VK_F4, false, Frame, 203},
      {"frame tables also while running", Frame, Frame, VK_F2, true, Frame, 772},
      {"dlgoutl for the frame from the tool box", ToolBox, ToolBox, VK_F6, false, Frame, 7001},
      {"dlg for the tool box itself", ToolBox, ToolBox, VK_F7, false, ToolBox, 7002},
      {"tools table for the tool box", ToolBox, ToolBox, VK_F4, false, ToolBox, 203},
      {"dlg for the options box", OptionsBox, OptionsBox, VK_F7, false, OptionsBox, 7002},
      {"no tools table for the options box", OptionsBox, OptionsBox, VK_F4, false, OptionsBox, 0},
      {"no design tables while running", ToolBox, ToolBox, VK_F6, true, ToolBox, 0},
      {"dlgoutl from the Debug dialog while running", Debug, Debug, VK_F6, true, Frame, 7001},
      {"no Debug dialog tables in design mode", Debug, Debug, VK_F6, false, Debug, 0},
      {"other windows get no tables", Plain, Plain, VK_F2, false, Plain, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunState.running = c.running;
    SetActiveWindow(w_[c.active]);
    // Activating a window may itself cause messages. They are drained and the records cleared, so
    // the checks below see only what the translated key caused.
    tarn::user::pump_until_idle();
    tarn::user::clear_recorded();
    MSG m = key_down(w_[c.target], c.vk);
    LRESULT r = MaiTranslateMessage(&m);
    if (c.command) {
      // A nonzero answer means a stage took the key, so the target must not get the WM_KEYDOWN as
      // well.
      EXPECT_NE(r, 0);
      EXPECT_EQ(commands(w_[c.receiver]), std::vector<WORD>{c.command});
      EXPECT_FALSE(got(w_[c.target], WM_KEYDOWN));
    } else {
      // Every window is checked, since a wrongly chosen table could send its command to a window
      // other than the target.
      for (HWND h : w_) EXPECT_TRUE(commands(h).empty());
      EXPECT_TRUE(got(w_[c.target], WM_KEYDOWN));
    }
  }
}

TEST_F(TranslateTest, TheRunningApplicationsKeysComeBeforeTheEnvironments) {
  // Static, so that the two lambdas can reach it without captures. It outlives the test and is
  // therefore cleared first.
  static std::vector<UINT> seen;
  seen.clear();
  MaiRun.translateAppAccel = [](MSG* m) -> BOOL {
    seen.push_back(m->message);
    // Only F2 is claimed, so F5 is offered here, refused, and goes on to the frame's own table,
    // which gives 523.
    return m->wParam == VK_F2;
  };
  MaiRun.menuMnemonic = [](LPVOID p) -> BOOL {
    seen.push_back(static_cast<MSG*>(p)->message);
    return TRUE;
  };
  SetActiveWindow(frame_);
  tarn::user::clear_recorded();

  MSG f2 = key_down(frame_, VK_F2);
  EXPECT_NE(MaiTranslateMessage(&f2), 0);
  EXPECT_EQ(commands(frame_), std::vector<WORD>{772});  // design mode: no application to ask
  EXPECT_TRUE(seen.empty());

  // The same F2 message is translated again; only the running flag has changed, and the
  // application is now asked before the frame's table.
  RunState.running = TRUE;
  tarn::user::clear_recorded();
  EXPECT_NE(MaiTranslateMessage(&f2), 0);
  EXPECT_TRUE(commands(frame_).empty());  // the application took it first
  MSG f5 = key_down(frame_, VK_F5);
  MaiTranslateMessage(&f5);
  EXPECT_EQ(commands(frame_), std::vector<WORD>{523});
  MSG sysChar{frame_, WM_SYSCHAR, 'f', 0, 0, {0, 0}};
  EXPECT_NE(MaiTranslateMessage(&sysChar), 0);
  EXPECT_FALSE(got(frame_, WM_SYSCHAR));
  // One entry for each message translated while running: F2, F5 and the system character. F5
  // appears once although it was refused, so menuMnemonic was not asked about a plain key.
  EXPECT_EQ(seen, (std::vector<UINT>{WM_KEYDOWN, WM_KEYDOWN, WM_SYSCHAR}));
}

TEST_F(TranslateTest, AFrameBeingDestroyedTranslatesNothing) {
  SetActiveWindow(frame_);
  // Saved because frame_ is overwritten with the marker next. The window still exists and is
  // active, so F2 would give 772 if the loop went by the active window alone.
  HWND realFrame = frame_;
  frame_ = kMaiFrameGone;
  tarn::user::clear_recorded();
  MSG m = key_down(realFrame, VK_F2);
  MaiTranslateMessage(&m);
  EXPECT_TRUE(commands(realFrame).empty());
  EXPECT_TRUE(got(realFrame, WM_KEYDOWN));
}

TEST_F(TranslateTest, ModelessDialogsTakeTheirKeysAfterTheTables) {
  HWND dlg = CreateDialog(own(), "LT_KEYS", frame_, [](HWND, UINT m, WPARAM, LPARAM) -> BOOL {
    // TRUE for WM_INITDIALOG only; all other messages are left to the dialog manager, including
    // the Tab handling tested here.
    return m == WM_INITDIALOG;
  });
  ASSERT_TRUE(dlg);
  ShowWindow(dlg, SW_SHOW);
  tarn::user::pump_until_idle();
  HWND ctl = GetDlgItem(dlg, 100);
  SetFocus(ctl);
  tarn::user::clear_recorded();
  MSG tab = key_down(ctl, VK_TAB);
  MaiTranslateMessage(&tab);
  EXPECT_TRUE(got(ctl, WM_KEYDOWN));  // not registered: an ordinary key

  MaiRegisterModelessDialog(dlg);
  // Focus goes back to the control, so that the last check compares with a known starting point.
  SetFocus(ctl);
  tarn::user::clear_recorded();
  EXPECT_NE(MaiTranslateMessage(&tab), 0);
  EXPECT_FALSE(got(ctl, WM_KEYDOWN));
  EXPECT_NE(GetFocus(), ctl);  // the dialog moved the focus on

  // A dialog that has gone is passed over.
  DestroyWindow(dlg);
  // The test destroys the dialog without unregistering it. A key for an unrelated window must
  // still be dispatched afterwards.
  MSG f9 = key_down(w_[Plain], VK_F9);
  tarn::user::clear_recorded();
  MaiTranslateMessage(&f9);
  EXPECT_TRUE(got(w_[Plain], WM_KEYDOWN));
}

}  // namespace
