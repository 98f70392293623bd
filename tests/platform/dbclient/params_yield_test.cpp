/*
 * Tests the client's parameters, the locking between two connections, and the yield function that
 * runs while a call waits. The ParamsTest tests set values and watch their effect, often with a
 * second cursor on the same file to see what is committed or locked. The YieldTest tests start the
 * client with a yield function of their own, which counts, throws Stop or calls the client again
 * from inside the wait. Those functions share their state with the tests through globals, which
 * are reset before use.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

#include "platform/dbclient/yield.h"
#include "platform/kernel/bytes.h"
#include "sqlite_fixture.h"

namespace tarn::dbclient {
namespace {

class ParamsTest : public testing::ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    testing::make_sqlite(dirs_.data() + "/p.db", "CREATE TABLE t (a INTEGER); INSERT INTO t VALUES (1);");
    c_ = connect("P");
  }
  DWORD number(WORD param) {
    // Numeric parameters travel as four bytes, which get32 and put32 turn from and into a DWORD.
    BYTE v[4] = {};
    WORD len = 0;
    EXPECT_EQ(DbwGetParameter(c_, param, v, &len), 0) << param;
    EXPECT_EQ(len, 4);
    return get32(v);
  }
  std::string text(WORD param) {
    char v[40];
    WORD len = 0;
    EXPECT_EQ(DbwGetParameter(c_, param, v, &len), 0) << param;
    // The length given back does not count the zero that ends the text.
    EXPECT_EQ(len, std::strlen(v));
    return v;
  }
  // Hands back the code instead of checking it, so that refusals can be tested too.
  WORD set_number(WORD param, DWORD value) {
    BYTE v[4];
    put32(v, value);
    return DbwSetParameter(c_, param, v, 4);
  }
  WORD c_ = 0;
};

TEST_F(ParamsTest, ReadsAndSetsParameters) {
  EXPECT_EQ(number(kParamBrand), kBrandEmbedded);
  EXPECT_EQ(text(kParamVersion).rfind("SQLite 3.", 0), 0u);
  EXPECT_EQ(text(kParamIsolation), "RR");
  EXPECT_EQ(set_number(kParamBrand, 4), kErrReadOnlyParameter);
  EXPECT_EQ(DbwSetParameter(c_, kParamVersion, "x", 1), kErrReadOnlyParameter);
  EXPECT_EQ(set_number(4242, 1), kErrUnknownParameter);
  EXPECT_EQ(DbwGetParameter(c_, 4242, nullptr, nullptr), kErrUnknownParameter);

  ASSERT_EQ(DbwSetLockTimeout(c_, -1), 0);
  // The -1 reads back as 16 bits, 0x0000FFFF, and not as 0xFFFFFFFF.
  EXPECT_EQ(number(kParamLockTimeout), 0xFFFFu);
  ASSERT_EQ(set_number(kParamLockTimeout, 12), 0);
  EXPECT_EQ(number(kParamLockTimeout), 12u);
  ASSERT_EQ(DbwSetParameter(c_, kParamIsolation, "RL", 2), 0);
  EXPECT_EQ(text(kParamIsolation), "RL");
  for (WORD p : {kParamPreserve, kParamFetchThrough, kParamNoPrebuild, kParamOption3018, kParamOption5106}) {
    ASSERT_EQ(set_number(p, 1), 0) << p;
    EXPECT_EQ(number(p), 1u) << p;
  }
  // Fetch-through is read with no length.
  BYTE v[4];
  EXPECT_EQ(DbwGetParameter(c_, kParamFetchThrough, v, nullptr), 0);

  EXPECT_EQ(DbwSetCursorName(c_, "ORDERS_1", 8), 0);
  // An empty cursor name is accepted, while the one with a space and the one of 21 characters are
  // refused.
  EXPECT_EQ(DbwSetCursorName(c_, "", 0), 0);
  EXPECT_EQ(DbwSetCursorName(c_, "bad name", 8), kErrBadCursorName);
  EXPECT_EQ(DbwSetCursorName(c_, "A_NAME_LONGER_THAN_18", 21), kErrBadCursorName);
  EXPECT_EQ(DbwSetInMessage(c_, 0x4400), 0);
  EXPECT_EQ(DbwSetOutMessage(c_, 0), 0);
}

TEST_F(ParamsTest, AutocommitMakesEachStatementLast) {
  WORD other = connect("P");
  ASSERT_EQ(DbwSetIsolation(other, "CS"), 0);
  ASSERT_EQ(set_number(kParamAutocommit, 1), 0);
  EXPECT_EQ(number(kParamAutocommit), 1u);
  // No commit follows, so the other connection can see 5 only if the execute itself committed.
  run(c_, "UPDATE t SET a = 5");
  EXPECT_EQ(rows(other, "SELECT a FROM t"), "5");
}

TEST_F(ParamsTest, ReadOnlyLevelRefusesChanges) {
  ASSERT_EQ(DbwSetIsolation(c_, "RO"), 0);
  ASSERT_EQ(DbwCompile(c_, "UPDATE t SET a = 2", 0), 0);
  // The level is enforced at execute: the same update compiles without complaint.
  EXPECT_NE(DbwExecute(c_), 0);
  ASSERT_EQ(DbwSetIsolation(c_, "RR"), 0);
  run(c_, "UPDATE t SET a = 2");
}

TEST_F(ParamsTest, LockTimeoutAndRollbackOnTimeout) {
  WORD other = connect("P");
  run(c_, "UPDATE t SET a = 2");  // holds the write lock
  // With a time-out of 0 the insert fails at once instead of waiting for the lock.
  ASSERT_EQ(DbwSetLockTimeout(other, 0), 0);
  ASSERT_EQ(DbwCompile(other, "INSERT INTO t VALUES (3)", 0), 0);
  EXPECT_EQ(DbwExecute(other), kErrLockTimeout);
  // Starts at a value that is neither answer, so a flag that was never written would fail the
  // check.
  BYTE rolled = 9;
  DbwRollbackFlag(other, &rolled);
  EXPECT_EQ(rolled, 0);

  // Inside a transaction, a time-out with rollback-on-time-out set ends it.
  EXPECT_EQ(rows(other, "SELECT a FROM t"), "1");
  BYTE on[4];
  put32(on, 1);
  ASSERT_EQ(DbwSetParameter(other, kParamRollbackOnTimeout, on, 4), 0);
  ASSERT_EQ(DbwCompile(other, "INSERT INTO t VALUES (3)", 0), 0);
  EXPECT_EQ(DbwExecute(other), kErrLockTimeout);
  DbwRollbackFlag(other, &rolled);
  EXPECT_EQ(rolled, 1);
  BYTE rec[24];
  DbwGetStatus(other, rec);
  EXPECT_EQ(rec[22], 0) << "no transaction is left open";

  ASSERT_EQ(DbwCommit(c_), 0);
  // Runs the insert compiled before the time-out, so the compiled statement must outlast both the
  // failure and the rollback.
  EXPECT_EQ(DbwExecute(other), 0) << "the lock is free again";
}

TEST_F(ParamsTest, RepeatableReadCannotWriteOverANewerCommit) {
  WORD other = connect("P");
  EXPECT_EQ(rows(other, "SELECT a FROM t"), "1");  // its snapshot
  run(c_, "UPDATE t SET a = 2");
  ASSERT_EQ(DbwCommit(c_), 0);
  ASSERT_EQ(DbwCompile(other, "UPDATE t SET a = 3", 0), 0);
  // The lock is free by now, but the other cursor still reads the state from before the commit.
  // Waiting cannot cure that, yet the code is the one for a lock time-out.
  EXPECT_EQ(DbwExecute(other), kErrLockTimeout);
  ASSERT_EQ(DbwRollback(other), 0);
  // The rollback gives up the old snapshot, and the same compiled statement then succeeds without
  // a new compile.
  EXPECT_EQ(DbwExecute(other), 0) << "a new transaction may write";
  ASSERT_EQ(DbwCommit(other), 0);
  EXPECT_EQ(rows(c_, "SELECT a FROM t"), "3");
}

TEST_F(ParamsTest, ListsDatabasesAsZeroSeparatedNames) {
  testing::make_sqlite(dirs_.data() + "/q.db", "CREATE TABLE x(a)");
  dirs_.write_settings("[Databases]\nREMOTE=postgres:host=db1 dbname=r\n");
  char buf[500];
  ASSERT_EQ(DbwListDatabases(0, buf, sizeof buf), 0);
  std::vector<std::string> names;
  // Each name ends in a zero and an empty name closes the list: REMOTE, p and q are followed by a
  // second zero, where the loop stops.
  for (const char* p = buf; *p; p += std::strlen(p) + 1) names.push_back(p);
  EXPECT_EQ(names, (std::vector<std::string>{"REMOTE", "p", "q"}));
  char tiny[6];
  // REMOTE needs seven bytes with its zero, one more than the buffer has.
  EXPECT_EQ(DbwListDatabases(0, tiny, sizeof tiny), kErrBufferTooSmall);
  EXPECT_EQ(tiny[0], 0) << "the list still ends";
  ASSERT_EQ(DbwListDatabasesOn("db1", buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "REMOTE");
  // Six letters and their zero fill bytes 0 to 6, so byte 7 is the zero that closes the list.
  EXPECT_EQ(buf[7], 0);
}

// Thrown by a yield function to end the call it runs in; a type of its own, so that EXPECT_THROW
// cannot take another exception for it.
struct Stop {};
int g_yields = 0;
WORD g_holder = 0;
int count_yield() { return ++g_yields; }
int stop_yield() {
  ++g_yields;
  throw Stop{};
}
// Frees the lock the waiting call waits for, from inside the wait.
int commit_yield() {
  // Commits on the third yield only, so the waiting call must have come back to its wait at least
  // twice. g_holder must be set before that wait begins.
  if (++g_yields == 3) DbwCommit(g_holder);
  return 1;
}

class YieldTest : public testing::ClientTest {
 protected:
  // Does not start the client, unlike a fixture that relies on ClientTest::SetUp: each test passes
  // its own yield function to DbwStartup. The interval is set to 0 so that yields need not wait
  // for time to pass, and TearDown puts 25 back for later tests.
  void SetUp() override {
    testing::make_sqlite(dirs_.data() + "/y.db", "CREATE TABLE t (a INTEGER);");
    g_yields = 0;
    set_yield_interval(0);
  }
  void TearDown() override {
    set_yield_interval(25);
    DbwShutdown();
  }
  // Counts to a hundred million, so that the call is still at work when the yield comes.
  static constexpr const char* kLongQuery =
      "WITH RECURSIVE s(x) AS (SELECT 0 UNION ALL SELECT x + 1 FROM s WHERE x < 100000000) SELECT count(*) FROM s";
};

TEST_F(YieldTest, StopInsideTheYieldBreaksOffTheCallAndIsThrownAfterIt) {
  ASSERT_EQ(DbwStartup(reinterpret_cast<FARPROC>(&stop_yield)), 0);
  WORD c = connect("Y");
  ASSERT_EQ(DbwCompile(c, kLongQuery, 0), 0);
  EXPECT_THROW(DbwExecute(c), Stop);
  // Exactly one yield: after the throw the call must not yield again while it winds up.
  EXPECT_EQ(g_yields, 1);
  WORD code = 0;
  DbwReturnCode(c, &code);
  EXPECT_EQ(code, kErrCancelled);
  // The cursor goes on working.
  ASSERT_EQ(DbwStartup(reinterpret_cast<FARPROC>(&count_yield)), 0);
  EXPECT_EQ(rows(c, "SELECT 40 + 2"), "42");
}

TEST_F(YieldTest, WaitForALockYieldsAndOtherCallsMayRunInside) {
  ASSERT_EQ(DbwStartup(reinterpret_cast<FARPROC>(&commit_yield)), 0);
  g_holder = connect("Y");
  WORD waiting = connect("Y");
  run(g_holder, "INSERT INTO t VALUES (1)");
  ASSERT_EQ(DbwSetLockTimeout(waiting, -1), 0);
  // Returns only after commit_yield has released the holder's lock from inside this wait. Both
  // rows are then in the table, which gives the count of 2 below.
  run(waiting, "INSERT INTO t VALUES (2)");
  EXPECT_GE(g_yields, 3);
  ASSERT_EQ(DbwCommit(waiting), 0);
  EXPECT_EQ(rows(g_holder, "SELECT count(*) FROM t"), "2");
}

}  // namespace
}  // namespace tarn::dbclient

namespace tarn::dbclient {
namespace {

// Keeps the codes returned to the calls made inside the yield, for the test to check once the
// outer call is done.
struct Inner {
  WORD cursor = 0, other = 0;
  WORD compile = 0, disconnect = 0, shutdown = 0, other_rows = 0;
  int calls = 0;
} g_inner;

// Runs from inside a wait of g_inner.cursor: that cursor must refuse to be
// used, another one works.
int reenter_yield() {
  // Acts on the second yield alone. The calls below may yield in turn, but by then the count is
  // past 2, so they do not start the whole round again.
  if (++g_inner.calls != 2) return 1;
  g_inner.compile = DbwCompile(g_inner.cursor, "SELECT 1", 0);
  g_inner.disconnect = DbwDisconnect(g_inner.cursor);
  g_inner.shutdown = DbwShutdown();
  // Comes to 0 only if both the compile and the execute gave 0.
  g_inner.other_rows = DbwCompile(g_inner.other, "SELECT 1", 0) || DbwExecute(g_inner.other);
  return 1;
}

TEST_F(YieldTest, CursorWaitingInACallRefusesCallsFromItsYield) {
  ASSERT_EQ(DbwStartup(reinterpret_cast<FARPROC>(&reenter_yield)), 0);
  g_inner = {};
  g_inner.cursor = connect("Y");
  g_inner.other = connect("Y");
  ASSERT_EQ(DbwCompile(g_inner.cursor,
                       "WITH RECURSIVE s(x) AS (SELECT 0 UNION ALL SELECT x + 1 FROM s WHERE x < 200000)"
                       " SELECT count(*) FROM s",
                       0),
            0);
  ASSERT_EQ(DbwExecute(g_inner.cursor), 0);
  EXPECT_GE(g_inner.calls, 2);
  EXPECT_EQ(g_inner.compile, kErrCursorBusy);
  EXPECT_EQ(g_inner.disconnect, kErrCursorBusy);
  // Shutdown is refused as well, since it would take away the cursor that is in the middle of a
  // call.
  EXPECT_EQ(g_inner.shutdown, kErrCursorBusy);
  EXPECT_EQ(g_inner.other_rows, 0);
  ASSERT_EQ(DbwFetch(g_inner.cursor), kFetchOk) << "the outer call's statement is intact";
  EXPECT_EQ(DbwDisconnect(g_inner.cursor), 0);
}

}  // namespace
}  // namespace tarn::dbclient

namespace tarn::dbclient {
namespace {

int g_connect_yields = 0;
// Lets two yields pass before it throws, so the connect has to go on waiting after a yield that
// returned normally.
int stop_third_yield() {
  if (++g_connect_yields == 3) throw Stop{};
  return 1;
}

// A server that takes the connection and never answers: the connect waits,
// yields, and a stop ends it.
TEST_F(YieldTest, StopEndsAConnectThatWaitsForAServer) {
  // The port is left at 0, so the system picks a free one and getsockname tells which. The system
  // completes connections to a listening socket by itself; as accept is never called, the client
  // gets a connection but no reply.
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(listen(fd, 4), 0);
  ASSERT_EQ(getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len), 0);
  dirs_.write_settings("[Databases]\nHANG=postgres:host=127.0.0.1 port=" + std::to_string(ntohs(a.sin_port)) +
                       " dbname=x\n");
  g_connect_yields = 0;
  ASSERT_EQ(DbwStartup(reinterpret_cast<FARPROC>(&stop_third_yield)), 0);
  WORD c = 0;
  EXPECT_THROW(DbwConnect(&c, "HANG/u/secret", 0), Stop);
  EXPECT_EQ(g_connect_yields, 3);
  // A connect broken off this way leaves the cursor word as it was.
  EXPECT_EQ(c, 0);
  close(fd);
}

}  // namespace
}  // namespace tarn::dbclient
