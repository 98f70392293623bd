// The database browser opened from the outline frame's menu on the sample
// database: the connect dialog, the profile keys it writes, the window with
// its tool bar, lists, statement, result table and status bar as it looks
// (tests/shell/app/refs/db_browser.png; TARN_UPDATE_REFS=1 writes it), and
// its closing at a run's start with the connection kept.
#include <cstdlib>
#include <deque>
#include <functional>

#include "app_fixture.h"
#include "data/db_browser.h"
#include "platform/kernel/profile.h"
#include "shell/loop/main_loop.h"
#include "shell/prefs/prefs.h"
#include "windows/tbl_messages.h"
#include "tests/support/screen_compare.h"
#include "tests/support/idle_steps.h"

namespace {

using apptest::AppTest;

class DbBrowserScreenTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    std::string make = "TARN_DATADIR='" + dir + "' '" + apptest::SourcePath("samples/make-sampledb") + "' >/dev/null";
    ASSERT_EQ(0, std::system(make.c_str()));
    steps_.Install();
  }
  void TearDown() override {
    tarn::user::set_idle_hook(nullptr);
    if (dbBrowserWindow) DestroyWindow(dbBrowserWindow);
    DbBrowserShutdown();
    AppTest::TearDown();
  }
  static std::string Profile(const char* key) {
    char text[80] = "";
    GetProfileString(MaiPrefsSection(), key, "", text, sizeof text);
    return text;
  }
  testsupport::IdleSteps steps_;
};

TEST_F(DbBrowserScreenTest, OpenedFromTheMenuItConnectsListsAndRunsAQuery) {
  ASSERT_TRUE(Start("sample.apt"));
  WriteProfileString(MaiPrefsSection(), "SqlDatabase", "SAMPLE");
  WriteProfileString(MaiPrefsSection(), "SqlPassword", "secret");
  std::string shownPassword;
  steps_.Then([&](HWND dialog) {
    char text[80] = "";
    GetDlgItemText(dialog, kDbbDatabaseEdit, text, sizeof text);
    EXPECT_STREQ(text, "SAMPLE");
    GetDlgItemText(dialog, kDbbPasswordEdit, text, sizeof text);
    shownPassword = text;
    SetDlgItemText(dialog, kDbbUserEdit, "");
    SendMessage(dialog, WM_COMMAND, IDOK, 0);
  });
  SendMessage(hwndOutlineFrame, WM_COMMAND, 840, 0);
  tarn::user::pump_until_idle();
  HWND b = dbBrowserWindow;
  ASSERT_TRUE(b);
  EXPECT_TRUE(boxes.empty()) << boxes.front().text;
  // The password is a default to read, never written back.
  EXPECT_EQ(shownPassword, "secret");
  EXPECT_EQ(Profile("SqlDatabase"), "SAMPLE");
  EXPECT_EQ(Profile("SqlUser"), "");
  EXPECT_EQ(Profile("SqlPassword"), "secret");
  EXPECT_EQ(DbBrowser().user, "SYSADM");
  ASSERT_TRUE(GetDlgItem(b, kDbbToolBar));
  ASSERT_TRUE(GetDlgItem(b, kDbbStatusBar));
  // Asked again, the open browser comes to the top; no second one.
  SendMessage(hwndOutlineFrame, WM_COMMAND, 840, 0);
  EXPECT_EQ(dbBrowserWindow, b);

  SetWindowPos(b, 0, 10, 10, 560, 420, SWP_NOZORDER);
  HWND tables = GetDlgItem(b, kDbbTables);
  LRESULT at = SendMessage(tables, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("customer"));
  ASSERT_GE(at, 0);
  SendMessage(tables, LB_SETCURSEL, static_cast<WPARAM>(at), 0);
  SendMessage(b, WM_COMMAND, kDbbTables, MAKELONG(tables, LBN_SELCHANGE));
  SetDlgItemText(b, kDbbStatement, "SELECT cust_id, name, city FROM customer ORDER BY cust_id");
  // Ctrl+E in the statement executes it.
  SendDlgItemMessage(b, kDbbStatement, WM_CHAR, 5, 0);
  tarn::user::pump_until_idle();
  char first[40] = {};
  TblCellBuffer cell{0, 1, first, sizeof first};
  ASSERT_TRUE(SendDlgItemMessage(b, kDbbResult, TBL_GetRowCellText, 0, reinterpret_cast<LPARAM>(&cell)));
  EXPECT_STREQ(first, "Archer & Sons");
  RECT r;
  GetWindowRect(b, &r);
  testsupport::ExpectScreenLooksLike(r.left, r.top, r.right - r.left, r.bottom - r.top,
                                     apptest::SourcePath("tests/shell/app/refs/db_browser.png"), "db_browser.png");

  // A run's start closes the window; the connection stays for the next.
  SendMessage(hwndOutlineFrame, WM_COMMAND, 525, 0);
  EXPECT_FALSE(dbBrowserWindow);
  EXPECT_TRUE(DbBrowser().cursor);
  if (RunState.running) MaiLeaveUserMode();
  EXPECT_TRUE(DbBrowser().cursor);
}

}  // namespace
