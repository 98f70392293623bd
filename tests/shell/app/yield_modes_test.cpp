// While an application runs, the yield pump takes the queued messages on
// every seventeenth call, on every second one while the frame's Slow
// Animate is on, and never in a run started without a user (-T).
#include "app_fixture.h"

#include "builtins/yield.h"
#include "shell/frame/window_commands.h"
#include "shell/loop/main_loop.h"

namespace {

using apptest::AppTest;

// The calls of the pump until a message posted now is taken; 0 for none
// of 40.
int CallsUntilTaken(HWND h, UINT message) {
  tarn::user::clear_recorded();
  PostMessage(h, message, 0, 0);
  for (int i = 1; i <= 40; ++i) {
    LibYieldMessages();
    for (const auto& r : tarn::user::recorded())
      if (r.hwnd == h && r.msg == message) return i;
  }
  return 0;
}

// The pump's count starts afresh once it has pumped: a first message sets
// it going, the second is counted.
int CallsUntilPumped() {
  tarn::user::register_recording_class("Rec");
  HWND h = CreateWindow("Rec", "yield", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50, 0, 0, tarn::ProgramInstance(), nullptr);
  TevYieldStartMessages(0);
  CallsUntilTaken(h, WM_USER + 6);
  int calls = CallsUntilTaken(h, WM_USER + 7);
  DestroyWindow(h);
  return calls;
}

TEST_F(AppTest, TheYieldPumpFollowsSlowAnimateAndTheQuietStart) {
  struct Case {
    const char* line;
    BOOL slow;
    int calls;
  };
  const Case cases[] = {
      {"-R sample.apt", FALSE, 17},
      {"-R sample.apt", TRUE, 2},
      {"-T -R sample.apt", FALSE, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.line) + (c.slow ? " slow" : ""));
    ASSERT_TRUE(Start(c.line));
    ASSERT_TRUE(RunState.running);
    OedSetAnimation(c.slow, c.slow, FALSE);
    EXPECT_EQ(c.calls, CallsUntilPumped());
    OedSetAnimation(FALSE, FALSE, FALSE);
    MaiLeaveUserMode();
    End();
    Reset();
  }
}

}  // namespace
