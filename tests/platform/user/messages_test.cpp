/*
 * Exercises the message queue, timers, hooks, session end and system settings through the calls a
 * Windows program would use. Tests put messages in with PostMessage or the inject functions, take
 * them out with PeekMessage, GetMessage or pump_until_idle, and then look at the record or at what
 * a handler noted. Time moves only when a test moves the clock, except in the one test that
 * switches to the real clock and back. Hook and timer procedures are plain functions, so they
 * report through file statics, and the lists and counts among these are cleared before use.
 */
#include "user_fixture.h"

#include "platform/display/display.h"
#include "platform/kernel/clock.h"

using namespace tarn::user;
using S = std::vector<std::string>;

TEST_F(UserTest, PeekMessageFiltersAndRemoveFlags) {
  HWND a = top(), b = top();
  PostMessage(a, WM_USER + 1, 1, 0);
  PostMessage(b, WM_USER + 2, 2, 0);
  PostMessage(a, WM_USER + 3, 3, 0);
  MSG m;
  // By window.
  ASSERT_TRUE(PeekMessage(&m, b, 0, 0, PM_NOREMOVE | PM_NOYIELD));
  EXPECT_EQ(m.message, WM_USER + 2u);
  // By range, leaving the message in place.
  ASSERT_TRUE(PeekMessage(&m, 0, WM_USER + 3, WM_USER + 3, PM_NOREMOVE));
  EXPECT_EQ(m.wParam, 3);
  ASSERT_TRUE(PeekMessage(&m, 0, WM_USER + 3, WM_USER + 3, PM_REMOVE));
  EXPECT_FALSE(PeekMessage(&m, 0, WM_USER + 3, WM_USER + 3, PM_REMOVE));
  // Order of posting for the rest.
  ASSERT_TRUE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, WM_USER + 1u);
  ASSERT_TRUE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, WM_USER + 2u);
  EXPECT_FALSE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
  // Messages of a destroyed window leave the queue with it.
  PostMessage(a, WM_USER, 0, 0);
  // The message just posted is dropped with the window, and a later post to the dead handle is
  // refused instead of queued.
  DestroyWindow(a);
  EXPECT_FALSE(PeekMessage(&m, 0, WM_USER, WM_USER, PM_REMOVE));
  EXPECT_FALSE(PostMessage(a, WM_USER, 0, 0));
}

TEST_F(UserTest, QueueSizeAndQuit) {
  HWND h = top();
  int posted = 0;
  while (PostMessage(h, WM_USER, 0, 0)) ++posted;
  EXPECT_EQ(posted, 8) << "the default queue of Windows holds 8 messages";
  EXPECT_TRUE(SetMessageQueue(40));
  MSG m;
  EXPECT_FALSE(PeekMessage(&m, 0, 0, 0, PM_REMOVE)) << "a new queue starts empty";
  for (int i = 0; i < 40; ++i) ASSERT_TRUE(PostMessage(h, WM_USER, i, 0));
  EXPECT_FALSE(PostMessage(h, WM_USER, 0, 0));
  // A queue of size 0 is refused.
  EXPECT_FALSE(SetMessageQueue(0));

  SetMessageQueue(8);
  // Asked for first but delivered last: the quit waits until the posted messages are gone.
  PostQuitMessage(3);
  PostMessage(h, WM_USER, 0, 0);
  // Posted messages come before the quit.
  ASSERT_TRUE(GetMessage(&m, 0, 0, 0));
  EXPECT_EQ(m.message, WM_USER + 0u);
  // The result is FALSE for a quit, yet the message is filled in, with the exit code 3 in wParam.
  EXPECT_FALSE(GetMessage(&m, 0, 0, 0));
  EXPECT_EQ(m.message, WM_QUIT + 0u);
  EXPECT_EQ(m.wParam, 3);
  // The quit is delivered once; it does not stay in the queue.
  EXPECT_FALSE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));

  // A message posted to a task has no window, so DispatchMessage would have nowhere to send it; a
  // program must look for it in its own loop.
  EXPECT_TRUE(PostAppMessage(GetCurrentTask(), WM_USER + 9, 0, 0));
  ASSERT_TRUE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.hwnd, 0);
  EXPECT_EQ(m.message, WM_USER + 9u);
}

TEST_F(UserTest, MessageTimeAndPositionComeWithTheMessage) {
  HWND h = top();
  tarn::SetClock(5000);
  inject_mouse_move(30, 40);
  PostMessage(h, WM_USER, 0, 0);
  tarn::SetClock(6000);
  MSG m;
  ASSERT_TRUE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
  // The posted message keeps the time of posting, although the clock has moved on since.
  EXPECT_EQ(GetMessageTime(), 5000);
  ASSERT_TRUE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, WM_MOUSEMOVE + 0u);
  // The move was injected first, at 5000, but comes out after the posted message and with the time
  // 6000: input gets its time when it is taken in, not when it is injected.
  EXPECT_EQ(GetMessageTime(), 6000);
  EXPECT_EQ(GetMessagePos(), static_cast<DWORD>(MAKELONG(30, 40)));
}

TEST_F(UserTest, SendMessageIsReentrant) {
  HWND h = top();
  int depth = 0, max_depth = 0;
  // `handled` comes in as true, so a handler has to clear it for messages it doesn't answer.
  set_handler(h, [&](HWND hw, UINT m, WPARAM w, LPARAM, bool& handled) -> LRESULT {
    if (m != WM_USER) {
      handled = false;
      return 0;
    }
    ++depth;
    max_depth = std::max(max_depth, depth);
    // Every level sends one less and adds 1 to the answer. From 20 down to 0 that makes 21 calls
    // open at once and a result of 20.
    LRESULT r = w ? SendMessage(hw, WM_USER, w - 1, 0) + 1 : 0;
    --depth;
    return r;
  });
  EXPECT_EQ(SendMessage(h, WM_USER, 20, 0), 20);
  EXPECT_EQ(max_depth, 21);
  EXPECT_FALSE(InSendMessage());
  EXPECT_EQ(SendMessage(0x7FFE, WM_USER, 0, 0), 0) << "no window, no answer";
}

TEST_F(UserTest, NestedLoopsTolerateReentry) {
  HWND h = top();
  std::vector<int> order;
  // Runs a message loop that stops at `until` and notes ten times its offset from WM_USER, so +2
  // gives 20 and +3 gives 30. The stopping message itself is not dispatched.
  auto loop_until = [&](UINT until) {
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) {
      if (msg.message == until) {
        order.push_back(static_cast<int>(until - WM_USER) * 10);
        return;
      }
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  };
  // WM_USER runs a loop until +3; inside it +1 runs a deeper loop until +2,
  // and +5, posted from the deeper level, runs in the outer loop.
  set_handler(h, [&](HWND hw, UINT m, WPARAM, LPARAM, bool& handled) -> LRESULT {
    switch (m) {
      case WM_USER:
        order.push_back(0);
        PostMessage(hw, WM_USER + 1, 0, 0);
        loop_until(WM_USER + 3);
        return 0;
      case WM_USER + 1:
        order.push_back(1);
        PostMessage(hw, WM_USER + 2, 0, 0);
        PostMessage(hw, WM_USER + 5, 0, 0);
        // +2 was posted ahead of +5, so this loop ends before it sees +5 and leaves it in the
        // queue.
        loop_until(WM_USER + 2);
        // Goes behind the waiting +5, so the outer loop dispatches 5 before it stops with 30.
        PostMessage(hw, WM_USER + 3, 0, 0);
        return 0;
      case WM_USER + 5: order.push_back(5); return 0;
      default: handled = false; return 0;
    }
  });
  PostMessage(h, WM_USER, 0, 0);
  pump_until_idle();
  EXPECT_EQ(order, (std::vector<int>{0, 1, 20, 5, 30}));
}

TEST_F(UserTest, TimersFollowTheTestClock) {
  HWND h = top();
  std::vector<UINT> ids;
  set_handler(h, [&](HWND, UINT m, WPARAM w, LPARAM, bool& handled) -> LRESULT {
    if (m == WM_TIMER) ids.push_back(w);
    // The timer is only noted; all messages, WM_TIMER too, go on to the default handling.
    handled = false;
    return 0;
  });
  EXPECT_EQ(SetTimer(h, 7, 100, nullptr), 7u);
  EXPECT_EQ(SetTimer(h, 8, 250, nullptr), 8u);
  pump_until_idle();
  EXPECT_TRUE(ids.empty());
  // One millisecond short of the first timer's 100.
  tarn::AdvanceClock(99);
  pump_until_idle();
  EXPECT_TRUE(ids.empty());
  tarn::AdvanceClock(1);
  pump_until_idle();
  EXPECT_EQ(ids, (std::vector<UINT>{7}));
  // A timer long overdue still makes only one message.
  tarn::AdvanceClock(1000);
  ids.clear();
  pump_until_idle();
  EXPECT_EQ(ids, (std::vector<UINT>{7, 8}));
  // Timer messages wait behind posted ones and go when killed.
  tarn::AdvanceClock(500);
  PostMessage(h, WM_USER, 0, 0);
  MSG m;
  ASSERT_TRUE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, WM_USER + 0u);
  // Both timers are due at this point. Killing 7 takes its waiting message away as well, so only 8
  // arrives.
  EXPECT_TRUE(KillTimer(h, 7));
  EXPECT_FALSE(KillTimer(h, 7));
  ids.clear();
  pump_until_idle();
  EXPECT_EQ(ids, (std::vector<UINT>{8}));
  // Filtering on WM_TIMER leaves it for later when not removed.
  tarn::AdvanceClock(300);
  // Looking without removing must not use the timer up: the next call gets it, and only the one
  // after finds nothing.
  ASSERT_TRUE(PeekMessage(&m, h, WM_TIMER, WM_TIMER, PM_NOREMOVE));
  ASSERT_TRUE(PeekMessage(&m, h, WM_TIMER, WM_TIMER, PM_REMOVE));
  EXPECT_FALSE(PeekMessage(&m, h, WM_TIMER, WM_TIMER, PM_REMOVE));
  DestroyWindow(h);
  tarn::AdvanceClock(10000);
  EXPECT_FALSE(PeekMessage(&m, 0, WM_TIMER, WM_TIMER, PM_REMOVE)) << "timers go with their window";
}

static std::vector<UINT> g_callback_ids;
// On the real clock an idle GetMessage sleeps on the screen until its timer
// is due: one wait or a few, never a spin through the queue.
TEST_F(UserTest, GetMessageBlocksUntilTheNextTimer) {
  HWND h = top();
  tarn::display::Screen& screen = tarn::display::screen();
  ASSERT_STREQ(screen.backend().name(), "headless");
  tarn::SetRealClock();
  SetTimer(h, 3, 40, nullptr);
  // The counter runs on from earlier use of the screen, so only the difference means anything.
  unsigned long before = screen.waits();
  MSG m;
  ASSERT_TRUE(GetMessage(&m, 0, 0, 0));
  // Back to the manual clock as soon as the wait is over, so that real time doesn't run on into
  // what follows.
  tarn::SetManualClock(1000);
  EXPECT_EQ(m.message, static_cast<UINT>(WM_TIMER));
  EXPECT_GE(screen.waits() - before, 1u);
  EXPECT_LE(screen.waits() - before, 4u) << "the wait spun";
}

static void timer_callback(HWND, UINT msg, UINT id, DWORD) {
  EXPECT_EQ(msg, WM_TIMER + 0u);
  g_callback_ids.push_back(id);
}

TEST_F(UserTest, CallbackTimersWithoutWindow) {
  g_callback_ids.clear();
  // Without a window the caller can't pick the id, so the one returned must be kept for KillTimer.
  // Two such timers need different ids.
  UINT a = SetTimer(0, 0, 50, timer_callback);
  UINT b = SetTimer(0, 0, 50, timer_callback);
  EXPECT_NE(a, 0u);
  EXPECT_NE(a, b);
  tarn::AdvanceClock(50);
  pump_until_idle();
  EXPECT_EQ(g_callback_ids, (std::vector<UINT>{a, b}));
  KillTimer(0, a);
  tarn::AdvanceClock(50);
  pump_until_idle();
  // The first round gave a and b; after a is killed only b is added.
  EXPECT_EQ(g_callback_ids, (std::vector<UINT>{a, b, b}));
}

TEST_F(UserTest, GetMessageWaitsThroughTheIdleHook) {
  HWND h = top();
  SetTimer(h, 1, 200, nullptr);
  int idle_calls = 0;
  // Stands in for passing time: four idle calls of 50 reach the timer's 200. The limit of 100
  // calls keeps a timer that never fires from hanging the test.
  set_idle_hook([&] {
    ++idle_calls;
    tarn::AdvanceClock(50);
    return idle_calls < 100;
  });
  MSG m;
  ASSERT_TRUE(GetMessage(&m, 0, WM_TIMER, WM_TIMER));
  EXPECT_EQ(m.message, WM_TIMER + 0u);
  EXPECT_EQ(idle_calls, 4);
  set_idle_hook([] { return false; });
  ASSERT_FALSE(GetMessage(&m, 0, WM_USER, WM_USER)) << "a hook that gives up ends the loop";
  set_idle_hook(nullptr);
}

static std::vector<int> g_filter_codes;
static HHOOK g_filter_hook;
// Swallows WM_USER + 1 by returning nonzero and hands anything else to the next hook. The hook's
// handle must be in g_filter_hook before a message comes through.
static LRESULT msg_filter(int code, WPARAM, LPARAM lp) {
  g_filter_codes.push_back(code);
  auto* m = reinterpret_cast<MSG*>(lp);
  if (m->message == WM_USER + 1) return 1;
  return CallNextHookEx(g_filter_hook, code, 0, lp);
}
static int g_second_calls;
static LRESULT second_filter(int, WPARAM, LPARAM) {
  ++g_second_calls;
  return 0;
}

TEST_F(UserTest, MessageFilterHooksChain) {
  g_filter_codes.clear();
  g_second_calls = 0;
  // Installed first and therefore called last: the newest hook is asked first and decides whether
  // this one hears of the message.
  HHOOK second = SetWindowsHookEx(WH_MSGFILTER, second_filter, 0, 0);
  g_filter_hook = SetWindowsHookEx(WH_MSGFILTER, msg_filter, 0, GetCurrentTask());
  MSG m{0, WM_USER, 0, 0, 0, {0, 0}};
  EXPECT_FALSE(CallMsgFilter(&m, MSGF_DIALOGBOX));
  EXPECT_EQ(g_second_calls, 1) << "the newer hook passed it on";
  m.message = WM_USER + 1;
  EXPECT_TRUE(CallMsgFilter(&m, MSGF_MENU));
  // Unchanged, because the newer hook returned 1 without passing the message on.
  EXPECT_EQ(g_second_calls, 1);
  EXPECT_EQ(g_filter_codes, (std::vector<int>{MSGF_DIALOGBOX, MSGF_MENU}));
  EXPECT_TRUE(UnhookWindowsHookEx(g_filter_hook));
  EXPECT_FALSE(UnhookWindowsHookEx(g_filter_hook));
  // The same message now reaches the older hook, which lets it through.
  EXPECT_FALSE(CallMsgFilter(&m, MSGF_MENU));
  EXPECT_EQ(g_second_calls, 2);
  UnhookWindowsHookEx(second);
}

// A nonzero result drops the key before any window sees it.
static LRESULT eat_f5(int code, WPARAM vk, LPARAM) { return code == HC_ACTION && vk == VK_F5; }

TEST_F(UserTest, KeyboardHookCanEatKeys) {
  HWND h = top();
  HHOOK hk = SetWindowsHookEx(WH_KEYBOARD, eat_f5, 0, 0);
  inject_key(VK_F5);
  inject_key(VK_F6);
  // The injected keys reach the window only when pumped, so this forgets just what the window's
  // creation recorded.
  clear_recorded();
  pump_until_idle();
  std::vector<WPARAM> keys;
  for (auto& r : recorded())
    if (r.hwnd == h && r.msg == WM_KEYDOWN) keys.push_back(r.wp);
  EXPECT_EQ(keys, (std::vector<WPARAM>{VK_F6}));
  UnhookWindowsHookEx(hk);
}

TEST_F(UserTest, SessionEndAsksEveryWindow) {
  HWND a = top(), b = top();
  bool refuse = true;
  set_handler(b, [&](HWND, UINT m, WPARAM, LPARAM, bool& handled) -> LRESULT {
    // One FALSE is enough to stop the whole session from ending.
    if (m == WM_QUERYENDSESSION) return refuse ? FALSE : TRUE;
    handled = false;
    return 0;
  });
  clear_recorded();
  EXPECT_FALSE(ExitWindows(0, 0));
  std::vector<Recorded> ends;
  for (auto& r : recorded())
    if (r.msg == WM_ENDSESSION) ends.push_back(r);
  // After a refusal both windows, the refusing one too, are told by WM_ENDSESSION with wp FALSE
  // that the session goes on, and no quit is queued.
  ASSERT_EQ(ends.size(), 2u);
  EXPECT_EQ(ends[0].wp, FALSE);
  MSG m;
  EXPECT_FALSE(PeekMessage(&m, 0, WM_QUIT, WM_QUIT, PM_NOREMOVE));
  refuse = false;
  EXPECT_TRUE(ExitWindows(0, 0));
  // With everyone agreeing, the program gets an ordinary WM_QUIT and leaves through its normal
  // message loop.
  ASSERT_TRUE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, WM_QUIT + 0u);
  // Closing the screen's window asks the same way.
  inject_quit();
  ASSERT_TRUE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, WM_QUIT + 0u);
  (void)a;
}

TEST_F(UserTest, SystemColoursAndChange) {
  EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
  EXPECT_EQ(GetSysColor(COLOR_ACTIVECAPTION), RGB(0, 0, 128));
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(192, 192, 192));
  EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), RGB(128, 128, 128));
  HWND h = top();
  clear_recorded();
  // Each index is paired with the colour at the same place in `col`. 99 is no system colour, and
  // it must not stop the valid one from being set.
  int idx[] = {COLOR_WINDOW, 99};
  COLORREF col[] = {RGB(1, 2, 3), RGB(4, 5, 6)};
  SetSysColors(2, idx, col);
  EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(1, 2, 3));
  EXPECT_EQ(recorded_messages(h), std::vector<UINT>{WM_SYSCOLORCHANGE}) << "an index out of range is skipped";
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
  EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), 20);
  EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), 17);
  // An unknown index gives 0 instead of failing.
  EXPECT_EQ(GetSystemMetrics(-1), 0);
}
