/*
 * Checks the built-ins that act on windows, messages, timers, message boxes and focus, first with
 * handles that are no window and then with real ones. The refusal test calls them by number
 * through LibCallBuiltin, while the others call the functions directly on windows made by the
 * fixture's top. Effects are read back through plain window calls or the record of delivered
 * messages. Posted messages and timers need pump_until_idle before they show up there, and time
 * moves when a test advances the clock.
 */
#include "builtins_fixture.h"

namespace {

using WindowControlTest = BuiltinsTest;

constexpr HWND kNoWindow = 0x7777;

// The error answers of the window built-ins for handles that are no window.
TEST_F(WindowControlTest, BadWindowHandlesAreRefused) {
  struct Case {
    WORD number;
    const char* name;
    LONG expected;
  };
  // The failure answer depends on the built-in: FALSE for actions and tests, 0 where a window is
  // returned, and 1 (Window_Invalid) for the window state.
  const Case cases[] = {
      {392, "TevShowWindow", FALSE},    {253, "TevHideWindow", FALSE},     {138, "TevEnableWindow", FALSE},
      {118, "TevDisableWindow", FALSE}, {285, "TevIsWindowVisible", FALSE}, {284, "TevIsWindowEnabled", FALSE},
      {219, "TevGetWindowState", 1},    {18, "TevBringWindowToTop", FALSE}, {257, "TevInvalidateWindow", FALSE},
      {568, "TevUpdateWindow", FALSE},  {258, "TevIsButtonChecked", FALSE}, {116, "TevDestroyWindow", FALSE},
      {382, "TevSetFocus", 0},          {351, "TevParentWindow", 0},
  };
  for (HWND bad : {kNoWindow, HWND(0)})
    for (const auto& c : cases)
      EXPECT_EQ((LibCallBuiltin<LONG, HWND>(c.number, bad)), c.expected) << c.name << " of " << bad;
  // These take more arguments than the handle, and LibCallBuiltin needs the exact signature, so
  // they stand outside the table.
  EXPECT_EQ((LibCallBuiltin<LONG, HWND, LONG, LONG, LONG>(376, kNoWindow, WM_USER, 0, 0)), 0);  // TevSendMsg
  EXPECT_FALSE((LibCallBuiltin<BOOL, HWND, LONG, LONG, LONG>(364, kNoWindow, WM_USER, 0, 0)));  // TevPostMsg
  EXPECT_FALSE((LibCallBuiltin<BOOL, HWND, LONG, LONG>(558, kNoWindow, 1, 10)));               // TevTimerSet
  EXPECT_FALSE((LibCallBuiltin<BOOL, HWND, LONG>(557, kNoWindow, 1)));                         // TevTimerKill
  EXPECT_FALSE((LibCallBuiltin<BOOL, HWND>(604, kNoWindow)));  // TevYieldStartMessages
}

TEST_F(WindowControlTest, ShowHideEnableAndStateActOnTheWindow) {
  HWND h = top();
  EXPECT_EQ(TevGetWindowState(h), 5);  // Window_Normal
  EXPECT_TRUE(TevHideWindow(h));
  EXPECT_FALSE(TevIsWindowVisible(h));
  EXPECT_EQ(TevGetWindowState(h), 2);  // Window_NotVisible
  // Minimising first and then hiding gives the window both conditions at once, to show which one
  // the state reports.
  ShowWindow(h, SW_SHOWMINIMIZED);
  ShowWindow(h, SW_HIDE);
  EXPECT_EQ(TevGetWindowState(h), 2) << "hidden wins over minimised";
  EXPECT_TRUE(TevShowWindow(h));
  EXPECT_TRUE(TevIsWindowVisible(h));
  EXPECT_TRUE(TevDisableWindow(h));
  EXPECT_FALSE(TevIsWindowEnabled(h));
  EXPECT_TRUE(TevEnableWindow(h));
  EXPECT_TRUE(TevIsWindowEnabled(h));
  EXPECT_EQ(TevNumberToWindowHandle(TevWindowHandleToNumber(h)), h);
  EXPECT_TRUE(TevDestroyWindow(h));
  // The handle variable still holds the old value. After the destroy it has to be answered like
  // any handle that is no window.
  EXPECT_EQ(TevGetWindowState(h), 1);  // Window_Invalid
}

TEST_F(WindowControlTest, AClientChildActsThroughItsFrame) {
  HWND frame = top();
  HWND client = CreateWindow("Rec", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, frame, 0x7FF0, tarn::ProgramInstance(),
                             nullptr);
  EXPECT_EQ(LibFrameOf(client), frame);
  // The call names the child, but it is the frame that must disappear, since LibFrameOf resolves
  // the one to the other.
  TevHideWindow(client);
  EXPECT_FALSE(IsWindowVisible(frame));
}

TEST_F(WindowControlTest, APostToWindowZeroGoesThroughTheMainLoopsMark) {
  EXPECT_TRUE(TevPostMsg(0, WM_USER + 5, 1, 2));
  MSG m;
  ASSERT_TRUE(PeekMessage(&m, 0, WM_USER + 5, WM_USER + 5, PM_REMOVE));
  EXPECT_EQ(m.hwnd, 0);
  // A message without a window cannot be dispatched to a window procedure. The main loop must
  // recognise it as its own, or it would be lost.
  EXPECT_TRUE(MaiTakeAppThreadMessage(&m)) << "owed to the application's actions";

  RunState.running = FALSE;
  EXPECT_FALSE(TevPostMsg(0, WM_USER + 5, 1, 2)) << "nothing runs to receive it";
  LibSetShellServices(LibShellServices{});
  // Running is restored before the last call, so its refusal can come from the emptied shell
  // services alone.
  RunState.running = TRUE;
  EXPECT_FALSE(TevPostMsg(0, WM_USER + 5, 1, 2)) << "without the main loop it would be dropped";
}

TEST_F(WindowControlTest, SendAndPostReachTheWindow) {
  HWND h = top();
  // Creating the window may already have recorded messages, so the list is emptied before
  // counting.
  tarn::user::clear_recorded();
  TevSendMsg(h, WM_USER + 1, 3, 4);
  EXPECT_EQ(count(h, WM_USER + 1), 1);
  EXPECT_TRUE(TevPostMsg(h, WM_USER + 2, 0, 0));
  // A sent message arrives during the call, but a posted one waits in the queue until it is
  // pumped.
  tarn::user::pump_until_idle();
  EXPECT_EQ(count(h, WM_USER + 2), 1);
}

TEST_F(WindowControlTest, TimersArriveAsTvmTimerWithTheirId) {
  HWND h = top();
  tarn::user::clear_recorded();
  ASSERT_TRUE(TevTimerSet(h, 7, 100));
  // Exactly one interval of 100 passes, so one tick is due.
  tarn::AdvanceClock(100);
  tarn::user::pump_until_idle();
  int ticks = 0;
  for (const auto& r : tarn::user::recorded())
    if (r.hwnd == h && r.msg == 0x113 /* TVM_Timer */ && r.wp == 7) ++ticks;
  EXPECT_EQ(ticks, 1);
  EXPECT_TRUE(TevTimerKill(h, 7));
  // Five more intervals would have passed, yet the count stays at the single tick from before the
  // kill.
  tarn::AdvanceClock(500);
  tarn::user::pump_until_idle();
  EXPECT_EQ(count(h, WM_TIMER), 1);
  EXPECT_FALSE(TevTimerSet(h, 8, -1));
}

TEST_F(WindowControlTest, MessageBoxesDisableTheProgramsWindowsAroundThem) {
  HWND a = top("a");
  HWND b = top("b");
  SetActiveWindow(a);
  EXPECT_EQ(TevMessageBox("text", "caption", MB_OK), IDOK);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "text");
  // The caller passes MB_OK both times. The system-modal flag is added by the built-in, and just
  // while such a window exists.
  EXPECT_FALSE(boxes[0].type & MB_SYSTEMMODAL);
  EXPECT_TRUE(IsWindowEnabled(b)) << "enabled again afterwards";

  SetSysModalWindow(b);
  TevMessageBox("", "", MB_OK);
  EXPECT_TRUE(boxes[1].type & MB_SYSTEMMODAL) << "while a system-modal window exists";
}

TEST_F(WindowControlTest, AppDisableAndEnablePairUp) {
  HWND h = top();
  EXPECT_FALSE(TevAppEnable()) << "nothing disabled";
  EXPECT_TRUE(TevAppDisable());
  EXPECT_FALSE(IsWindowEnabled(h));
  // A second list would have to replace or join the first. Refusing it keeps one disable matched
  // by one enable.
  EXPECT_FALSE(TevAppDisable()) << "a list is already held";
  EXPECT_TRUE(TevAppEnable());
  EXPECT_TRUE(IsWindowEnabled(h));
}

TEST_F(WindowControlTest, FocusGoesOnlyToVisibleWindows) {
  HWND a = top("a");
  // The style leaves out WS_VISIBLE, so this window exists but is not shown.
  HWND hidden = top("hidden", WS_OVERLAPPEDWINDOW);
  EXPECT_EQ(TevSetFocus(hidden), 0);
  TevSetFocus(a);
  EXPECT_EQ(TevGetFocus(), a);
}

TEST_F(WindowControlTest, TheWaitCursorCountsOnce) {
  // The answer tells whether the call changed anything: switching off when already off, or on when
  // already on, is FALSE. Two calls with TRUE are therefore undone by one with FALSE.
  EXPECT_FALSE(TevWaitCursor(FALSE));
  EXPECT_TRUE(TevWaitCursor(TRUE));
  EXPECT_FALSE(TevWaitCursor(TRUE));
  EXPECT_TRUE(TevWaitCursor(FALSE));
  EXPECT_TRUE(TevMapEnterToTab(TRUE));
  EXPECT_TRUE(runEnterToTab);
}

}  // namespace
