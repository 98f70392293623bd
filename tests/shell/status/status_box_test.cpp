/*
 * Drives the status box through a simulated window system and a settable clock, checking what it
 * shows, which windows it disables and what its pump answers. The fixture makes two windows of the
 * program and one foreign window, and the tests then create the box, feed it ticks, progress or
 * input, and read its controls back. Messages reach the box or the windows only when something
 * pumps, so many tests drain the queue first and then run the pump fifty calls at a time. The box,
 * the switches and the services table are global state, which is why teardown puts them back.
 */
#include "shell/status/status_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ctrls/kctrl.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/module.h"
#include "platform/user/dialogs.h"
#include "platform/user/messages.h"
#include "platform/user/test_support.h"
#include "platform/user/user.h"
#include "model/app_record.h"
#include "model/outline.h"
#include "model/outline_header.h"
#include "model/status_box_hooks.h"
#include "shell/command_line.h"

namespace {

// The views as the pump sees them: one window stands for an outline view.
HWND viewWindow = 0;

// The null test comes first because viewWindow is 0 outside a fixture test, and a null handle
// would then count as a view.
BOOL FakeIsView(HWND w) { return w && w == viewWindow; }
HWND NoEditor() { return 0; }
const MaiStatusBoxServices kServices = {FakeIsView, NoEditor};

class StatusBoxTest : public ::testing::Test {
 protected:
  // The reset comes first because it would undo the later steps: the window class must be
  // registered before CreateWindow uses it, and the controls library before a test creates the
  // box.
  void SetUp() override {
    tarn::user::reset_for_tests();
    tarn::user::register_recording_class("Rec");
    RegisterControlsLibrary();
    MaiStatusBoxSetServices(&kServices);
    // The program's own windows, which the box disables.
    HINSTANCE own = tarn::ProgramInstance();
    frame_ = CreateWindow("Rec", "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 500, 350, 0, 0, own, nullptr);
    viewWindow = CreateWindow("Rec", "view", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 520, 0, 200, 150, 0, 0, own, nullptr);
    // Instance 0 in place of own is what makes this window foreign; the first test expects it to
    // stay enabled.
    other_ = CreateWindow("Rec", "other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 400, 100, 100, 0, 0, 0, nullptr);
    tarn::user::pump_until_idle();
  }
  // The box goes first, while the windows it disabled still exist to be enabled again.
  void TearDown() override {
    MaiStatusBoxDestroy();
    MaiSwitches.quiet = 0;
    MaiStatusBoxSetServices(nullptr);
    viewWindow = 0;
    tarn::user::reset_for_tests();
  }
  static HWND Box() { return MaiStatusBoxWindow(); }
  // The buffer is larger than the 79 characters a line keeps, so a cut seen by a test was made by
  // the box and not by this read.
  static std::string Text(int id) {
    char buf[128] = "";
    GetDlgItemText(Box(), id, buf, sizeof buf);
    return buf;
  }
  static int MeterPos() { return static_cast<int>(SendDlgItemMessage(Box(), kStatusMeter, KPMM_GETPOS, 0, 0)); }
  // Fifty pump calls, the last of which looks at the queue; the answers of
  // the first 49 are checked to be 0.
  static int PumpOnce() {
    for (int i = 0; i < 49; ++i) EXPECT_EQ(MaiStatusBoxPump(), 0);
    return MaiStatusBoxPump();
  }
  // Aims at the middle of the button in screen coordinates. The click is only queued here; a later
  // pump has to deliver it.
  static void ClickCancel() {
    RECT r;
    GetWindowRect(GetDlgItem(Box(), kStatusCancel), &r);
    tarn::user::inject_click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  // Counts since the last clear_recorded, so a test clears the record just before the step it
  // measures.
  static int Received(HWND w, UINT msg) {
    int n = 0;
    for (const auto& r : tarn::user::recorded())
      if (r.hwnd == w && r.msg == msg) ++n;
    return n;
  }

  HWND frame_ = 0;
  HWND other_ = 0;  // another program's window
};

TEST_F(StatusBoxTest, CreatingDisablesTheOtherWindowsAndDestroyingRestoresThem) {
  // Gives the last check a known window to find active again once the box is gone.
  SetActiveWindow(frame_);
  ASSERT_TRUE(MaiStatusBoxCreate(frame_));
  tarn::user::pump_until_idle();
  ASSERT_TRUE(Box());
  EXPECT_EQ(GetWindow(Box(), GW_OWNER), frame_);
  EXPECT_TRUE(IsWindowVisible(Box()));
  EXPECT_FALSE(IsWindowEnabled(frame_));
  EXPECT_FALSE(IsWindowEnabled(viewWindow));
  EXPECT_TRUE(IsWindowEnabled(Box()));
  EXPECT_EQ(Text(kStatusCounter), "0");
  EXPECT_EQ(Text(kStatusCancel), "Cancel");
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(Box(), kStatusMeter)));
  EXPECT_TRUE(IsWindowEnabled(other_));
  EXPECT_TRUE(MaiStatusBoxCreate(frame_));  // one box at a time

  // Kept because Box() answers 0 after the destroy, leaving no other way to ask about the old
  // window.
  HWND box = Box();
  MaiStatusBoxDestroy();
  EXPECT_FALSE(IsWindow(box));
  EXPECT_EQ(Box(), 0);
  EXPECT_TRUE(IsWindowEnabled(frame_));
  EXPECT_TRUE(IsWindowEnabled(viewWindow));
  EXPECT_EQ(GetActiveWindow(), frame_);
}

TEST_F(StatusBoxTest, SettingALineMakesAnOkBox) {
  MaiStatusBoxSetLine1(21001);  // "Tarnwick"
  ASSERT_TRUE(Box());
  EXPECT_TRUE(IsWindowVisible(Box()));
  EXPECT_EQ(Text(kStatusCancel), "OK");
  EXPECT_EQ(Text(kStatusLine1), "Tarnwick");
  MaiStatusBoxSetLine2(2037);  // a text longer than a line holds
  EXPECT_EQ(Text(kStatusLine2).size(), 79u);
  EXPECT_EQ(Text(kStatusLine2).substr(0, 15), "The application");
}

// With a total of 1000, ten steps make one percent: position 9 leaves the meter at 0, position 10
// moves it to 1, and 1000 steps give exactly 100 changes.
TEST_F(StatusBoxTest, MeterMovesOncePerWholePercent) {
  ASSERT_TRUE(MaiStatusBoxCreate(frame_));
  MaiStatusBoxShow(1000);
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(Box(), kStatusMeter)));
  int changes = 0, last = MeterPos();
  for (int position = 1; position <= 1000; ++position) {
    MaiStatusBoxSetProgress(1);
    int now = MeterPos();
    if (now != last) {
      ++changes;
      EXPECT_EQ(position % 10, 0) << position;
      EXPECT_EQ(now, position / 10);
    }
    last = now;
  }
  EXPECT_EQ(changes, 100);
  EXPECT_EQ(last, 100);
}

TEST_F(StatusBoxTest, ProgressOneAdvancesAndOtherValuesSetTheCappedPosition) {
  ASSERT_TRUE(MaiStatusBoxCreate(frame_));
  MaiStatusBoxShow(100);
  MaiStatusBoxSetProgress(50);
  EXPECT_EQ(MeterPos(), 50);
  MaiStatusBoxSetProgress(1);  // one more, never the position 1
  EXPECT_EQ(MeterPos(), 51);
  MaiStatusBoxSetProgress(500);  // beyond the total
  EXPECT_EQ(MeterPos(), 100);
}

// Ticks are counted even when they are not shown. Five ticks at one instant show 1, the sixth at
// 249 ms shows nothing new, and the seventh at 250 ms brings the text straight to 7.
TEST_F(StatusBoxTest, WithoutATotalOnlyTheCounterMovesAndAtMostEvery250ms) {
  tarn::SetClock(100000);
  ASSERT_TRUE(MaiStatusBoxCreate(frame_));
  HWND meter = GetDlgItem(Box(), kStatusMeter);
  for (int i = 0; i < 5; ++i) MaiStatusBoxTick();
  EXPECT_EQ(Text(kStatusCounter), "1");  // the first tick shows; the others wait
  tarn::AdvanceClock(249);
  MaiStatusBoxTick();
  EXPECT_EQ(Text(kStatusCounter), "1");
  tarn::AdvanceClock(1);
  MaiStatusBoxTick();
  EXPECT_EQ(Text(kStatusCounter), "7");
  // No total was given through MaiStatusBoxShow, so there is no percentage to work out and the
  // meter stays hidden at 0.
  MaiStatusBoxSetProgress(30);
  EXPECT_FALSE(IsWindowVisible(meter));
  EXPECT_EQ(MeterPos(), 0);
}

TEST_F(StatusBoxTest, CancelIsAnsweredByTheNextEffectivePump) {
  ASSERT_TRUE(MaiStatusBoxCreate(frame_));
  tarn::user::pump_until_idle();
  ClickCancel();
  EXPECT_EQ(PumpOnce(), IDCANCEL);
  EXPECT_TRUE(Box());  // the box stays until the operation ends it
  // A cancel is reported once; the next round answers 0 again, so the caller must act on the first
  // answer.
  EXPECT_EQ(PumpOnce(), 0);
}

TEST_F(StatusBoxTest, InputForOtherWindowsIsDiscarded) {
  ASSERT_TRUE(MaiStatusBoxCreate(frame_));
  tarn::user::pump_until_idle();
  tarn::user::clear_recorded();
  PostMessage(viewWindow, WM_KEYDOWN, 'A', 0);
  PostMessage(frame_, WM_CHAR, 'a', 0);
  EXPECT_EQ(PumpOnce(), 0);
  EXPECT_EQ(Received(viewWindow, WM_KEYDOWN), 0);
  EXPECT_EQ(Received(frame_, WM_CHAR), 0);
  MSG m;
  // The keys must be gone from the queue, not merely undelivered, or they would reach the windows
  // after the box closes.
  EXPECT_FALSE(PeekMessage(&m, 0, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE));
}

TEST_F(StatusBoxTest, AViewsPaintWaitsOtherPaintsAreDone) {
  ASSERT_TRUE(MaiStatusBoxCreate(frame_));
  tarn::user::pump_until_idle();
  tarn::user::clear_recorded();
  InvalidateRect(frame_, nullptr, TRUE);
  EXPECT_EQ(PumpOnce(), 0);
  EXPECT_EQ(Received(frame_, WM_PAINT), 1);
  InvalidateRect(viewWindow, nullptr, TRUE);
  EXPECT_EQ(PumpOnce(), 0);
  EXPECT_EQ(Received(viewWindow, WM_PAINT), 0);
  // The update region is still there because the view never handled the paint, so a later loop can
  // deliver it.
  EXPECT_TRUE(GetUpdateRect(viewWindow, nullptr, FALSE));  // it comes again later
}

TEST_F(StatusBoxTest, QuietRunsAndMissingBoxesPumpNothing) {
  EXPECT_EQ(PumpOnce(), 0);  // no box
  MaiStatusBoxTick();
  MaiStatusBoxSetProgress(5);
  ASSERT_TRUE(MaiStatusBoxCreate(frame_));
  tarn::user::pump_until_idle();
  // The quiet pump leaves the click in the queue, which is why the same click is answered as a
  // cancel once quiet is cleared.
  MaiSwitches.quiet = 1;
  ClickCancel();
  EXPECT_EQ(PumpOnce(), 0);
  MaiSwitches.quiet = 0;
  EXPECT_EQ(PumpOnce(), IDCANCEL);
}

// A plain TEST, so the fixture's SetUp does not register the controls library. Every call must
// then be harmless without a box, and the pump must answer 0, which callers read as no cancel.
TEST(StatusBoxWithoutItsDialogClass, TheOperationRunsWithoutABox) {
  tarn::user::reset_for_tests();  // no controls library: the dialog cannot be made
  EXPECT_FALSE(MaiStatusBoxCreate(0));
  EXPECT_FALSE(MaiStatusBoxEnsure());
  MaiStatusBoxSetLine1(21001);
  MaiStatusBoxShow(10);
  MaiStatusBoxSetProgress(3);
  MaiStatusBoxTick();
  for (int i = 0; i < 50; ++i) EXPECT_EQ(MaiStatusBoxPump(), 0);
  EXPECT_EQ(MaiStatusBoxWindow(), 0);
  MaiStatusBoxDestroy();
  tarn::user::reset_for_tests();
}

TEST_F(StatusBoxTest, AQuitRequestOutlivesThePump) {
  ASSERT_TRUE(MaiStatusBoxCreate(frame_));
  tarn::user::pump_until_idle();
  PostQuitMessage(3);
  EXPECT_EQ(PumpOnce(), 0);
  MSG m;
  // The quit message must still be queued with its exit code for the program's own loop, and the
  // pump does not report it as a cancel.
  ASSERT_TRUE(PeekMessage(&m, 0, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(m.wParam, 3);
}

TEST_F(StatusBoxTest, TheApplicationsOutlineIsCurrentWhileThePumpRuns) {
  ASSERT_TRUE(RunAllocAppRecord());
  WORD app = OutlCreate(ohdr::kMinHeaderSize, FALSE, FALSE);
  WORD other = OutlCreate(ohdr::kMinHeaderSize, FALSE, FALSE);
  ASSERT_TRUE(app && other);
  OutlSetApplicationOutline(app);
  OutlMakeCurrent(other);
  // Static so that the handler, which captures nothing, can write to it.
  static WORD seen = 0;
  tarn::user::set_handler(frame_, [](HWND h, UINT msg, WPARAM, LPARAM, bool& handled) -> LRESULT {
    if (msg != WM_PAINT) return 0;
    seen = OutlCurrentIndex();
    PAINTSTRUCT ps;
    // Begin and end validate the frame; without them the paint would stay pending and come again.
    BeginPaint(h, &ps);
    EndPaint(h, &ps);
    handled = true;
    return 0;
  });
  ASSERT_TRUE(MaiStatusBoxCreate(frame_));
  tarn::user::pump_until_idle();
  InvalidateRect(frame_, nullptr, TRUE);
  PumpOnce();
  EXPECT_EQ(seen, app);
  // The pump switches to the application's outline only for its own duration; the caller's current
  // outline is back afterwards.
  EXPECT_EQ(OutlCurrentIndex(), other);
  MaiStatusBoxDestroy();
  OutlFreeAll();
  OutlMakeCurrent(0);
  RunFreeAppRecord();
}

TEST_F(StatusBoxTest, TheModelReachesTheBoxOnceInstalled) {
  MaiStatusBoxInstall();
  ASSERT_TRUE(ModelStatusBoxCreate(frame_));
  EXPECT_EQ(ModelStatusBoxWindow(), Box());
  ASSERT_TRUE(Box());
  ModelStatusBoxShow(10);
  ModelStatusBoxSetProgress(5);
  // 5 of a total of 10 is 50 percent, which shows that the model's calls reach the same box.
  EXPECT_EQ(MeterPos(), 50);
  EXPECT_FALSE(ModelUnattendedBuild());
  MaiSwitches.build = 1;
  EXPECT_TRUE(ModelUnattendedBuild());
  MaiSwitches.build = 0;
  ModelStatusBoxDestroy();
  EXPECT_EQ(Box(), 0);
  // The fixture's teardown does not remove this hook, so the test does it itself.
  ModelSetStatusBox(nullptr);
}

}  // namespace
