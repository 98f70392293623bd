/*
 * Checks what the model's error boxes show: text, caption, style, owner window, and which outline
 * is current meanwhile. No real window is involved: the fixture installs a table of window
 * functions that read plain variables. A test sets those variables, raises a box through ErrBox or
 * ErrMessageBox, then reads the recorded box with modeltest::LastBox(). The table stays installed
 * from call to call, so TearDown takes it out again.
 */
#include "model/error_box.h"

#include <gtest/gtest.h>

#include <string>

#include "support/model_world.h"

namespace {

// A window manager of three windows: 11 has the focus, 12 is active, 13
// belongs to another program; `sysModal` is the system-modal window.
HWND focusWindow = 11;
HWND activeWindow = 12;
HWND sysModal = 0;
HWND restoredSysModal = 0;
// Window 10 counts as valid too; SetUp registers it as the program's frame. The functions capture
// nothing and read the variables at call time, so an assignment in a test takes effect at once.
const ErrWindowServices kWindows = {
    [](HWND w) -> BOOL { return w >= 10 && w <= 13; },
    [] { return focusWindow; },
    [] { return activeWindow; },
    [](HWND w) -> HINSTANCE { return w == 13 ? 99 : tarn::ProgramInstance(); },
    [] { return sysModal; },
    [](HWND w) { restoredSysModal = w; },
};

class ErrorBoxTest : public modeltest::ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    focusWindow = 11;
    activeWindow = 12;
    sysModal = restoredSysModal = 0;
    ErrSetWindowServices(&kWindows);
    ErrSetProgram(tarn::ProgramInstance(), 10);
    modeltest::AnswerBoxes(0);
  }
  void TearDown() override {
    ErrSetWindowServices(nullptr);
    ErrSetProgram(0, 0);
    ModelTest::TearDown();
  }
};

TEST_F(ErrorBoxTest, MissingStringShowsItsNumberWithTheStopIcon) {
  EXPECT_EQ(0, ErrBox(0, 9999));
  ASSERT_EQ(1, modeltest::BoxCount());
  EXPECT_EQ("Error ID 9999!", modeltest::LastBox().text);
  EXPECT_EQ("Tarnwick", modeltest::LastBox().caption);
  // 0x2010 is MB_TASKMODAL (0x2000) plus MB_ICONHAND (0x10).
  EXPECT_EQ(0x2010u, modeltest::LastBox().style);
  EXPECT_EQ(1, errShownFlag);
}

TEST_F(ErrorBoxTest, TextIsFormattedWithTheArgumentsAndBounded) {
  modeltest::AnswerBoxes(IDYES);
  EXPECT_EQ(IDYES, ErrMessageBox(0, 60001, MB_YESNO, "lib.app"));
  EXPECT_EQ("Library is already included: \n    lib.app", modeltest::LastBox().text);
  EXPECT_EQ(static_cast<UINT>(MB_YESNO | MB_TASKMODAL), modeltest::LastBox().style);
  // The three arguments alone come to 1200 characters, so the 511 expected below shows the text
  // cut to a limit.
  std::string part(400, 'x');
  ErrMessageBox(0, 60002, 0, part.c_str(), part.c_str(), part.c_str());
  EXPECT_EQ(511u, modeltest::LastBox().text.size());
}

TEST_F(ErrorBoxTest, OwnerFollowsTheRules) {
  struct Case {
    const char* what;
    HWND asked;
    BOOL executeOnly;
    HWND focus, active, owner;
  } cases[] = {
      {"-1 is none even with a focus", static_cast<HWND>(-1), FALSE, 11, 12, 0},
      {"a given window", 12, FALSE, 11, 12, 12},
      {"none: the focus window", 0, FALSE, 11, 12, 11},
      {"no focus: our active window", 0, FALSE, 0, 12, 12},
      {"no focus: not a foreign active window", 0, FALSE, 0, 13, 0},
      {"the hidden frame in execute-only mode", 10, TRUE, 11, 12, 11},
      {"the frame otherwise", 10, FALSE, 11, 12, 10},
  };
  for (const Case& c : cases) {
    focusWindow = c.focus;
    activeWindow = c.active;
    RunState.executeOnly = c.executeOnly;
    ErrBox(c.asked, 9999);
    EXPECT_EQ(c.owner, modeltest::LastBox().owner) << c.what;
  }
}

TEST_F(ErrorBoxTest, SystemModalWindowIsSystemModalAgainAfterwards) {
  sysModal = 12;
  ErrBox(0, 9999);
  EXPECT_EQ(12, restoredSysModal);
}

TEST_F(ErrorBoxTest, TheApplicationOutlineIsCurrentWhileTheBoxShows) {
  ASSERT_TRUE(RunAllocAppRecord());
  WORD app = OutlCreate(0, TRUE, FALSE);
  OutlSetApplicationOutline(app);
  WORD scratch = OutlCreate(0, TRUE, FALSE);
  // Static because the handler captures nothing and so cannot reach an ordinary local. It is
  // cleared by hand, as it would keep its value if the test ran again in the same process.
  static WORD seen;
  seen = 0;
  tarn::SetMessageBoxHandler([](HWND, const char*, const char*, UINT) {
    seen = OutlCurrentIndex();
    return IDOK;
  });
  ErrBox(0, 9999);
  EXPECT_EQ(app, seen);
  EXPECT_EQ(scratch, OutlCurrentIndex());
  RunFreeAppRecord();
}

}  // namespace
