// What the application does with a handle from inside one of the handle's
// own calls: its TVM_SqlError actions during a fetch, and actions that run
// while the client waits and yields in the middle of an execute.
#include <functional>
#include <string>
#include <vector>

#include "builtins/yield.h"
#include "data/client_api.h"
#include "data/data_access.h"
#include "model/app_record.h"
#include "platform/user/test_support.h"
#include "platform/user/user.h"
#include "platform/dbclient/yield.h"
#include "sql_backend_fixture.h"

namespace datatest {
namespace {

using tarn::dbclient::kErrBadColumnNumber;
using tarn::dbclient::kErrCursorBusy;

// A client whose long reads fail as a bad column number does, with the
// client's own code kept on the cursor.
WORD FailingReadLong(WORD cursor, BYTE, void* buffer, WORD asked, WORD* got) {
  return DbClientOwnApi().ReadLong(cursor, 0, buffer, asked, got);
}

class ErrorActionsTest : public SqlTest {
 protected:
  void TearDown() override {
    DbSetClientApi(nullptr);
    tarn::dbclient::DbwStartup(nullptr);
    tarn::dbclient::set_yield_interval(25);
    SqlTest::TearDown();
  }
};

// The fetch ends at the long column, and the error goes to the
// application, whose actions may prepare the handle again or disconnect
// it: the fetch no longer holds the statement when they run.
TEST_P(ErrorActionsTest, AFailedLongReadIsReportedOnceTheRowIsAssigned) {
  struct Case {
    const char* what;
    std::function<void(WORD)> action;
    bool connectedAfter;
  };
  const Case cases[] = {
      {"nothing", [](WORD) {}, true},
      {"prepares again", [](WORD h) { EXPECT_TRUE(SqlPrepare(h, "SELECT 1")); }, true},
      {"disconnects", [](WORD h) { EXPECT_TRUE(SqlDisconnect(h)); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    seen_.clear();
    WORD h = Connect();
    SqlPrepareAndExecute(h, "DROP TABLE IF EXISTS notes");
    ASSERT_TRUE(SqlPrepareAndExecute(h, "CREATE TABLE notes (id INTEGER, body TEXT, tag VARCHAR(10))"));
    ASSERT_TRUE(SqlPrepareAndExecute(h, "INSERT INTO notes VALUES (4, 'long text', 'after')"));
    ASSERT_TRUE(SqlPrepareAndExecute(h, "SELECT id, tag, body FROM notes INTO :nOut, :sOut, :lsOut"));
    DbClientApi failing = DbClientOwnApi();
    failing.ReadLong = FailingReadLong;
    DbSetClientApi(&failing);
    onSqlError_ = c.action;
    answer_ = FALSE;
    LONG code = -1;
    EXPECT_FALSE(SqlFetchNext(h, &code));
    DbSetClientApi(nullptr);
    onSqlError_ = nullptr;
    ASSERT_EQ(seen_.size(), 1u);
    EXPECT_EQ(seen_[0].handle, h);
    EXPECT_EQ(seen_[0].code, kErrBadColumnNumber);
    EXPECT_EQ(Num("nOut"), "4");
    EXPECT_EQ(Str("sOut"), "after");
    EXPECT_EQ(DbIsValidHandle(h), c.connectedAfter);
    if (c.connectedAfter) {
      EXPECT_TRUE(SqlDisconnect(h));
    }
  }
}

struct Waiting {
  std::function<void()> action;
  int yields = 0;
};
Waiting waiting;

// The client's yield procedure: the second wait runs the action, as a
// message posted before the call would.
int YieldToTheAction() {
  if (++waiting.yields == 2 && waiting.action) waiting.action();
  return 1;
}

// A prepare and a disconnect asked for while the handle's execute waits
// are refused with the client's "Cursor busy"; the execute goes on and its
// row is fetched afterwards.
TEST_P(ErrorActionsTest, CallsOnAHandleWhoseExecuteWaitsAreRefused) {
  WORD h = Connect();
  const char* slow = GetParam() == kSqlite
                         ? "SELECT count(*) INTO :nOut FROM (WITH RECURSIVE s(x) AS (SELECT 0 UNION ALL "
                           "SELECT x + 1 FROM s WHERE x < 300000) SELECT x FROM s) AS w"
                         : "SELECT 300001 INTO :nOut FROM (SELECT pg_sleep(0.3)) AS w";
  ASSERT_TRUE(SqlPrepare(h, slow));
  BOOL prepared = TRUE, disconnected = TRUE;
  waiting = {};
  waiting.action = [&] {
    prepared = SqlPrepare(h, "SELECT 2 INTO :nOut");
    disconnected = SqlDisconnect(h);
  };
  tarn::dbclient::set_yield_interval(0);
  ASSERT_EQ(tarn::dbclient::DbwStartup(reinterpret_cast<FARPROC>(&YieldToTheAction)), 0);
  answer_ = FALSE;
  EXPECT_TRUE(SqlExecute(h));
  tarn::dbclient::DbwStartup(nullptr);
  ASSERT_GE(waiting.yields, 2);
  EXPECT_FALSE(prepared);
  EXPECT_FALSE(disconnected);
  ASSERT_EQ(seen_.size(), 2u);
  for (const SqlErrorSeen& s : seen_) {
    EXPECT_EQ(s.handle, h);
    EXPECT_EQ(s.code, kErrCursorBusy);
  }
  LONG code = -1;
  ASSERT_TRUE(SqlFetchNext(h, &code));
  EXPECT_EQ(Num("nOut"), "300001");
  EXPECT_TRUE(SqlDisconnect(h));
}

// The client's yield procedure (which pumps at every 16th call) marks the
// run as waiting in the database while the messages it pumps run their
// actions, and clears the mark after.
std::vector<WORD> marksSeen;
LRESULT RecordTheMark(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_USER) marksSeen.push_back(tarn::get16(RunAppRecord + arInDatabaseYield));
  return DefWindowProc(w, message, wParam, lParam);
}

TEST_P(ErrorActionsTest, TheYieldProcedureMarksTheWaitInTheDatabase) {
  ASSERT_TRUE(RunAllocAppRecord());
  tarn::user::reset_for_tests();
  WNDCLASS wc{};
  wc.lpfnWndProc = RecordTheMark;
  wc.lpszClassName = "MarkSeen";
  RegisterClass(&wc);
  HWND w = CreateWindow("MarkSeen", "", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, 0, 0, 0, nullptr);
  ASSERT_TRUE(w);
  marksSeen.clear();
  WORD h = Connect();
  ASSERT_TRUE(SqlPrepare(h, GetParam() == kSqlite
                                ? "SELECT count(*) INTO :nOut FROM (WITH RECURSIVE s(x) AS (SELECT 0 UNION ALL "
                                  "SELECT x + 1 FROM s WHERE x < 300000) SELECT x FROM s) AS w"
                                : "SELECT 1 INTO :nOut FROM (SELECT pg_sleep(0.8)) AS w"));
  TevYieldStartMessages(w);
  tarn::dbclient::set_yield_interval(0);
  ASSERT_EQ(tarn::dbclient::DbwStartup(reinterpret_cast<FARPROC>(&SQLYIELDPROC)), 0);
  PostMessage(w, WM_USER, 0, 0);
  EXPECT_TRUE(SqlExecute(h));
  tarn::dbclient::DbwStartup(nullptr);
  TevYieldEnable(FALSE);
  EXPECT_EQ(marksSeen, std::vector<WORD>{1});
  EXPECT_EQ(tarn::get16(RunAppRecord + arInDatabaseYield), 0);
  DestroyWindow(w);
  RunFreeAppRecord();
  tarn::user::reset_for_tests();
}

INSTANTIATE_TEST_SUITE_P(Backends, ErrorActionsTest, ::testing::Values(kSqlite, kPostgres), BackendName);

}  // namespace
}  // namespace datatest
