// The sample application run at once (-R) with its database in the data
// folder: its table window of customers comes up filled from the database
// and is compared with tests/shell/app/refs/sample_customers.png
// (TARN_UPDATE_REFS=1 writes the reference instead).
#include <cstdlib>

#include "app_fixture.h"
#include "shell/loop/main_loop.h"
#include "windows/tbl_messages.h"
#include "tests/support/screen_compare.h"

namespace {

using apptest::AppTest;

TEST_F(AppTest, TheRunningSampleShowsItsCustomersFromTheSampleDatabase) {
  std::string make = "TARN_DATADIR='" + dir + "' '" + apptest::SourcePath("samples/make-sampledb") + "' >/dev/null";
  ASSERT_EQ(0, std::system(make.c_str()));
  ASSERT_TRUE(Start("-R sample.apt"));
  ASSERT_TRUE(RunState.running);
  HWND table = FindWindow(nullptr, "Customers");
  ASSERT_TRUE(table);
  SetWindowPos(table, 0, 20, 20, 480, 260, SWP_NOZORDER);
  tarn::user::pump_until_idle();
  EXPECT_TRUE(boxes.empty()) << boxes.front().text;
  // The first rows came from the database; the rest wait to be shown.
  char first[40] = {};
  TblCellBuffer cell{0, 1, first, sizeof first};
  ASSERT_TRUE(SendMessage(table, TBL_GetRowCellText, 0, reinterpret_cast<LPARAM>(&cell)));
  EXPECT_STREQ(first, "Archer & Sons");
  RECT r;
  GetWindowRect(table, &r);
  testsupport::ExpectScreenLooksLike(r.left, r.top, r.right - r.left, r.bottom - r.top,
                                     apptest::SourcePath("tests/shell/app/refs/sample_customers.png"),
                                     "sample_customers.png");
  MaiLeaveUserMode();
  EXPECT_FALSE(RunState.running);
}

// Without its database the sample still runs: the table stays empty and
// no error box comes up.
TEST_F(AppTest, TheSampleRunsWithoutItsDatabase) {
  ASSERT_TRUE(Start("-R sample.apt"));
  ASSERT_TRUE(RunState.running);
  HWND table = FindWindow(nullptr, "Customers");
  ASSERT_TRUE(table);
  tarn::user::pump_until_idle();
  EXPECT_TRUE(boxes.empty()) << boxes.front().text;
  MaiLeaveUserMode();
}

}  // namespace
