/*
 * Exercises the kernel layer through its public calls, steering it with replaceable hooks: a
 * manual clock, a yield hook and a message box handler. A test installs a hook, makes the call
 * that reaches it and then compares what came back. These hooks are global to the process, and
 * those that capture locals by reference must be removed before the test returns. The fatal exits
 * run in a child process, since they end the process that calls them.
 */
#include "platform/kernel/clock.h"
#include "platform/kernel/msgbox.h"
#include "platform/kernel/system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(Clock, ManualModeIsDrivenByTheTest) {
  tarn::SetManualClock(1000);
  EXPECT_EQ(GetTickCount(), 1000u);
  tarn::AdvanceClock(250);
  EXPECT_EQ(GetCurrentTime(), 1250u);
  // 0xFFFFFFF0 + 0x20 is 0x100000010, and the low 32 bits leave 0x10.
  tarn::SetClock(0xFFFFFFF0u);
  tarn::AdvanceClock(0x20);
  EXPECT_EQ(GetTickCount(), 0x10u);  // wraps like a 32-bit count
  tarn::SetRealClock();
  EXPECT_FALSE(tarn::ClockIsManual());
  // The declarators run left to right, so b is read after a, and the unsigned difference stays
  // small even if the count wraps between the two reads.
  DWORD a = GetTickCount(), b = GetTickCount();
  EXPECT_LE(b - a, 1000u);
}

TEST(System, YieldCallsTheHookAndErrorModeSwaps) {
  int calls = 0;
  Yield();  // no hook: nothing happens
  tarn::SetYieldHook([&] { ++calls; });
  Yield();
  Yield();
  tarn::SetYieldHook(nullptr);
  Yield();
  EXPECT_EQ(calls, 2);
  UINT old = SetErrorMode(SEM_NOOPENFILEERRORBOX);
  // SetErrorMode returns the mode it replaces, so this one call both restores the old mode and
  // shows that the first call took effect.
  EXPECT_EQ(SetErrorMode(old), static_cast<UINT>(SEM_NOOPENFILEERRORBOX));
}

TEST(System, FatalExitsSayWhyOnStderr) {
  EXPECT_EXIT(FatalAppExit(0, "Exiting due to error condition"), testing::ExitedWithCode(1),
              "Exiting due to error condition");
  EXPECT_EXIT(FatalExit(33023), testing::ExitedWithCode(2), "code 33023");
}

TEST(System, DebugBreakWithoutADebuggerGoesOn) {
  testing::internal::CaptureStderr();
  DebugBreak();
  EXPECT_NE(testing::internal::GetCapturedStderr().find("debug break"), std::string::npos);
}

TEST(System, MemoryManagerAnswers) {
  EXPECT_EQ(LOWORD(SetSwapAreaSize(1024)), 1024);
  EXPECT_GT(GetFreeSpace(0), 0u);
  EXPECT_TRUE(GetWinFlags() & WF_PMODE);
  // The low word of the version holds the major number in its low byte and the minor number in its
  // high byte: 3 and 10.
  EXPECT_EQ(LOBYTE(LOWORD(GetVersion())), 3);
  EXPECT_EQ(HIBYTE(LOWORD(GetVersion())), 10);
}

TEST(MessageBox, HandlerAnswersAndDefaultsFollowTheButtons) {
  std::vector<std::string> seen;
  tarn::SetMessageBoxHandler([&](HWND, const char* text, const char* caption, UINT type) {
    seen.push_back(std::string(caption) + ":" + text);
    return (type & MB_TYPEMASK) == MB_YESNO ? IDNO : IDOK;
  });
  EXPECT_EQ(MessageBox(0, "Save changes?", "Tarnwick", MB_YESNO | MB_ICONQUESTION), IDNO);
  EXPECT_EQ(MessageBox(0, "Done", "Tarnwick", MB_OK), IDOK);
  EXPECT_EQ(seen, (std::vector<std::string>{"Tarnwick:Save changes?", "Tarnwick:Done"}));
  tarn::SetMessageBoxHandler(nullptr);

  struct {
    UINT type;
    int answer;
  } defaults[] = {
      {MB_OK, IDOK},
      {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
      {MB_YESNOCANCEL | MB_DEFBUTTON2, IDNO},
      {MB_YESNO, IDYES},
      {MB_YESNO | MB_DEFBUTTON3, IDYES},  // no third button: the first
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
      {MB_RETRYCANCEL, IDRETRY},
  };
  for (const auto& d : defaults) EXPECT_EQ(tarn::DefaultMessageBoxAnswer(d.type), d.answer) << d.type;
}
