/*
 * Tests the message pump behind LibYieldMessages and the waiting of TevPause. Messages are posted
 * to headless windows, the pump is driven by repeated calls, and an idle hook stands in for what
 * happens while a wait blocks, such as the clock moving or a stop arriving. Stops are run inside
 * RunGuarded, which answers -1 when the body was unwound and 0 when it finished.
 */
#include "builtins_fixture.h"

#include "model/catch_frame.h"

namespace {

class YieldTest : public BuiltinsTest {
 protected:
  // Queues one message for a window and answers how many the pump handled.
  static void Queue(HWND h) { PostMessage(h, WM_USER + 3, 0, 0); }
};

TEST_F(YieldTest, ThePumpWorksOnEverySeventeenthCall) {
  HWND h = top();
  TevYieldStartMessages(0);
  // Forgets messages recorded so far, so the counts below cover only the posted one.
  tarn::user::clear_recorded();
  Queue(h);
  for (int i = 0; i < 16; ++i) LibYieldMessages();
  EXPECT_EQ(count(h, WM_USER + 3), 0);
  LibYieldMessages();
  EXPECT_EQ(count(h, WM_USER + 3), 1);
  EXPECT_FALSE(LibYieldIsActive());
}

TEST_F(YieldTest, TheYieldWindowChoosesWhoseMessagesArePumped) {
  HWND a = top("a");
  HWND b = top("b");
  auto pump = [] {
    // Seventeen calls guarantee one working pass of the pump.
    for (int i = 0; i < 17; ++i) LibYieldMessages();
  };
  tarn::user::clear_recorded();
  TevYieldStartMessages(a);
  Queue(a);
  Queue(b);
  pump();
  EXPECT_EQ(count(a, WM_USER + 3), 1);
  EXPECT_EQ(count(b, WM_USER + 3), 0);
  TevYieldStopMessages();
  Queue(a);
  pump();
  EXPECT_EQ(count(a, WM_USER + 3), 1) << "no message window: nothing of the application";
  EXPECT_TRUE(TevYieldEnable(FALSE));
  EXPECT_FALSE(TevYieldQueryState());
  EXPECT_EQ(LibYieldGetWindow(), 0xFFFF);
}

TEST_F(YieldTest, AStopInsideThePumpUnwindsToTheNearestFrame) {
  // Static because a lambda used as a window procedure cannot capture locals.
  static HWND target;
  target = top();
  SetWindowProc(target, [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == WM_USER + 3) TevQuit();
    return DefWindowProc(h, m, w, l);
  });
  TevYieldStartMessages(0);
  Queue(target);
  bool after = false;
  int code = RunGuarded([&] {
    for (int i = 0; i < 17; ++i) LibYieldMessages();
    after = true;
  });
  EXPECT_EQ(code, -1);
  EXPECT_FALSE(after);
  EXPECT_TRUE(RunState.stopRequested);
  // The unwinding leaves the pump halfway, yet its active state must be cleared.
  EXPECT_FALSE(LibYieldIsActive());
}

TEST_F(YieldTest, AnOpenMenuLoopWaitsForItsNextMessageRatherThanSpinning) {
  HWND frame = top("frame");
  static HWND frameRef;
  frameRef = frame;
  LibShellServices shell;
  shell.translateMessage = MaiTranslateMessage;
  shell.peekMessageWait = MaiPeekMessageWait;
  shell.outlineFrame = [] { return frameRef; };
  LibSetShellServices(shell);
  int waits = 0;
  // Runs when a wait finds nothing queued. Posting the menu's exit here lets the pump finish, and
  // a count of 1 shows that it blocked once.
  tarn::user::set_idle_hook([&] {
    ++waits;
    PostMessage(frame, WM_EXITMENULOOP, 0, 0);  // the menu closes while the pump waits
    return true;
  });
  PostMessage(frame, WM_ENTERMENULOOP, 0, 0);
  for (int i = 0; i < 17; ++i) LibYieldMessages();
  EXPECT_EQ(waits, 1) << "one blocking wait, no busy loop";
  MSG m;
  EXPECT_FALSE(PeekMessage(&m, 0, 0, 0, PM_NOREMOVE));
}

using PauseTest = BuiltinsTest;

TEST_F(PauseTest, APauseEndsAtItsTimer) {
  int waits = 0;
  tarn::user::set_idle_hook([&] {
    ++waits;
    tarn::AdvanceClock(1000);
    return true;
  });
  EXPECT_TRUE(TevPause(0));
  EXPECT_EQ(waits, 1);
  waits = 0;
  EXPECT_TRUE(TevPause(100000));
  // Each wait moves the clock 1000 ms: 65 waits reach 65000, and the 66th passes the 65535 limit.
  // Without the limit it would take 100.
  EXPECT_EQ(waits, 66) << "at most 65535 ms";
  EXPECT_NE(LibPauseWindow(), 0) << "kept for the next pause";
}

TEST_F(PauseTest, AStopEndsThePauseThroughTheNearestFrame) {
  int waits = 0;
  tarn::user::set_idle_hook([&] {
    ++waits;
    LibSetStopFlag();  // the developer's stop while the pause waits
    return false;
  });
  bool after = false;
  int code = RunGuarded([&] {
    TevPause(5000);
    after = true;
  });
  EXPECT_EQ(code, -1);
  EXPECT_FALSE(after);
  EXPECT_EQ(waits, 1) << "the pause blocked instead of spinning";
  EXPECT_EQ(LibPauseWindow(), 0) << "the stop destroys the pause window";

  // The next pause makes a new window and waits normally.
  RunState.stopRequested = FALSE;
  // Replaces the hook above, which would set the stop flag again during this pause.
  tarn::user::set_idle_hook([] {
    tarn::AdvanceClock(100);
    return true;
  });
  EXPECT_TRUE(TevPause(300));
  EXPECT_NE(LibPauseWindow(), 0);
}

TEST_F(PauseTest, QuitSetsTheStopFlagAndUnwindsOnlyUnderAFrame) {
  EXPECT_EQ(RunGuarded([] { TevQuit(); }), -1);
  EXPECT_TRUE(RunState.stopRequested);
  // Cleared so that the last check proves the second TevQuit set the flag, even though it returned
  // normally.
  RunState.stopRequested = FALSE;
  libDestroyingWindows = TRUE;
  EXPECT_EQ(RunGuarded([] { EXPECT_TRUE(TevQuit()); }), 0) << "no throw while the windows are destroyed";
  libDestroyingWindows = FALSE;
  EXPECT_TRUE(RunState.stopRequested);
}

}  // namespace
