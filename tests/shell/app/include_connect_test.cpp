// A library kept in a database whose connect values the application leaves
// empty: opening the application asks for them in the connect dialog, and
// the library is merged once they are given, and not at all when cancelled.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app_fixture.h"
#include "model/grammar/data_kinds.h"
#include "model/data_records.h"
#include "platform/user/dialogs.h"
#include "shell/app/outline_frame.h"

namespace {

using apptest::AppTest;
using apptest::FindItem;

constexpr int kTitle = 2101, kDatabase = 2102, kUser = 2103, kPassword = 2104, kCancel = 2105;

const char kApp[] =
    ".head 0 +  Application Description: Includes a library kept in a database\r\n"
    ".head 1 -  Outline Version - 4.0.22\r\n"
    ".head 1 +  Libraries\r\n"
    ".head 2 +  Database Include: tqlib/util\r\n"
    ".head 3 -  Database: LIBDB\r\n"
    ".head 3 -  User:\r\n"
    ".head 3 -  Password:\r\n"
    ".head 1 +  Global Declarations\r\n"
    ".head 2 -  Variables\r\n"
    ".head 2 -  Internal Functions\r\n";

std::string Text(HWND dialog, int id) {
  char text[200] = "";
  GetDlgItemText(dialog, id, text, sizeof text);
  return text;
}

// The value the connect dialog stored on a connect item.
std::string Stored(HITEM item) {
  char value[120] = "";
  if (item) ItemGetAttr(item, DK_STRUCT, value, sizeof value - 1);
  return value;
}

struct ConnectCase {
  const char* name;
  int button;
  bool fetched;  // the library is merged
};

class IncludeConnectCases : public AppTest, public ::testing::WithParamInterface<ConnectCase> {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    apptest::WriteFile(Path("dbinc.apt"), kApp);
    // The library as the row "util" of table tqlib in the SQLite database LIBDB.
    std::filesystem::copy_file(apptest::SourcePath("tests/apps/run/include_util.apl"), Path("include_util.apl"));
    ASSERT_EQ(0, std::system("sqlite3 -bail LIBDB.db \"CREATE TABLE tqlib (TQNAME VARCHAR(100), TQAPP TEXT, "
                             "TQLASTMOD TIMESTAMP); INSERT INTO tqlib VALUES ('util', readfile('include_util.apl'), "
                             "CURRENT_TIMESTAMP);\""));
    std::filesystem::remove(Path("include_util.apl"));
  }
  void TearDown() override {
    tarn::user::set_idle_hook(nullptr);
    AppTest::TearDown();
  }
};

TEST_P(IncludeConnectCases, EmptyConnectValuesAreAskedForAsTheApplicationOpens) {
  const ConnectCase& c = GetParam();
  std::string title, database, focus;
  int asked = 0;
  HWND owner = 0;
  bool frameEnabled = true;
  tarn::user::set_idle_hook([&] {
    HWND d = GetActiveWindow();
    if (!d || !GetDlgItem(d, kPassword)) return false;
    ++asked;
    title = Text(d, kTitle);
    database = Text(d, kDatabase);
    focus = GetFocus() == GetDlgItem(d, kUser) ? "user" : "elsewhere";
    owner = GetWindow(d, GW_OWNER);
    frameEnabled = IsWindowEnabled(hwndOutlineFrame);
    SetDlgItemText(d, kUser, "alice");
    SetDlgItemText(d, kPassword, "pw");
    SendMessage(d, WM_COMMAND, c.button, MAKELPARAM(GetDlgItem(d, c.button), BN_CLICKED));
    return true;
  });
  ASSERT_TRUE(Start("dbinc.apt"));
  EXPECT_EQ(1, asked) << "the connect dialog opened once";
  EXPECT_EQ("tqlib/util", title);
  EXPECT_EQ("LIBDB", database);
  EXPECT_EQ("user", focus) << "the first empty value has the focus";
  EXPECT_EQ(hwndOutlineFrame, owner) << "the dialog belongs to the main window";
  EXPECT_FALSE(frameEnabled) << "the main window takes no input while the dialog asks";
  EXPECT_TRUE(IsWindowEnabled(hwndOutlineFrame));
  HITEM function = FindItem("Function:", "LibAddBase");
  if (c.fetched) {
    EXPECT_TRUE(function) << "the library's function is merged";
    // The user is kept in the outline; the password never is.
    EXPECT_EQ("alice", Stored(FindItem("User:", "")));
    EXPECT_EQ("", Stored(FindItem("Password:", "")));
  } else {
    EXPECT_FALSE(function);
  }
}

INSTANTIATE_TEST_SUITE_P(Buttons, IncludeConnectCases,
                         ::testing::Values(ConnectCase{"Ok", IDOK, true}, ConnectCase{"Cancel", kCancel, false}),
                         [](const ::testing::TestParamInfo<ConnectCase>& info) { return info.param.name; });

}  // namespace
