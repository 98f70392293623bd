// The Sql built-ins against real databases: a SQLite file and the test
// PostgreSQL server, with bind and INTO variables in the application's
// globals.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "builtins/add_on.h"
#include "builtins/contract.h"
#include "builtins/str_result.h"
#include "builtins/string_buffers.h"
#include "data/sql_builtins.h"
#include "data/client_api.h"
#include "data/sql_statement.h"
#include "engine/arrays.h"
#include "model/catch_frame.h"
#include "engine/debug_state.h"
#include "platform/dbclient/sqlite_users.h"
#include "sql_backend_fixture.h"

namespace datatest {
namespace {

TEST_P(SqlTest, ConnectTakesHandlesUpwardAndImmediateStatementsDownward) {
  WORD a = Connect(), b = Connect();
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  MakeItems(a);
  // The immediate statement below runs on a connection of its own, handle 99, and sees the new
  // table only after this commit.
  ASSERT_TRUE(SqlCommit(a));
  SetNum("nId", "7");
  SetStr("sName", "seven");
  EXPECT_TRUE(SqlImmediate("INSERT INTO items (id, name) VALUES (:nId, :sName)"));
  EXPECT_TRUE(DbIsValidHandle(99));
  // Handle 99 stays connected after the statement but is not marked as held.
  EXPECT_EQ(DbRecord(99)->flags & kDbHeld, 0);
  EXPECT_TRUE(SqlImmediate("SELECT name FROM items INTO :sOut WHERE id = :nId"));
  EXPECT_EQ(Str("sOut"), "seven");
  // The variable holds the opposite of the expected result before each of the three calls, so
  // every call has to write it. The return value tells only that the statement ran.
  BOOL exists = TRUE;
  SetNum("nId", "8");
  EXPECT_TRUE(SqlExists("SELECT name FROM items WHERE id = :nId", &exists));
  EXPECT_FALSE(exists);
  SetNum("nId", "7");
  EXPECT_TRUE(SqlExists("SELECT name FROM items WHERE id = :nId", &exists));
  EXPECT_TRUE(exists);
  // A statement that is no query is accepted too; an UPDATE that touches no row gives FALSE.
  EXPECT_TRUE(SqlExists("UPDATE items SET name = 'x' WHERE id = 0", &exists));
  EXPECT_FALSE(exists);
  EXPECT_TRUE(SqlClearImmediate());
  EXPECT_FALSE(DbIsValidHandle(99));
  EXPECT_TRUE(SqlDisconnect(b));
  EXPECT_EQ(Connect(), 2);  // the lowest free handle again
}

TEST_P(SqlTest, BindsTravelAsValuesAndIntoVariablesReceiveColumns) {
  WORD h = Connect();
  MakeItems(h);
  ASSERT_TRUE(SqlPrepare(h, "INSERT INTO items (id, name, stamp) VALUES (:nId, :sName, :dWhen)"));
  SetDate("dWhen", "2026-12-27-10.30.15.000000");
  // The quote and the SQL inside this text must come back unchanged as data, and 1.5 shows that a
  // Number keeps its fraction.
  Insert(h, "1.5", "O'Brien; DROP TABLE items --");
  SetNum("nId", "2");
  // An empty string has to stay apart from NULL, and a date without a time is read back as
  // midnight.
  SetStr("sName", "");
  SetDate("dWhen", "1999-01-02");
  ASSERT_TRUE(SqlExecute(h));
  // This row binds a NULL Number and a date of 13 zero bytes, which is stored as NULL. The text
  // ":nId" shows that a bound value is not itself searched for variable names.
  SetNum("nId", nullptr);
  SetStr("sName", ":nId");
  std::memset(Var("dWhen"), 0, 13);
  ASSERT_TRUE(SqlExecute(h));

  ASSERT_TRUE(SqlPrepareAndExecute(h, "SELECT id, name, stamp FROM items INTO :nOut, :sOut, :dOut ORDER BY id"));
  LONG code = -1;
  std::vector<std::string> rows;
  while (SqlFetchNext(h, &code)) rows.push_back(Num("nOut") + "|" + Str("sOut") + "|" + Date("dOut"));
  // Code 1 marks the end of the rows; the start value of -1 proves that the fetch wrote it.
  EXPECT_EQ(code, 1);
  ASSERT_EQ(rows.size(), 3u);
  // NULL sorts first on SQLite and last on PostgreSQL.
  std::string nullRow = "NULL|:nId|NULL";
  EXPECT_EQ(GetParam() == kSqlite ? rows[0] : rows[2], nullRow);
  EXPECT_NE(std::find(rows.begin(), rows.end(), "1.5|O'Brien; DROP TABLE items --|2026-12-27-10.30.15.000000"),
            rows.end())
      << rows[0] << " / " << rows[1];
  EXPECT_NE(std::find(rows.begin(), rows.end(), "2||1999-01-02-00.00.00.000000"), rows.end()) << rows[1];

  // The same statement again with another bind value.
  ASSERT_TRUE(SqlPrepare(h, "SELECT name FROM items INTO :sOut WHERE id = :nId"));
  SetNum("nId", "2");
  ASSERT_TRUE(SqlExecute(h));
  // The variable is filled first, so the fetch of an empty string must overwrite it and not merely
  // leave it alone.
  SetStr("sOut", "kept?");
  ASSERT_TRUE(SqlFetchNext(h, &code));
  EXPECT_EQ(Str("sOut"), "");
  // Only the variable changes here. SqlExecute reads the bind values anew, so no second prepare is
  // needed.
  SetNum("nId", "1.5");
  ASSERT_TRUE(SqlExecute(h));
  ASSERT_TRUE(SqlFetchNext(h, &code));
  EXPECT_EQ(Str("sOut"), "O'Brien; DROP TABLE items --");
}

TEST_P(SqlTest, UpdateDeleteCommitAndRollback) {
  WORD h = Connect();
  MakeItems(h);
  ASSERT_TRUE(SqlPrepare(h, "INSERT INTO items (id, name) VALUES (:nId, :sName)"));
  for (const char* id : {"1", "2", "3", "4"}) Insert(h, id, "n");
  ASSERT_TRUE(SqlCommit(h));
  // Of the ids 1 to 4 only 3 and 4 are greater than 2, which gives two modified rows.
  SetNum("nId", "2");
  ASSERT_TRUE(SqlPrepareAndExecute(h, "UPDATE items SET name = 'big' WHERE id > :nId"));
  LONG rows = 0;
  EXPECT_TRUE(SqlGetModifiedRows(h, &rows));
  EXPECT_EQ(rows, 2);
  ASSERT_TRUE(SqlPrepareAndExecute(h, "DELETE FROM items WHERE id = 1"));
  EXPECT_EQ(Count(h), 3);
  // The rollback goes through as statement text. It returns to the commit after the inserts, so
  // the deleted row is back and the count is 4 again.
  ASSERT_TRUE(SqlPrepareAndExecute(h, "ROLLBACK"));
  EXPECT_EQ(Count(h), 4);
  ASSERT_TRUE(SqlPrepareAndExecute(h, "DELETE FROM items WHERE id = 1"));
  ASSERT_TRUE(SqlCommit(h));
  // A second connection sees just what was committed, so its count of 3 proves that SqlCommit took
  // effect.
  WORD other = Connect();
  EXPECT_EQ(Count(other), 3);
}

// Columns converted as they are fetched: integers at the 15-digit and
// 64-bit edges, negative zero, NULLs, and text that looks numeric, read as
// a Number and as a String. A string the application shares keeps its text.
TEST_P(SqlTest, FetchedValuesKeepTheirEdges) {
  WORD h = Connect();
  SqlPrepareAndExecute(h, "DROP TABLE IF EXISTS edges");
  ASSERT_TRUE(SqlPrepareAndExecute(h, "CREATE TABLE edges (k INTEGER, i BIGINT, r DOUBLE PRECISION, t VARCHAR(30))"));
  // 999999999999999 is the largest 15-digit integer and the next row's value has 16 digits. Rows 3
  // and 4 hold the two ends of the signed 64-bit range, which a double could not carry to the last
  // digit.
  ASSERT_TRUE(SqlPrepareAndExecute(h, "INSERT INTO edges VALUES (1, 999999999999999, -0.0, '00123'), "
                                      "(2, 1000000000000000, 0.1, ' 42 '), (3, 9223372036854775807, 12345.25, '1e3'), "
                                      "(4, -9223372036854775808, NULL, NULL), (5, NULL, -2.5, '-0')"));
  // Column t is selected twice, so that one fetch converts the same text to a String in sOut and
  // to a Number in nCount.
  ASSERT_TRUE(SqlPrepareAndExecute(h, "SELECT i, r, t, t FROM edges INTO :nOut, :nId, :sOut, :nCount ORDER BY k"));
  struct Row {
    const char *i, *r, *text, *number;
  };
  // As a Number, "00123" loses its zeros, " 42 " its blanks, and "1e3" becomes 1000. A NULL text
  // gives an empty String but a NULL Number.
  const Row want[] = {{"999999999999999", "0", "00123", "123"},
                      {"1000000000000000", "0.1", " 42 ", "42"},
                      {"9223372036854775807", "12345.25", "1e3", "1000"},
                      {"-9223372036854775808", "NULL", "", "NULL"},
                      {"NULL", "-2.5", "-0", "0"}};
  LONG code = -1;
  HSTRING shared = 0;
  for (const Row& w : want) {
    ASSERT_TRUE(SqlFetchNext(h, &code)) << w.i;
    EXPECT_EQ(Num("nOut"), w.i);
    EXPECT_EQ(Num("nId"), w.r) << w.i;
    EXPECT_EQ(Str("sOut"), w.text) << w.i;
    EXPECT_EQ(Num("nCount"), w.number) << w.i;
    // The text "0" could hide a stored sign, so all 13 bytes are compared with a zero built from
    // an integer.
    if (!std::strcmp(w.r, "0")) {
      NUMBER zero;
      NumFromLong(&zero, 0);
      EXPECT_EQ(0, std::memcmp(Var("nId"), zero.b, 13));  // no sign kept
    }
    // Comparing the pointers is enough here: they match in the first round only.
    if (w.i == want[0].i) {
      // The application copies the fetched string: the next row must not
      // write into it.
      shared = tarn::get32(Var("sOut"));
      // The added reference belongs to sName. From here the string has two owners, and the next
      // fetch must give sOut another string instead of reusing this one.
      HstrAddRef(shared);
      SetStr("sName", "");
      tarn::put32(Var("sName"), shared);
    }
  }
  // Four more rows have gone through sOut by now, yet the copy still reads as the first row did.
  EXPECT_EQ(Str("sName"), "00123");
  EXPECT_FALSE(SqlFetchNext(h, &code));
  EXPECT_EQ(code, 1);
}

TEST_P(SqlTest, ResultSetModePositionsFetches) {
  WORD h = Connect();
  MakeItems(h);
  ASSERT_TRUE(SqlPrepare(h, "INSERT INTO items (id, name) VALUES (:nId, :sName)"));
  // The ids 0 to 9 equal the row numbers in the ordered result, so each fetched id tells the
  // position directly.
  for (int i = 0; i < 10; ++i) Insert(h, std::to_string(i).c_str(), "r");
  ASSERT_TRUE(SqlSetResultSet(h, TRUE));
  // Switching the mode on when it is already on also answers TRUE.
  ASSERT_TRUE(SqlSetResultSet(h, TRUE));
  ASSERT_TRUE(SqlPrepareAndExecute(h, "SELECT id FROM items INTO :nOut ORDER BY id"));
  LONG code = -1;
  // No row has been fetched yet, so there is nothing before the position; this is reported as code
  // 1, like the end of the rows.
  EXPECT_FALSE(SqlFetchPrevious(h, &code));
  EXPECT_EQ(code, 1);
  // Rows count from 0: row 5 is the sixth one and holds id 5. The steps after it move to 6 and
  // back to 5.
  ASSERT_TRUE(SqlFetchRow(h, 5, &code));
  EXPECT_EQ(Num("nOut"), "5");
  ASSERT_TRUE(SqlFetchNext(h, &code));
  EXPECT_EQ(Num("nOut"), "6");
  ASSERT_TRUE(SqlFetchPrevious(h, &code));
  EXPECT_EQ(Num("nOut"), "5");
  LONG count = 0;
  EXPECT_TRUE(SqlGetResultSetCount(h, &count));
  EXPECT_EQ(count, 10);
  // With ten rows the last is number 9, so 10 is the first position past the end.
  EXPECT_FALSE(SqlFetchRow(h, 10, &code));
  EXPECT_EQ(code, 1);
  EXPECT_TRUE(SqlSetResultSet(h, FALSE));
  // Without result set mode there is no way back, whatever was fetched before.
  EXPECT_FALSE(SqlFetchPrevious(h, &code));
}

TEST_P(SqlTest, LongStringsGoInPiecesBothWays) {
  WORD h = Connect();
  SqlPrepareAndExecute(h, "DROP TABLE IF EXISTS notes");
  ASSERT_TRUE(SqlPrepareAndExecute(h, "CREATE TABLE notes (id INTEGER, body TEXT)"));
  std::string big;
  // The repeating alphabet makes a shifted piece visible, unless it is shifted by a multiple of
  // 26.
  for (int i = 0; i < 40000; ++i) big += static_cast<char>('a' + i % 26);
  SetStr("lsText", big);
  // Checks the variable before the database is involved, so that a later mismatch must come from
  // the trip through it.
  ASSERT_EQ(Str("lsText").size(), big.size());
  ASSERT_TRUE(SqlPrepareAndExecute(h, "INSERT INTO notes VALUES (1, :lsText)"));
  // An ordinary String longer than one length byte goes as a long value too.
  SetStr("sName", std::string(300, 'q'));
  ASSERT_TRUE(SqlPrepareAndExecute(h, "INSERT INTO notes VALUES (2, :sName)"));
  ASSERT_TRUE(SqlPrepareAndExecute(h, "SELECT body FROM notes INTO :lsOut ORDER BY id"));
  LONG code = 0;
  ASSERT_TRUE(SqlFetchNext(h, &code));
  // A plain comparison with the size as its message keeps a failure from printing 40,000
  // characters.
  EXPECT_TRUE(Str("lsOut") == big) << Str("lsOut").size();
  ASSERT_TRUE(SqlFetchNext(h, &code));
  EXPECT_EQ(Str("lsOut"), std::string(300, 'q'));
}

// A String INTO variable holds 255 bytes: a longer value is assigned as
// far as it fits and reported through the error path, whose answer the
// fetch gives; a Long String takes the value whole.
TEST_P(SqlTest, AStringColumnLongerThanItsVariableIsReported) {
  WORD h = Connect();
  SqlPrepareAndExecute(h, "DROP TABLE IF EXISTS notes");
  ASSERT_TRUE(SqlPrepareAndExecute(h, "CREATE TABLE notes (id INTEGER, body VARCHAR(400))"));
  SetStr("sName", std::string(300, 'w'));
  ASSERT_TRUE(SqlPrepareAndExecute(h, "INSERT INTO notes VALUES (1, :sName)"));
  SetStr("sName", std::string(255, 'f'));
  ASSERT_TRUE(SqlPrepareAndExecute(h, "INSERT INTO notes VALUES (2, :sName)"));
  LONG code = -1;
  ASSERT_TRUE(SqlPrepareAndExecute(h, "SELECT id, body FROM notes ORDER BY id INTO :nOut, :sOut"));
  std::string text;
  // This runs inside the fetch, while the error is current for the handle. SqlGetError hands over
  // a string that the callback has to release.
  onSqlError_ = [&](WORD w) {
    HSTRING s = 0;
    LONG error = 0;
    SqlGetError(w, &error, &s);
    DWORD n = 0;
    text = std::to_string(error) + " " + HstrLock(s, &n);
    HstrUnlock(s);
    HstrRelease(s);
  };
  // The answer TRUE becomes the result of the fetch, although the 300-byte value was cut to 255
  // bytes.
  answer_ = TRUE;
  EXPECT_TRUE(SqlFetchNext(h, &code));
  EXPECT_EQ(Str("sOut"), std::string(255, 'w'));
  EXPECT_EQ(text, "527 String value too long");
  ASSERT_EQ(seen_.size(), 1u);
  // Had the 255-byte value been reported, this answer would have made the fetch fail. TRUE from
  // the fetch therefore shows that the limit itself still fits.
  answer_ = FALSE;
  EXPECT_TRUE(SqlFetchNext(h, &code));
  EXPECT_EQ(Str("sOut"), std::string(255, 'f'));
  EXPECT_EQ(seen_.size(), 1u) << "255 bytes fit";
  // The same long row as before, now with the answer FALSE in force: the fetch reports it a second
  // time and answers FALSE.
  ASSERT_TRUE(SqlPrepareAndExecute(h, "SELECT body FROM notes WHERE id = 1 INTO :sOut"));
  EXPECT_FALSE(SqlFetchNext(h, &code));
  EXPECT_EQ(seen_.size(), 2u);
  ASSERT_TRUE(SqlPrepareAndExecute(h, "SELECT body FROM notes WHERE id = 1 INTO :lsOut"));
  EXPECT_TRUE(SqlFetchNext(h, &code));
  EXPECT_EQ(Str("lsOut"), std::string(300, 'w'));
  EXPECT_EQ(seen_.size(), 2u);
}

TEST_P(SqlTest, FailuresGoToTheApplicationThenTheDialog) {
  WORD h = Connect();
  // The application's answer replaces the built-in's own result: with TRUE even a failed prepare
  // answers TRUE, and no dialog appears. The handle still keeps the error code.
  answer_ = TRUE;
  EXPECT_TRUE(SqlPrepare(h, "SELEKT nothing FROM nowhere"));
  ASSERT_EQ(seen_.size(), 1u);
  EXPECT_EQ(seen_[0].handle, h);
  EXPECT_EQ(seen_[0].code, 600);
  EXPECT_EQ(SqlError(h), 600);
  // Only this second error is left unanswered, so the dialog count is 1 after two errors.
  answer_ = kDbNoAnswer;
  EXPECT_FALSE(SqlPrepareAndExecute(h, "SELECT * FROM no_such_table"));
  EXPECT_EQ(seen_.size(), 2u);
  EXPECT_EQ(seen_[1].code, 601);
  EXPECT_EQ(dialogs_, 1);
  HSTRING text = 0;
  LONG error = 0;
  EXPECT_TRUE(SqlGetError(h, &error, &text));
  EXPECT_EQ(error, 601);
  EXPECT_NE(text, 0u);
  HstrRelease(text);
  LONG position = -1;
  EXPECT_TRUE(SqlGetErrorPosition(h, &position));
  // The position counts from 0: "SELECT * FROM " is 14 characters long, so 14 is where the unknown
  // table's name begins.
  EXPECT_EQ(position, 14);
  // Continue or Halt: the failing built-in answers FALSE.
  answer_ = FALSE;
  EXPECT_FALSE(SqlImmediate("DELETE FROM no_such_table"));
  EXPECT_EQ(seen_.back().handle, 99u);
}

TEST_P(SqlTest, WrongPasswordReportsAgainstNoHandle) {
  // The SQLite file gets a user with a password of its own, so that there is something to get
  // wrong. For PostgreSQL it is enough to change the login variable.
  if (GetParam() == kSqlite) {
    ASSERT_TRUE(tarn::dbclient::set_sqlite_user(dirs_.data() + "/shop.db", "ann", "right"));
    UseDatabase("SHOP", "ann", "wrong");
  } else {
    SetStr("SqlPassword", "wrong");
  }
  WORD h = 42;
  answer_ = FALSE;
  EXPECT_FALSE(SqlConnect(&h));
  EXPECT_EQ(h, 42);
  ASSERT_EQ(seen_.size(), 1u);
  EXPECT_EQ(seen_[0].handle, kDbNoHandle);
  EXPECT_EQ(seen_[0].code, 404);
  EXPECT_EQ(SqlError(kDbNoHandle), 404);
  // The statement kept for the error must not contain the password that was tried.
  EXPECT_EQ(dbState.errorStatement.find("wrong"), std::string::npos);
}

TEST_P(SqlTest, ALostConnectionGoesToTheApplication) {
  if (GetParam() == kSqlite) GTEST_SKIP() << "a SQLite file has no connection to lose";
  WORD lost = Connect(), killer = Connect();
  LONG code = 0;
  ASSERT_TRUE(SqlPrepareAndExecute(lost, "SELECT pg_backend_pid() INTO :nOut"));
  ASSERT_TRUE(SqlFetchNext(lost, &code));
  // The first connection's process number is fetched into nOut and copied to nId, so the second
  // connection can bind it and end that process.
  SetNum("nId", Num("nOut").c_str());
  ASSERT_TRUE(SqlPrepareAndExecute(killer, "SELECT pg_terminate_backend(:nId)"));
  answer_ = FALSE;
  EXPECT_FALSE(SqlPrepareAndExecute(lost, "SELECT 1"));
  ASSERT_FALSE(seen_.empty());
  EXPECT_EQ(seen_.back().handle, lost);
  // Just a non-zero code is required here, and the second connection must go on working.
  EXPECT_NE(seen_.back().code, 0);
  EXPECT_TRUE(SqlPrepareAndExecute(killer, "SELECT 1"));
}

// A run that ends after a fatal run-time error, or after Halt in the
// fatal SQL box, rolls back what its handles left uncommitted and
// disconnects them; the database browser's handle stays connected.
TEST_P(SqlTest, ARunHaltedByAnErrorRollsBackAtItsEnd) {
  struct Case {
    const char* how;
    std::function<void()> halt;
  };
  // The first case sets the halt flag directly. The second runs a statement on handle 77, which is
  // not connected, and answers Yes in the fatal box; RunGuarded catches the halt and returns
  // non-zero. No is then restored for later boxes.
  const Case cases[] = {
      {"a fatal run-time error", [] { RunState.halted = TRUE; }},
      {"Halt in the fatal SQL box",
       [] {
         modeltest::AnswerBoxes(IDYES);
         EXPECT_NE(0, RunGuarded([] { SqlExecute(77); }));
         modeltest::AnswerBoxes(IDNO);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    WORD browser = Connect();
    // The mark makes DbCloseAll pass over this handle, which stands for the browser's.
    DbRecord(browser)->flags |= kDbKept;
    WORD h = Connect();
    MakeItems(h);
    // Committing the empty table leaves the inserted row as the one thing to roll back, and lets
    // the browser's connection see the table at all.
    ASSERT_TRUE(SqlCommit(h));
    ASSERT_TRUE(SqlPrepare(h, "INSERT INTO items (id, name) VALUES (:nId, :sName)"));
    Insert(h, "1", "uncommitted");
    // Taken now because the handle is gone after DbCloseAll. The client library is later asked
    // about this cursor directly, which proves a real disconnect and not just a cleared record.
    WORD cursor = static_cast<WORD>(SqlGetCursor(h));
    c.halt();
    // Halting closes nothing by itself; the handle lives until DbCloseAll.
    ASSERT_TRUE(DbIsValidHandle(h)) << "kept for the run's end";
    DbCloseAll();
    // The flag is cleared before the browser's handle is used again and before the next case
    // starts.
    RunState.halted = FALSE;
    WORD code = 0;
    EXPECT_EQ(DbClientOwnApi().ReturnCode(cursor, &code), tarn::dbclient::kErrInvalidCursor) << "disconnected";
    EXPECT_FALSE(DbIsValidHandle(h));
    ASSERT_TRUE(DbIsValidHandle(browser));
    EXPECT_EQ(Count(browser), 0);
    // Without the mark the handle is an ordinary one again and can be disconnected, so the next
    // round starts afresh.
    DbRecord(browser)->flags &= static_cast<BYTE>(~kDbKept);
    EXPECT_TRUE(SqlDisconnect(browser));
  }
}

TEST_P(SqlTest, StoredCommandsCarryTheirVariables) {
  WORD h = Connect();
  MakeItems(h);
  ASSERT_TRUE(SqlPrepare(h, "INSERT INTO items (id, name) VALUES (:nId, :sName)"));
  Insert(h, "3", "three");
  // The stored text has the placeholder :1 and a carriage return as its line break. SqlRetrieve
  // then supplies the names: :nId for the placeholder and :sOut as the INTO variable, which the
  // text itself lacks.
  ASSERT_TRUE(SqlStore(h, "byid", "SELECT name FROM items\rWHERE id = :1"));
  ASSERT_TRUE(SqlRetrieve(h, "byid", ":nId", ":sOut"));
  SetNum("nId", "3");
  ASSERT_TRUE(SqlExecute(h));
  LONG code = 0;
  ASSERT_TRUE(SqlFetchNext(h, &code));
  EXPECT_EQ(Str("sOut"), "three");
  EXPECT_TRUE(SqlDropStoredCmd(h, "byid"));
  // The first drop removed the name, so a second one answers FALSE.
  EXPECT_FALSE(SqlDropStoredCmd(h, "byid"));
}

// A stored command's lists name at most 255 variables each, as a
// statement does: a 256th is refused, never bound or selected as number 0.
// Array elements serve as INTO and bind variables: each fetched row goes
// into the element its index names then, and the array grows to it.
TEST_P(SqlTest, ArrayElementsReceiveColumnsAndBindValues) {
  WORD h = Connect();
  MakeItems(h);
  ASSERT_TRUE(SqlPrepare(h, "INSERT INTO items (id, name) VALUES (:nId, :sName)"));
  for (const char* id : {"1", "2", "3"}) Insert(h, id, (std::string("n") + id).c_str());
  // The element sizes follow the types: 13 bytes for a Number, 4 for a string handle. The dynamic
  // upper bound lets fetches add elements.
  WORD numbers = ArrCreate(13, 0, kArrDynamic, ARR_NUMBER, 0), strings = ArrCreate(4, 0, kArrDynamic, ARR_STRING, 0);
  ASSERT_TRUE(numbers && strings);
  tarn::put16(Var("nA"), numbers);
  tarn::put16(Var("sA"), strings);
  ASSERT_TRUE(SqlPrepareAndExecute(h, "SELECT id, name FROM items ORDER BY id INTO :nA[nCount], :sA[nCount]"));
  LONG code = 0;
  // The index is raised after each fetched row, so the rows land in elements 0, 1 and 2. The
  // fourth fetch finds no row and leaves nCount at 3.
  SetNum("nCount", "0");
  while (SqlFetchNext(h, &code)) SetNum("nCount", std::to_string(std::stol(Num("nCount")) + 1).c_str());
  ASSERT_EQ(Num("nCount"), "3");
  std::vector<std::string> rows;
  for (LONG i = 0; i < 3; ++i) {
    BYTE number[13] = {};
    WORD size = 13;
    ASSERT_TRUE(ArrGetElement(&size, number, i, tarn::get16(Var("nA"))));
    NUMBER n;
    std::memcpy(n.b, number, 13);
    char text[32];
    NumToText(&n, text, sizeof text);
    BYTE handle[4] = {};
    size = 4;
    ASSERT_TRUE(ArrGetElement(&size, handle, i, tarn::get16(Var("sA"))));
    DWORD length = 0;
    HSTRING s = tarn::get32(handle);
    // A handle of 0 counts as empty text and is neither locked nor unlocked.
    rows.push_back(std::string(text) + " " + (s ? HstrLock(s, &length) : ""));
    if (s) HstrUnlock(s);
  }
  EXPECT_EQ(rows, (std::vector<std::string>{"1 n1", "2 n2", "3 n3"}));
  // Element 1 of the Number array holds id 2, so the bind selects the row named n2.
  SetNum("nCount", "1");
  ASSERT_TRUE(SqlPrepareAndExecute(h, "SELECT name FROM items WHERE id = :nA[nCount] INTO :sOut"));
  ASSERT_TRUE(SqlFetchNext(h, &code));
  EXPECT_EQ(Str("sOut"), "n2");
  ArrFree(numbers);
  ArrFree(strings);
}

TEST_P(SqlTest, StoredCommandsNameAtMost255Variables) {
  WORD h = Connect();
  MakeItems(h);
  ASSERT_TRUE(SqlStore(h, "one", "SELECT name FROM items WHERE id = :1"));
  // Builds a list of n names with both separators in use: for n = 3 it is " :sOut, :nId :sOut".
  // Names may repeat, since only their number matters here.
  auto names = [](int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += i % 2 ? ", :nId" : " :sOut";
    return text;
  };
  // Each list is tried at 255 and at 256 names while the other has one. The accepted case of 255
  // bind names also shows that there may be more names than the one placeholder.
  struct Case {
    int into, binds;
    bool accepted;
  } cases[] = {{255, 1, true}, {256, 1, false}, {1, 255, true}, {1, 256, false}};
  for (const Case& c : cases) {
    modeltest::Boxes().clear();
    // SqlRetrieve takes the bind names before the INTO names, the reverse of the order in Case.
    EXPECT_EQ(SqlRetrieve(h, "one", names(c.binds).c_str(), names(c.into).c_str()), c.accepted) << c.into << " " << c.binds;
    EXPECT_EQ(FatalBoxes("at most 255 bind variables"), c.accepted ? 0 : 1) << c.into << " " << c.binds;
    // A refused retrieve leaves no INTO variable behind, not even the ones within the limit.
    EXPECT_EQ(DbRecord(h)->into.size(), c.accepted ? static_cast<size_t>(c.into) : 0u);
  }
  EXPECT_TRUE(SqlDropStoredCmd(h, "one"));
}

TEST_P(SqlTest, ParametersAndIsolation) {
  WORD h = Connect();
  LONG value = 0;
  HSTRING text = 0;
  EXPECT_TRUE(SqlGetParameter(h, 4, &value, &text));
  EXPECT_NE(text, 0u);
  EXPECT_TRUE(SqlGetParameter(h, 2, &value, &text));
  // The two back ends answer differently for parameter 2, and it can be read but not set.
  EXPECT_EQ(value, GetParam() == kSqlite ? 1 : 64);
  EXPECT_FALSE(SqlSetParameter(h, 2, 4, ""));
  EXPECT_FALSE(SqlGetParameter(h, 99, &value, &text));
  EXPECT_TRUE(SqlSetParameter(h, 5, 10, ""));
  EXPECT_TRUE(SqlGetParameter(h, 5, &value, &text));
  EXPECT_EQ(value, 10);
  // A negative value has to come back with its sign.
  EXPECT_TRUE(SqlSetParameter(h, 5, -1, ""));
  EXPECT_TRUE(SqlGetParameter(h, 5, &value, &text));
  EXPECT_EQ(value, -1);
  EXPECT_TRUE(SqlSetIsolationLevel(h, "RR"));
  EXPECT_TRUE(SqlGetParameterAll(h, 3001, &value, &text, FALSE));
  HstrRelease(text);
  EXPECT_TRUE(SqlSetIsolationLevel(h, "RR"));
  EXPECT_TRUE(SqlSetLockTimeout(h, 5));
}

TEST_P(SqlTest, PlansNamedCursorsAndSettings) {
  WORD h = Connect();
  MakeItems(h);
  ASSERT_TRUE(SqlPrepare(h, "SELECT name FROM items INTO :sOut WHERE id = :nId"));
  HSTRING plan = 0;
  // The plan is asked for after the prepare alone; the statement has not been executed.
  EXPECT_TRUE(SqlExecutionPlan(h, &plan, 2000));
  ASSERT_NE(plan, 0u);
  DWORD n = 0;
  LPSTR text = HstrLock(plan, &n);
  EXPECT_GT(std::strlen(text), 0u);
  HstrUnlock(plan);
  HstrRelease(plan);
  SetNum("nId", "1");
  EXPECT_TRUE(SqlOpen(h, "cur1"));
  EXPECT_TRUE(SqlClose(h));
  ASSERT_TRUE(SqlPrepare(h, "DELETE FROM items"));
  EXPECT_FALSE(SqlOpen(h, "cur2"));  // not a query
  EXPECT_TRUE(SqlSetInMessage(h, 4096));
  EXPECT_TRUE(SqlSetOutMessage(h, 4096));
  EXPECT_TRUE(SqlSetParameterAll(h, 3007, 1, "", TRUE));
  LONG value = 0;
  HSTRING none = 0;
  EXPECT_TRUE(SqlGetParameterAll(h, 3007, &value, &none, TRUE));
  EXPECT_EQ(value, 1);
  EXPECT_TRUE(SqlSetParameterAll(h, 3001, 0, "CS", FALSE));
  // Preset to TRUE so that the call has to write FALSE: a statement that fails on an unknown table
  // does not raise the rollback flag.
  BOOL rolledBack = TRUE;
  answer_ = FALSE;
  SqlPrepareAndExecute(h, "SELECT * FROM no_such_table");
  EXPECT_TRUE(SqlGetRollbackFlag(h, &rolledBack));
  EXPECT_FALSE(rolledBack);
}

// The numbered entries that the language tables carry no name for reach
// the data layer by their numbers: 8 names a cursor, 10 answers TRUE, 201
// tells a writing transaction (1) from none (0).
TEST_P(SqlTest, TheUnnamedSqlEntriesAnswerByTheirNumbers) {
  LibInstallBuiltins(DbSqlBuiltinTable());
  WORD h = Connect();
  MakeItems(h);
  ASSERT_TRUE(SqlCommit(h));
  LONG status = -1;
  // The number carries no types, so the template arguments have to spell out the built-in's
  // signature. The extra parentheses keep their commas from splitting the macro's argument.
  EXPECT_TRUE((LibCallBuiltin<BOOL, WORD, LONG*>(201, h, &status)));
  EXPECT_EQ(status, 0);
  // The uncommitted INSERT turns the status to 1, and the commit below brings it back to 0.
  ASSERT_TRUE(SqlPrepareAndExecute(h, "INSERT INTO items (id, name) VALUES (7, 'seven')"));
  EXPECT_TRUE((LibCallBuiltin<BOOL, WORD, LONG*>(201, h, &status)));
  EXPECT_EQ(status, 1);
  ASSERT_TRUE(SqlCommit(h));
  EXPECT_TRUE((LibCallBuiltin<BOOL, WORD, LONG*>(201, h, &status)));
  EXPECT_EQ(status, 0);
  ASSERT_TRUE(SqlPrepare(h, "SELECT name FROM items"));
  EXPECT_TRUE((LibCallBuiltin<BOOL, WORD, LPCSTR>(8, h, "cur1")));
  EXPECT_TRUE((LibCallBuiltin<BOOL, SHORT>(10, 0)));
  answer_ = FALSE;
  EXPECT_FALSE((LibCallBuiltin<BOOL, WORD, LONG*>(201, 77, &status))) << "no such handle";
}

// While an add-on library is active its procedures compile the bind and
// INTO names, give the values bound, take the values fetched and hear when
// a statement lets its names go; turned off, the application's own
// variables serve again.
TEST_P(SqlTest, AnAddOnTakesTheBindAndIntoNames) {
  WORD h = Connect();
  MakeItems(h);
  LibAddOnReset();
  ASSERT_TRUE(LibAddOnLoad(TRUE, TARN_TEST_EXTLIB, "AddOnAssign", "AddOnEvaluate", "AddOnCompile", "AddOnFree"));
  // These two exports let the test look inside the library: one gives the storage behind a name,
  // the other returns how many names were let go and writes how many INTO names were compiled.
  auto value = tarn::FromFarProc<BYTE* (*)(SHORT)>(GetProcAddress(LibAddOn().library, "AddOnValue"));
  auto counts = tarn::FromFarProc<LONG (*)(LONG*)>(GetProcAddress(LibAddOn().library, "AddOnCounts"));
  ASSERT_TRUE(value && counts);
  NUMBER n;
  NumFromText(&n, "42");
  std::memcpy(value(0), n.b, 13);
  HSTRING given = LibStrFromText("answer", 0);
  // One reference is for the library's slot and one for the test, which releases its own at the
  // end.
  HstrAddRef(given);
  tarn::put32(value(1), given);
  ASSERT_TRUE(SqlPrepareAndExecute(h, "INSERT INTO items (id, name) VALUES (:addNum, :addStr)"));
  LONG into = 0;
  // The INSERT is still the handle's current statement, so its names are not let go until the next
  // prepare on that handle.
  EXPECT_EQ(0, counts(&into));
  // Both columns are changed on the way, 42 to 43 and "answer" to "answer!", so values left over
  // from the binds cannot pass for fetched ones.
  ASSERT_TRUE(SqlPrepareAndExecute(h, "SELECT id + 1, name || '!' FROM items INTO :addNum, :addStr"));
  EXPECT_EQ(2, counts(&into)) << "the INSERT's two names let go";
  EXPECT_EQ(2, into);
  LONG code = 0;
  ASSERT_TRUE(SqlFetchNext(h, &code));
  std::memcpy(n.b, value(0), 13);
  char text[40];
  NumToText(&n, text, sizeof text);
  EXPECT_STREQ("43", text);
  HSTRING fetched = tarn::get32(value(1));
  EXPECT_EQ("answer!", LibStrBytes(fetched));
  HstrRelease(fetched);
  HstrRelease(given);
  EXPECT_TRUE(LibAddOnLoad(FALSE, nullptr, nullptr, nullptr, nullptr, nullptr));
  ASSERT_TRUE(SqlPrepareAndExecute(h, "SELECT id FROM items INTO :nOut"));
  ASSERT_TRUE(SqlFetchNext(h, &code));
  EXPECT_EQ("42", Num("nOut"));
}

TEST_P(SqlTest, ProcedureCallsNeedAProcedureBrand) {
  WORD h = Connect();
  EXPECT_FALSE(SqlPLSQLCommand(h, "proc(1, 2)"));
  // Neither back end is an Oracle database, so the call is refused with the box on both.
  EXPECT_EQ(FatalBoxes("Not a PL/SQL Oracle database."), 1);
}

// At namespace scope because the trace callback captures nothing; the test clears it before use.
std::vector<std::string> traced;

// The debugger's SQL trace: while it is on, every prepare, execute, fetch
// and error of a handle is a line of the Watch Msgs list; off, nothing.
TEST_P(SqlTest, TheSqlTraceFollowsTheDebuggersSwitch) {
  if (GetParam() == kPostgres) GTEST_SKIP() << "one back end shows it";
  DbgHostServices host;
  host.traceLine = [](LPCSTR line) { traced.push_back(line); };
  DbgSetHostServices(host);
  traced.clear();
  WORD h = Connect();
  MakeItems(h);
  EXPECT_TRUE(traced.empty()) << "the trace is off";
  Dbg.sqlTrace = TRUE;
  Dbg.reportTrace = TRUE;
  LONG code = 0;
  ASSERT_TRUE(SqlPrepareAndExecute(h, "SELECT COUNT(*) FROM items\r\nINTO :nCount"));
  EXPECT_TRUE(SqlFetchNext(h, &code));
  EXPECT_FALSE(SqlPrepare(h, "SELECT nothing FROM nowhere"));
  // Only the SQL switch goes off while reportTrace stays on, so the missing line for SELECT 1
  // shows that sqlTrace decides.
  Dbg.sqlTrace = FALSE;
  EXPECT_TRUE(SqlPrepareAndExecute(h, "SELECT 1"));
  Dbg.reportTrace = FALSE;
  // Default services replace the callback, so later tests no longer write into the list.
  DbgSetHostServices(DbgHostServices{});
  char handle[8];
  // The trace shows a handle as four hex digits, for example 0001 for handle 1.
  std::snprintf(handle, sizeof handle, "%.4x", h);
  std::string hx = handle;
  // The good statement gives three lines, and the failed prepare gives two, its own and the error.
  // In the first line the CR and LF each became a blank.
  ASSERT_EQ(5u, traced.size());
  EXPECT_EQ("SQL Prepare\t" + hx + "\t0\tSELECT COUNT(*) FROM items  INTO :nCount", traced[0]);
  EXPECT_EQ("SQL Execute\t" + hx + "\t0\t", traced[1]);
  EXPECT_EQ("SQL Fetch\t" + hx + "\t0\t", traced[2]);
  EXPECT_EQ("SQL Prepare\t" + hx + "\t0\tSELECT nothing FROM nowhere", traced[3]);
  EXPECT_EQ(0u, traced[4].rfind("SQL Error\t" + hx + "\t", 0)) << traced[4];
  EXPECT_NE(std::string::npos, traced[4].find("nowhere")) << "with the statement";
  SqlDisconnect(h);
}

// Each test body runs once per back end, so an expectation that differs between them has to ask
// GetParam().
INSTANTIATE_TEST_SUITE_P(Backends, SqlTest, ::testing::Values(kSqlite, kPostgres), BackendName);

}  // namespace
}  // namespace datatest
