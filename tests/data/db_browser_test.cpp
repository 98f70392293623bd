// The database browser at design time on a SQLite file and on the test
// PostgreSQL server: tables listed, the columns of a selected table, a query
// filling the result table, other statements, errors, the connect dialog and
// the handle kept across a run's end.
#include "data/db_browser.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "data/client_api.h"
#include "data/data_access.h"
#include "data/sql_builtins.h"
#include "data/table_fill.h"
#include "data_world.h"
#include "pg_server.h"
#include "platform/ctrls/kctrl.h"
#include "platform/kernel/module.h"
#include "platform/user/controls.h"
#include "platform/user/test_support.h"
#include "windows/tbl_messages.h"
#include "windows/lib_startup.h"
#include "tests/support/idle_steps.h"
#include "tests/support/list_rows.h"

namespace datatest {
// Drives the database browser window through its own messages, on a SQLite file and on the test
// PostgreSQL server. The fixture rebuilds two small tables over short-lived connections, starts
// the control libraries, records status bar texts and installs the idle steps that answer dialogs.
// A test opens the browser, either already connected or through its connect dialog, sends it
// WM_COMMAND messages as clicks would, and reads back the list boxes, the result table and the
// title. Steps for a dialog have to be queued before that dialog comes up.
const tarn::dbclient::testing::PgServerInfo& PgServer();

namespace {

// A picked name ends up inside command text, so each double quote in it is doubled and the whole
// is wrapped in quotes. The name holding DROP TABLE thus stays one identifier instead of closing
// early and starting a second statement.
TEST(DbBrowserNames, PickedNamesReachTheCatalogAsDelimitedIdentifiers) {
  EXPECT_EQ(DbQuoteIdentifier("fruit"), "\"fruit\"");
  EXPECT_EQ(DbQuoteIdentifier("we\"ird"), "\"we\"\"ird\"");
  EXPECT_EQ(DbQuoteIdentifier("a\"; DROP TABLE t; --"), "\"a\"\"; DROP TABLE t; --\"");
  EXPECT_EQ(DbColumnNamesCommand("SYSADM", "x\"y"), "CATALOG COLUMN SELECT NAME FROM \"SYSADM\".\"x\"\"y\"");

  // The split is at the first dot: a.b.c gives creator a and table b.c. A row without a dot takes
  // the default creator that was passed in, here SYSADM.
  struct Split {
    const char* row;
    const char* creator;
    const char* table;
  } splits[] = {{"fruit", "SYSADM", "fruit"}, {"public.fruit", "public", "fruit"}, {"a.b.c", "a", "b.c"}};
  for (const Split& s : splits) {
    std::string creator, table;
    DbSplitTableName(s.row, "SYSADM", &creator, &table);
    EXPECT_EQ(creator, s.creator) << s.row;
    EXPECT_EQ(table, s.table) << s.row;
  }
  // The way back: the creator is left off when it matches the third argument, and the match
  // ignores case, as sysadm against SYSADM shows. Another creator stays in front of the name,
  // where DbSplitTableName finds it again.
  EXPECT_EQ(DbTableRowText("sysadm", "fruit", "SYSADM"), "fruit");
  EXPECT_EQ(DbTableRowText("public", "fruit", "tester"), "public.fruit");
}

enum Backend { kSqlite, kPostgres };

class DbBrowserTest : public DataTest, public ::testing::WithParamInterface<Backend> {
 protected:
  // The settings or the database file must exist before the first Setup call, which already
  // connects by name. GTEST_SKIP returns from here early, yet TearDown still runs, so TearDown has
  // to cope with a fixture that never got as far as a window.
  void SetUp() override {
    DataTest::SetUp();
    Declare({});
    if (GetParam() == kPostgres) {
      const auto& s = PgServer();
      if (!s.available) GTEST_SKIP() << "PostgreSQL tests skipped: " << s.reason;
      dirs_.write_settings("[Databases]\nPGTEST=postgres:host=127.0.0.1 port=" + std::to_string(s.port) +
                           " dbname=" + s.database + "\n");
      database_ = "PGTEST";
      user_ = s.user;
      password_ = s.password;
    } else {
      tarn::dbclient::testing::make_sqlite(dirs_.data() + "/shop.db", "");
      database_ = "SHOP";
    }
    // The PostgreSQL server is shared by the tests of a run, so tables left by an earlier test are
    // dropped before they are made again. The second table has a quote in its own name and in its
    // column's name.
    Setup("DROP TABLE IF EXISTS fruit");
    Setup("DROP TABLE IF EXISTS \"we\"\"ird\"");
    Setup("CREATE TABLE fruit (name VARCHAR(20), price DECIMAL(8,2))");
    Setup("CREATE TABLE \"we\"\"ird\" (\"odd\"\"one\" INTEGER)");
    Setup("INSERT INTO fruit VALUES ('apple', 1.25)");
    Setup("INSERT INTO fruit VALUES ('pear', 2.5)");
    tarn::user::reset_for_tests();
    RegisterControlsLibrary();
    ASSERT_TRUE(WndLibStartup(0, 0, 0));
    DbInstallTableBuiltins();
    // The service below is a lambda without captures, so it can reach the running test only
    // through this static pointer, which must be set before the browser reports a status.
    current_ = this;
    DbBrowserServices services{};
    services.setStatusText = [](HWND, int id, UINT text, UINT timer) {
      // Only texts for the status bar are kept, each with its timer value, so a test can compare
      // the whole history and notice an extra message too.
      if (id == kDbbStatusBar) current_->status_.push_back({text, timer});
    };
    DbSetBrowserServices(&services);
    // The browser is a design-time tool.
    RunState.running = FALSE;
    steps_.Install();
  }
  void TearDown() override {
    // The hook goes first, because queued steps may hold a pointer to this fixture and must not
    // run while it is taken apart.
    tarn::user::set_idle_hook(nullptr);
    DbSetBrowserServices(nullptr);
    if (dbBrowserWindow) DestroyWindow(dbBrowserWindow);
    // Closing the window leaves the connection up, so the browser's state needs its own shutdown
    // before the next test starts.
    DbBrowserShutdown();
    tarn::user::reset_for_tests();
    WndLibShutdown(TRUE);
    DataTest::TearDown();
  }
  // Each statement gets a connection of its own and is committed before the disconnect, so that
  // the browser's separate connection sees the result. A statement refused by Compile is not
  // executed; only the connect is asserted.
  void Setup(const char* sql) {
    WORD c = 0;
    ASSERT_EQ(DbClientOwnApi().ConnectParts(&c, database_.c_str(), user_.c_str(), password_.c_str(), FALSE), 0);
    if (DbClientOwnApi().Compile(c, sql, 0) == 0) DbClientOwnApi().Execute(c);
    DbClientOwnApi().Commit(c);
    DbClientOwnApi().Disconnect(c);
  }
  // Opens the browser already connected (no connect dialog).
  HWND OpenConnected() {
    // The handle is allocated, entered as the browser's and marked kept and held before the
    // connect, and the window is shown last: with a connected handle in place DbShowBrowser asks
    // for no database. EXPECT is used since ASSERT cannot return from a function with a result.
    WORD h = 0;
    EXPECT_TRUE(DbAllocHandle(&h));
    DbBrowser().handle = h;
    DbRecord(h)->flags = kDbKept | kDbHeld;
    EXPECT_TRUE(DbBrowserConnect(0, database_.c_str(), user_.c_str(), password_.c_str()));
    DbShowBrowser();
    tarn::user::pump_until_idle();
    return dbBrowserWindow;
  }
  static std::vector<std::string> Rows(HWND dialog, int id) {
    return testsupport::ListBoxRows(GetDlgItem(dialog, id));
  }
  static bool Has(const std::vector<std::string>& rows, const std::string& row) {
    return std::find(rows.begin(), rows.end(), row) != rows.end();
  }
  // The row of the table as the list shows it.
  std::string Listed(const std::string& table) const {
    // SQLite rows carry the bare table name. On PostgreSQL the tables lie in the public schema,
    // which is not the connecting user's name, so the row reads public.fruit.
    return GetParam() == kPostgres ? "public." + table : table;
  }
  void Pick(HWND dialog, const std::string& row) {
    HWND list = GetDlgItem(dialog, kDbbTables);
    // A start index of -1 makes the search cover the whole list. The exact form matches a full
    // row, so fruit would not find public.fruit.
    LRESULT at = SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(row.c_str()));
    ASSERT_GE(at, 0) << row;
    SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(at), 0);
    // LB_SETCURSEL does not notify the parent, so the selection change is sent by hand, with the
    // list handle in the low word and the code in the high word. Without it the column list would
    // not be filled.
    SendMessage(dialog, WM_COMMAND, kDbbTables, MAKELONG(list, LBN_SELCHANGE));
  }
  // SendMessage returns after the dialog has handled the command, so callers can check the result
  // table or the boxes on the next line.
  void Execute(HWND dialog, const char* sql) {
    SetDlgItemText(dialog, kDbbStatement, sql);
    SendMessage(dialog, WM_COMMAND, kDbbCmdExecute, 0);
  }
  static std::string Cell(HWND table, LONG row, int column) {
    char text[64] = {};
    TblCellBuffer cell{static_cast<short>(row), static_cast<WORD>(column), text, sizeof text};
    if (!SendMessage(table, TBL_GetRowCellText, 0, reinterpret_cast<LPARAM>(&cell))) return "<none>";
    return text;
  }
  static std::string Title(HWND w) {
    char text[128] = "";
    GetWindowText(w, text, sizeof text);
    return text;
  }
  void Then(std::function<void(HWND)> step) { steps_.Then(std::move(step)); }

  std::string database_, user_, password_;
  std::vector<std::pair<UINT, UINT>> status_;
  static inline DbBrowserTest* current_ = nullptr;
  testsupport::IdleSteps steps_;
};

TEST_P(DbBrowserTest, ListsTablesAndTheColumnsOfTheSelectedOne) {
  HWND b = OpenConnected();
  ASSERT_TRUE(b);
  // The title names the database as it was passed to the connect, SHOP or PGTEST.
  EXPECT_EQ(Title(b), "Tarnwick - Browsing Database: " + database_);
  std::vector<std::string> tables = Rows(b, kDbbTables);
  EXPECT_TRUE(Has(tables, Listed("fruit")));
  EXPECT_TRUE(Has(tables, Listed("we\"ird")));
  Pick(b, Listed("fruit"));
  EXPECT_EQ(Rows(b, kDbbColumns), (std::vector<std::string>{"name", "price"}));
  EXPECT_EQ(DbBrowser().selectedTable, Listed("fruit"));
  // A quote in a picked name stays part of the name.
  Pick(b, Listed("we\"ird"));
  EXPECT_EQ(Rows(b, kDbbColumns), (std::vector<std::string>{"odd\"one"}));
}

TEST_P(DbBrowserTest, AQueryFillsTheResultTableAndOtherStatementsShowOk) {
  HWND b = OpenConnected();
  ASSERT_TRUE(b);
  HWND table = GetDlgItem(b, kDbbResult);
  ASSERT_TRUE(table);
  // One trailing semicolon is dropped.
  Execute(b, "SELECT name, price FROM fruit ORDER BY name;");
  EXPECT_EQ(SendMessage(table, TBL_GetColumnCount, 0, 0), 2);
  EXPECT_EQ(Cell(table, 0, 0), "apple");
  EXPECT_EQ(Cell(table, 1, 0), "pear");
  EXPECT_EQ(dialogs_, 0);

  Execute(b, "UPDATE fruit SET price = 3 WHERE name = 'pear'");
  // The history holds exactly one entry, so the UPDATE reported a status while the SELECT before
  // it did not.
  EXPECT_EQ(status_, (std::vector<std::pair<UINT, UINT>>{{2031, 1}}));
  EXPECT_EQ(dialogs_, 0);
  Execute(b, "SELECT price FROM fruit WHERE name = 'pear'");
  // Only the first digit is compared, so that 3 and 3.00 both pass whichever way an engine writes
  // the decimal.
  EXPECT_EQ(Cell(table, 0, 0).substr(0, 1), "3");
}

TEST_P(DbBrowserTest, ABadStatementShowsTheSqlErrorDialog) {
  HWND b = OpenConnected();
  ASSERT_TRUE(b);
  Execute(b, "SELECT nothing FROM nowhere");
  // The count is cumulative: 1 after the bad SELECT, 2 after the bad DELETE, and still 2 once the
  // good query has run.
  EXPECT_EQ(dialogs_, 1);
  Execute(b, "DELETE FROM nowhere");
  EXPECT_EQ(dialogs_, 2);
  // The browser goes on.
  Execute(b, "SELECT name FROM fruit ORDER BY name");
  EXPECT_EQ(Cell(GetDlgItem(b, kDbbResult), 0, 0), "apple");
  EXPECT_EQ(dialogs_, 2);
  // Blanks alone count as no statement and are refused in a message box, not in the SQL error
  // dialog.
  Execute(b, "   ");
  EXPECT_EQ(FatalBoxes("No SQL statement to execute."), 1);
  // Disconnecting keeps the window open but empties the table list and changes the title. A later
  // statement is then refused by the browser itself.
  SendMessage(b, WM_COMMAND, kDbbCmdDisconnect, 0);
  EXPECT_EQ(Title(b), "Tarnwick - No current database");
  EXPECT_TRUE(Rows(b, kDbbTables).empty());
  Execute(b, "SELECT 1");
  EXPECT_EQ(FatalBoxes("Browse cursor is not connected."), 1);
}

TEST_P(DbBrowserTest, TheConnectDialogConnectsAndTheConnectionOutlivesTheWindowAndARun) {
  // The first step answers with an unknown database, which leaves the dialog up for the second.
  // That one changes the database name alone, so the user and password typed here must survive the
  // refusal.
  Then([this](HWND dialog) {
    ASSERT_EQ(Title(dialog), "Select Database for Browsing");
    SetDlgItemText(dialog, kDbbDatabaseEdit, "NOSUCHDB");
    SetDlgItemText(dialog, kDbbUserEdit, user_.c_str());
    SetDlgItemText(dialog, kDbbPasswordEdit, password_.c_str());
    SendMessage(dialog, WM_COMMAND, IDOK, 0);
  });
  Then([this](HWND dialog) {
    // Refused: the dialog stays.
    ASSERT_EQ(Title(dialog), "Select Database for Browsing");
    SetDlgItemText(dialog, kDbbDatabaseEdit, database_.c_str());
    SendMessage(dialog, WM_COMMAND, IDOK, 0);
  });
  DbShowBrowser();
  tarn::user::pump_until_idle();
  HWND b = dbBrowserWindow;
  ASSERT_TRUE(b);
  EXPECT_EQ(FatalBoxes("The selected database (NOSUCHDB) is not available."), 1);
  // On SQLite the user field was left empty, and the browser then records SYSADM as its user.
  EXPECT_EQ(DbBrowser().user, GetParam() == kPostgres ? user_ : std::string("SYSADM"));
  WORD h = DbBrowser().handle;
  ASSERT_TRUE(DbRecord(h));
  EXPECT_TRUE(DbRecord(h)->flags & kDbKept);

  // An application's handles and immediate statements never get the slot,
  // and a run's end leaves it connected.
  WORD other = 0;
  ASSERT_TRUE(DbAllocHandle(&other));
  EXPECT_NE(other, h);
  EXPECT_NE(DbPickImplicitCursor(), h);
  // This is the cleanup at a run's end. The browser's record must come through it still connected,
  // although the handle was allocated like an application's.
  DbCursorCleanup();
  ASSERT_TRUE(DbRecord(h));
  EXPECT_TRUE(DbRecord(h)->flags & kDbConnected);

  // Closed and opened again: the same connection, no connect dialog.
  SendMessage(b, WM_CLOSE, 0, 0);
  EXPECT_FALSE(dbBrowserWindow);
  DbShowBrowser();
  tarn::user::pump_until_idle();
  ASSERT_TRUE(dbBrowserWindow);
  EXPECT_TRUE(Has(Rows(dbBrowserWindow, kDbbTables), Listed("fruit")));
  Execute(dbBrowserWindow, "SELECT name FROM fruit ORDER BY name");
  EXPECT_EQ(Cell(GetDlgItem(dbBrowserWindow, kDbbResult), 1, 0), "pear");
}

TEST_P(DbBrowserTest, ACancelledConnectOpensNothingAndShowsNoError) {
  // Cancelling leaves no window behind, and it must not be mistaken for a window that could not be
  // created.
  Then([](HWND dialog) { SendMessage(dialog, WM_COMMAND, IDCANCEL, 0); });
  DbShowBrowser();
  tarn::user::pump_until_idle();
  EXPECT_FALSE(dbBrowserWindow);
  EXPECT_EQ(FatalBoxes("Not enough System Resources"), 0);
}

TEST_P(DbBrowserTest, ColumnDetailsAndPlanDialogs) {
  HWND b = OpenConnected();
  ASSERT_TRUE(b);
  Pick(b, Listed("fruit"));
  std::vector<std::string> details;
  // The step writes to locals of this test by reference. That works because the command sent below
  // returns after the step has closed the dialog, so the vector is already filled when it is
  // compared.
  Then([&](HWND dialog) {
    EXPECT_EQ(Title(dialog), "Column information for Table: " + Listed("fruit"));
    HWND table = GetDlgItem(dialog, kDbbDetailsTable);
    // The details table has one row for each column of fruit, with the name in cell 0 and the type
    // in cell 1. The type comes without its length: VARCHAR, not VARCHAR(20).
    for (LONG row = 0; row < 2; ++row) details.push_back(Cell(table, row, 0) + " " + Cell(table, row, 1));
    SendMessage(dialog, WM_COMMAND, IDOK, 0);
  });
  SendMessage(b, WM_COMMAND, kDbbCmdColumns, 0);
  EXPECT_EQ(details, (std::vector<std::string>{"name VARCHAR", "price DECIMAL"}));

  SetDlgItemText(b, kDbbStatement, "SELECT name FROM fruit WHERE price > 1");
  std::string plan;
  Then([&](HWND dialog) {
    char text[2048] = "";
    GetDlgItemText(dialog, kDbbPlanEdit, text, sizeof text);
    plan = text;
    SendMessage(dialog, WM_COMMAND, IDOK, 0);
  });
  SendMessage(b, WM_COMMAND, kDbbCmdPlan, 0);
  EXPECT_FALSE(plan.empty());
  // A Windows edit control breaks lines at a carriage return and line feed pair, so every line
  // feed in the plan needs a carriage return before it. The test for a position above 0 keeps the
  // index from going below the start.
  for (size_t at = plan.find('\n'); at != std::string::npos; at = plan.find('\n', at + 1))
    EXPECT_TRUE(at > 0 && plan[at - 1] == '\r');
  // The plan's compile took the cursor; a query after it still fills.
  Execute(b, "SELECT name FROM fruit ORDER BY name");
  EXPECT_EQ(Cell(GetDlgItem(b, kDbbResult), 0, 0), "apple");
}

INSTANTIATE_TEST_SUITE_P(Engines, DbBrowserTest, ::testing::Values(kSqlite, kPostgres),
                         [](const ::testing::TestParamInfo<Backend>& info) {
                           return info.param == kSqlite ? "Sqlite" : "Postgres";
                         });

}  // namespace
}  // namespace datatest
