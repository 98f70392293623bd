// The loop's turn: leaving user mode, the top-level catch frame, and which
// windowless messages reach the running application's actions.
#include "loop_fixture.h"

#include "platform/kernel/catch_throw.h"
#include "shell/loop/main_loop.h"

namespace {

struct Sent {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  bool operator==(const Sent&) const = default;
};
std::vector<Sent> sent;

LRESULT RecordActions(UINT m, WPARAM wp, LPARAM lp) {
  sent.push_back(Sent{m, wp, lp});
  return 0x55;
}

class MainLoopTest : public LoopTest {
 protected:
  void SetUp() override {
    LoopTest::SetUp();
    sent.clear();
    MaiRun.sendToActions = RecordActions;
  }
  // Translates everything queued, as the loop's turns do.
  static void drain() {
    MSG m;
    while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) MaiTranslateMessage(&m);
  }
};

class CountingApp : public CWinApp {
 public:
  int exits = 0;
  int ExitInstance() override {
    ++exits;
    return 40 + static_cast<int>(m_msgCur.wParam);
  }
};

TEST_F(MainLoopTest, OnlyWindowlessMessagesTheApplicationPostedReachItsActions) {
  RunState.running = TRUE;
  ASSERT_TRUE(MaiPostToAppActions(WM_USER + 7, 1, 2));
  // The same kind of message posted to the task by anybody else.
  PostAppMessage(GetCurrentTask(), WM_USER + 7, 3, 4);
  PostMessage(0, WM_USER + 8, 0, 0);
  PostAppMessage(GetCurrentTask(), 0x4000, 0, 0);  // a language message number
  drain();
  EXPECT_EQ(sent, (std::vector<Sent>{{WM_USER + 7, 1, 2}}));

  // A post answers the actions' result; the same message twice is owed twice.
  sent.clear();
  MaiPostToAppActions(WM_USER + 9, 0, 0);
  MaiPostToAppActions(WM_USER + 9, 0, 0);
  MSG m;
  ASSERT_TRUE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(MaiTranslateMessage(&m), 0x55);
  drain();
  EXPECT_EQ(sent.size(), 2u);
}

TEST_F(MainLoopTest, WhatARunPostedIsNotOwedToTheNextOrToDesignMode) {
  EXPECT_FALSE(MaiPostToAppActions(WM_USER + 1, 0, 0));  // nothing runs
  RunState.running = TRUE;
  MaiPostToAppActions(WM_USER + 2, 0, 0);
  MaiEndRun();  // design mode: the run ends before its message is read
  RunState.running = TRUE;  // the next run
  drain();
  EXPECT_TRUE(sent.empty());
  RunState.running = FALSE;
  PostAppMessage(GetCurrentTask(), WM_USER + 3, 0, 0);
  drain();
  EXPECT_TRUE(sent.empty());
}

TEST_F(MainLoopTest, AWindowlessTimerIsStillDispatched) {
  static int ticks;
  ticks = 0;
  TIMERPROC tick = [](HWND, UINT, UINT, DWORD) { ++ticks; };
  MSG m{0, WM_TIMER, 1, reinterpret_cast<LPARAM>(tick), 0, {0, 0}};
  RunState.running = TRUE;
  MaiTranslateMessage(&m);
  EXPECT_EQ(ticks, 1);
  EXPECT_TRUE(sent.empty());
}

TEST_F(MainLoopTest, ARunWithoutWindowsEndsOnTheFirstTurnInExecuteOnlyMode) {
  MaiRunOnlyFlag = 1;
  RunState.running = TRUE;
  RunState.liveTopWindows = 0;
  CountingApp app;
  EXPECT_EQ(MaiRunLoop(app), 40);
  EXPECT_EQ(app.exits, 1);
  EXPECT_FALSE(RunState.running);
  EXPECT_EQ(app.m_msgCur.message, static_cast<UINT>(WM_QUIT));
}

TEST_F(MainLoopTest, AFatalErrorEndsAnExecuteOnlyProgramWithStatusOne) {
  MaiRunOnlyFlag = 1;
  RunState.running = TRUE;
  RunState.halted = TRUE;
  RunState.liveTopWindows = 0;
  CountingApp app;
  EXPECT_EQ(MaiRunLoop(app), 41);
  EXPECT_FALSE(RunState.running);
}

TEST_F(MainLoopTest, AStopRequestEndsTheRunAtTheTopOfTheTurn) {
  MaiRunOnlyFlag = 1;
  RunState.running = TRUE;
  RunState.liveTopWindows = 2;
  HWND w = top("app window");
  PostMessage(w, WM_USER + 1, 0, 0);
  int turns = 0;
  tarn::user::set_handler(w, [&](HWND, UINT m, WPARAM, LPARAM, bool& handled) -> LRESULT {
    if (m == WM_USER + 1) {
      ++turns;
      RunState.stopRequested = TRUE;  // asked from inside an action
    }
    handled = false;
    return 0;
  });
  CountingApp app;
  EXPECT_EQ(MaiRunLoop(app), 40);
  EXPECT_EQ(turns, 1);
  EXPECT_FALSE(RunState.running);
}

TEST_F(MainLoopTest, AThrowToTheTopFrameEndsTheLoop) {
  HWND w = top("window");
  PostMessage(w, WM_USER + 1, 0, 0);
  PostMessage(w, WM_USER + 2, 0, 0);
  PostQuitMessage(3);
  tarn::user::set_handler(w, [](HWND, UINT m, WPARAM, LPARAM, bool& handled) -> LRESULT {
    if (m == WM_USER + 1) Throw(MaiTopCatchBuf, 1);
    handled = false;
    return 0;
  });
  tarn::user::clear_recorded();
  CountingApp app;
  MaiRunLoop(app);
  EXPECT_EQ(app.exits, 1);
  EXPECT_FALSE(got(w, WM_USER + 2));
  // The loop answers after WM_QUIT too.
  CountingApp again;
  EXPECT_EQ(MaiRunLoop(again), 43);
  EXPECT_TRUE(got(w, WM_USER + 2));
}

}  // namespace
