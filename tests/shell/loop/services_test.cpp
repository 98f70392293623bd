// The small services: waiting for a message, the idle handler, the wait
// cursor and running a program while the program's windows are disabled.
#include "loop_fixture.h"

#include "platform/afx/afx.h"
#include "shell/loop/services.h"

namespace {

class ServicesTest : public LoopTest {};

TEST_F(ServicesTest, PeekMessageWaitLooksWithoutTakingAndWaitsWhenAsked) {
  HWND w = top("w");
  EXPECT_FALSE(MaiPeekMessageWait(FALSE));
  PostMessage(w, WM_USER, 0, 0);
  EXPECT_TRUE(MaiPeekMessageWait(FALSE));
  EXPECT_TRUE(MaiPeekMessageWait(TRUE));
  MSG m;
  ASSERT_TRUE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));  // still queued
  EXPECT_EQ(m.message, static_cast<UINT>(WM_USER));

  int idles = 0;
  tarn::user::set_idle_hook([&] {
    if (++idles == 3) PostMessage(w, WM_USER + 1, 0, 0);
    return true;
  });
  EXPECT_TRUE(MaiPeekMessageWait(TRUE));
  EXPECT_EQ(idles, 3);
  tarn::user::set_idle_hook(nullptr);
  PeekMessage(&m, 0, 0, 0, PM_REMOVE);
  // On a stopped clock nothing can come: the wait answers instead of hanging.
  EXPECT_FALSE(MaiPeekMessageWait(TRUE));
}

TEST_F(ServicesTest, CallIdleAsksTheApplicationObjectWithCountOne) {
  EXPECT_FALSE(MaiCallIdle());
  struct App : CWinApp {
    std::vector<LONG> counts;
    BOOL OnIdle(LONG count) override {
      counts.push_back(count);
      return TRUE;
    }
  } app;
  EXPECT_TRUE(MaiCallIdle());
  EXPECT_EQ(app.counts, std::vector<LONG>{1});
}

TEST_F(ServicesTest, WaitCursorAnswersThePreviousCursor) {
  HCURSOR arrow = LoadCursor(0, IDC_ARROW);
  SetCursor(arrow);
  EXPECT_EQ(MaiSetWaitCursor(), arrow);
  EXPECT_EQ(GetCursor(), LoadCursor(0, IDC_WAIT));
}

TEST_F(ServicesTest, UpdateOwnWindowsPaintsOnlyTheProgramsWindowsNow) {
  HWND mine = top("mine"), theirs = top("theirs", 0);
  InvalidateRect(mine, nullptr, TRUE);
  InvalidateRect(theirs, nullptr, TRUE);
  tarn::user::clear_recorded();
  EXPECT_EQ(MaiUpdateOwnWindows(), 0);
  EXPECT_TRUE(got(mine, WM_PAINT));
  EXPECT_FALSE(got(theirs, WM_PAINT));
}

TEST_F(ServicesTest, RunProgramAndWaitDisablesTheWindowsAndGivesTheExitCode) {
  HWND frame = top("frame"), form = top("form");
  MaiLoopWindows.outlineFrame = &frame;
  RunState.running = TRUE;  // the frame is not in the disabled list then
  std::vector<bool> during;
  tarn::user::set_handler(form, [&](HWND, UINT m, WPARAM, LPARAM, bool& handled) -> LRESULT {
    if (m == WM_USER) {
      during.push_back(IsWindowEnabled(frame));
      during.push_back(IsWindowEnabled(form));
    }
    handled = false;
    return 0;
  });
  PostMessage(form, WM_USER, 0, 0);  // dispatched while the program runs
  WORD code = 0;
  EXPECT_TRUE(MaiRunProgramAndWait("sh -c \"exit 3\"", SW_SHOWNORMAL, &code));
  EXPECT_EQ(code, 3);
  EXPECT_EQ(during, (std::vector<bool>{false, false}));
  EXPECT_TRUE(IsWindowEnabled(frame));
  EXPECT_TRUE(IsWindowEnabled(form));

  // A frame that was disabled before stays so.
  EnableWindow(frame, FALSE);
  EXPECT_FALSE(MaiRunProgramAndWait("no-such-program-here", SW_SHOWNORMAL, &code));
  EXPECT_FALSE(IsWindowEnabled(frame));
  EXPECT_TRUE(IsWindowEnabled(form));
}

}  // namespace
