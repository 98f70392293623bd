/*
 * Builds small SQLite databases and drives the client's cursor calls over them, checking two
 * things: moving about in kept rows, and moving long values in pieces. Statements are compiled,
 * given binds or select buffers, executed and then fetched; the cursor and its buffers live in the
 * fixtures, so each step relies on the state the last one left. Long values follow a strict order:
 * bind, write the pieces and end before the execute; fetch, read the pieces and end afterwards.
 * Rows read straight through serve as the yardstick for the same rows read by position.
 */
#include <cstring>

#include "platform/kernel/bytes.h"
#include "sqlite_fixture.h"

namespace tarn::dbclient {
namespace {

class ResultSetTest : public testing::ClientTest {
 protected:
  // Fills n with the values 0 to 9, so in the compiled query a row's value equals its zero-based
  // row number. The tests that use fetch() rely on this to tell which row they landed on.
  void SetUp() override {
    ClientTest::SetUp();
    testing::make_sqlite(dirs_.data() + "/nums.db",
                         "CREATE TABLE n (v INTEGER, blob LONG VARCHAR);"
                         "WITH RECURSIVE s(x) AS (SELECT 0 UNION ALL SELECT x + 1 FROM s WHERE x < 9)"
                         " INSERT INTO n (v) SELECT x FROM s;");
    c_ = connect("NUMS");
    ASSERT_EQ(DbwCompile(c_, "SELECT v FROM n ORDER BY v", 0), 0);
    ASSERT_EQ(DbwSetSelectBuffer(c_, 1, kKindInt32, v_, 4), 0);
  }
  // Folds value and status into one number: a row gives its value, anything else the negated fetch
  // code. This is unambiguous only because the stored values are never negative; the end of the
  // rows shows as -1.
  int fetch() {
    WORD f = DbwFetch(c_);
    return f == kFetchOk ? gets32(v_) : -static_cast<int>(f);
  }
  WORD c_ = 0;
  BYTE v_[4] = {};
};

TEST_F(ResultSetTest, PositionsByRowNumberAndCountsRows) {
  ASSERT_EQ(DbwExecute(c_), 0);
  // An execute alone is not enough: positioning and counting are refused until result set mode is
  // started.
  EXPECT_EQ(DbwPosition(c_, 3), kErrNotResultSet);
  LONG count = 0;
  EXPECT_EQ(DbwResultSetCount(c_, &count), kErrNotResultSet);

  ASSERT_EQ(DbwStartResultSet(c_), 0);
  ASSERT_EQ(DbwScrollResultSet(c_), 0);
  EXPECT_EQ(fetch(), 0);
  // Positioning picks the row that the next fetch returns, so 5 gives row 5 and the fetch after it
  // row 6.
  ASSERT_EQ(DbwPosition(c_, 5), 0);
  EXPECT_EQ(fetch(), 5);
  EXPECT_EQ(fetch(), 6);
  ASSERT_EQ(DbwPosition(c_, 1), 0);
  EXPECT_EQ(fetch(), 1);
  ASSERT_EQ(DbwResultSetCount(c_, &count), 0);
  EXPECT_EQ(count, 10);
  EXPECT_EQ(fetch(), 2) << "counting does not move the position";
  // Ten rows are numbered 0 to 9, so 10 is one past the last and reports the end, while a negative
  // number is an error.
  EXPECT_EQ(DbwPosition(c_, 10), kPositionEnd);
  EXPECT_EQ(DbwPosition(c_, 9), 0);
  EXPECT_EQ(fetch(), 9);
  EXPECT_EQ(fetch(), -1);
  EXPECT_EQ(DbwPosition(c_, -1), kErrBadRowNumber);

  // A new execute starts a new result set.
  ASSERT_EQ(DbwExecute(c_), 0);
  // Result set mode outlasts the execute, so it is not started again here. Ending it leaves the
  // cursor where it stood: the next fetch gives row 5, but positioning is refused once more.
  ASSERT_EQ(DbwPosition(c_, 4), 0);
  EXPECT_EQ(fetch(), 4);
  ASSERT_EQ(DbwEndResultSet(c_, "", 0), 0);
  EXPECT_EQ(fetch(), 5);
  EXPECT_EQ(DbwPosition(c_, 0), kErrNotResultSet);
}

TEST_F(ResultSetTest, EmptyResultSetEndsAtOnce) {
  // The mode is started before the compile and must still hold after it.
  ASSERT_EQ(DbwStartResultSet(c_), 0);
  ASSERT_EQ(DbwCompile(c_, "SELECT v FROM n WHERE v > 100", 0), 0);
  ASSERT_EQ(DbwExecute(c_), 0);
  // Starts at a wrong value, so the zero below can only come from the call.
  LONG count = 7;
  ASSERT_EQ(DbwResultSetCount(c_, &count), 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(DbwPosition(c_, 0), kPositionEnd);
  EXPECT_EQ(DbwFetch(c_), kFetchEnd);
}

TEST_F(ResultSetTest, LongValuesWrittenAndReadInPieces) {
  std::string value;
  // The pattern repeats every 251 bytes, which does not divide 1024, so neighbouring pieces differ
  // and a lost or swapped one would show. The 40000 bytes go out as 39 full pieces and one of 64.
  for (int i = 0; i < 40000; ++i) value.push_back(static_cast<char>(i % 251));  // has zero bytes
  ASSERT_EQ(DbwCompile(c_, "UPDATE n SET blob = :1 WHERE v = 3", 0), 0);
  EXPECT_EQ(DbwWriteLong(c_, "x", 1), kErrLongSequence);
  ASSERT_EQ(DbwBindLong(c_, 1), 0);
  for (size_t at = 0; at < value.size(); at += 1024)
    ASSERT_EQ(DbwWriteLong(c_, value.data() + at, static_cast<WORD>(std::min<size_t>(1024, value.size() - at))), 0);
  ASSERT_EQ(DbwEndLong(c_), 0);
  ASSERT_EQ(DbwExecute(c_), 0);
  ASSERT_EQ(DbwCompile(c_, "UPDATE n SET blob = :1 WHERE v = 4", 0), 0);
  ASSERT_EQ(DbwBindLong(c_, 1), 0);
  ASSERT_EQ(DbwWriteLong(c_, "plain text", 10), 0);
  ASSERT_EQ(DbwEndLong(c_), 0);
  ASSERT_EQ(DbwExecute(c_), 0);

  ASSERT_EQ(DbwCompile(c_, "SELECT v, blob FROM n WHERE v IN (2, 3, 4) ORDER BY v", 0), 0);
  EXPECT_EQ(DbwReadLong(c_, 2, nullptr, 10, nullptr), kErrLongSequence) << "no row yet";
  ASSERT_EQ(DbwExecute(c_), 0);
  std::vector<std::string> got;
  while (DbwFetch(c_) == kFetchOk) {
    // Starts nonzero so that the NULL row proves the call sets it to 0.
    DWORD total = 99;
    ASSERT_EQ(DbwLongLength(c_, 2, &total), 0);
    std::string s;
    char piece[0x4000];
    WORD n = 0;
    // Each read carries on where the last stopped, and a count of 0 marks the end. The 40000 bytes
    // arrive as 16384, 16384, 7232 and then 0.
    do {
      ASSERT_EQ(DbwReadLong(c_, 2, piece, sizeof piece, &n), 0);
      s.append(piece, n);
    } while (n > 0);
    ASSERT_EQ(DbwEndLong(c_), 0);
    EXPECT_EQ(s.size(), total);
    got.push_back(s);
  }
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0], "") << "NULL reads as nothing";
  EXPECT_EQ(got[1], value);
  EXPECT_EQ(got[2], "plain text");
}

TEST_F(ResultSetTest, LongColumnOfKeptRowsReadsAfterPositioning) {
  run(c_, "UPDATE n SET blob = 'row ' || v");
  ASSERT_EQ(DbwCompile(c_, "SELECT blob FROM n ORDER BY v", 0), 0);
  ASSERT_EQ(DbwStartResultSet(c_), 0);
  ASSERT_EQ(DbwExecute(c_), 0);
  ASSERT_EQ(DbwPosition(c_, 7), 0);
  ASSERT_EQ(DbwFetch(c_), kFetchOk);
  char buf[16];
  WORD n = 0;
  // The first read takes "row"; the second asks for 10 bytes but gets the 2 that remain, " 7",
  // hence the length 3 + n.
  ASSERT_EQ(DbwReadLong(c_, 1, buf, 3, &n), 0);
  ASSERT_EQ(DbwReadLong(c_, 1, buf + 3, 10, &n), 0);
  EXPECT_EQ(std::string(buf, 3 + n), "row 7");
}

// Rows of every kind kept, many blocks of them and one larger than any
// block, read back at positions in any order as the query gave them.
TEST_F(ResultSetTest, KeptRowsOfEveryKindReadBackAtAnyPosition) {
  run(c_, "CREATE TABLE k (i INTEGER, r REAL, t VARCHAR(200), b LONG VARCHAR)");
  run(c_, "WITH RECURSIVE s(x) AS (SELECT 0 UNION ALL SELECT x + 1 FROM s WHERE x < 2999)"
          " INSERT INTO k SELECT CASE x % 4 WHEN 0 THEN -x * 1000003 WHEN 1 THEN 9223372036854775807 - x"
          " WHEN 2 THEN NULL ELSE x END, CASE WHEN x % 5 = 0 THEN NULL ELSE x * -0.37 END,"
          " CASE x % 3 WHEN 0 THEN '' WHEN 1 THEN substr(printf('%.200d', x), 1, x % 200) ELSE 'caf\xe9 ' || x END,"
          " CASE WHEN x = 1500 THEN zeroblob(300000) WHEN x % 7 = 0 THEN 'long ' || x END FROM s");
  ASSERT_EQ(DbwCompile(c_, "SELECT i, r, t, b FROM k ORDER BY rowid", 0), 0);
  BYTE i[8], r[8];
  char t[201];
  ASSERT_EQ(DbwSetSelectBuffer(c_, 1, kKindInt64, i, 8), 0);
  ASSERT_EQ(DbwSetSelectBuffer(c_, 2, kKindDouble, r, 8), 0);
  ASSERT_EQ(DbwSetSelectBuffer(c_, 3, kKindString, t, 201), 0);
  // Flattens the current row into a comparable string. Cutting each buffer to its fetched length
  // keeps out bytes left from an earlier row. Of the long column only the total and the first 6
  // bytes are kept, so row 14 ends in "7long 1".
  auto row = [&]() {
    BYTE lengths[4] = {};
    EXPECT_EQ(DbwFetchedLengths(c_, 4, lengths, nullptr), 0);
    DWORD total = 0;
    EXPECT_EQ(DbwLongLength(c_, 4, &total), 0);
    char head[8] = {};
    WORD n = 0;
    if (total) {
      EXPECT_EQ(DbwReadLong(c_, 4, head, 6, &n), 0);
    }
    DbwEndLong(c_);
    return std::string(reinterpret_cast<char*>(i), lengths[0]) + "|" + std::string(reinterpret_cast<char*>(r), lengths[1]) +
           "|" + std::string(t, lengths[2]) + "|" + std::to_string(total) + std::string(head, n);
  };
  std::vector<std::string> streamed;
  ASSERT_EQ(DbwExecute(c_), 0);
  while (DbwFetch(c_) == kFetchOk) streamed.push_back(row());
  // Must stop the test on failure, since the loops below index this vector up to 2999.
  ASSERT_EQ(streamed.size(), 3000u);

  ASSERT_EQ(DbwStartResultSet(c_), 0);
  ASSERT_EQ(DbwExecute(c_), 0);
  // Visits both ends, the 300000-byte row 1500 with its neighbours, and a short backward run. Row
  // 2999 comes first, so the next positioning also has to work after the end was reached.
  for (LONG at : {2999, 0, 1500, 1499, 1501, 17, 16, 15, 2000, 1, 2998}) {
    ASSERT_EQ(DbwPosition(c_, at), 0);
    ASSERT_EQ(DbwFetch(c_), kFetchOk);
    EXPECT_EQ(row(), streamed[static_cast<size_t>(at)]) << "row " << at;
    ASSERT_EQ(DbwFetch(c_), at == 2999 ? kFetchEnd : kFetchOk);
    if (at < 2999) {
      EXPECT_EQ(row(), streamed[static_cast<size_t>(at) + 1]) << "the row after " << at;
    }
  }
  // Steps backwards from 2999 to 2, so each positioning goes against the fetch direction.
  for (LONG at = 2999; at >= 0; at -= 3) {
    ASSERT_EQ(DbwPosition(c_, at), 0);
    ASSERT_EQ(DbwFetch(c_), kFetchOk);
    ASSERT_EQ(row(), streamed[static_cast<size_t>(at)]) << "row " << at;
  }
}

}  // namespace
}  // namespace tarn::dbclient

namespace tarn::dbclient {
namespace {

// An application file kept in a table: written as a long bind beside an
// ordinary one, stamped with the engine's date-time, read back in pieces.
class StoredAppTest : public testing::ClientTest {
 protected:
  // The row exists beforehand with only its name set, so the test's UPDATE has one row to match.
  // The doubled quote is SQL escaping; the stored name is "it's lib".
  void SetUp() override {
    ClientTest::SetUp();
    testing::make_sqlite(dirs_.data() + "/apps.db",
                         "CREATE TABLE applib (TQNAME VARCHAR(18) PRIMARY KEY, TQAPP LONG VARCHAR,"
                         " TQLASTMOD TIMESTAMP); INSERT INTO applib (TQNAME) VALUES ('it''s lib');");
    c_ = connect("APPS/u/p");
  }
  WORD c_ = 0;
};

TEST_F(StoredAppTest, LongBindBesideOrdinaryBindAndTimestamp) {
  // One byte more than 32 pieces of 1024, so the last write carries a single byte.
  std::string file(32769, '\0');
  for (size_t i = 0; i < file.size(); ++i) file[i] = static_cast<char>(i * 7);
  ASSERT_EQ(DbwCompile(c_, "UPDATE applib SET TQAPP = :1, TQLASTMOD = SYSDATETIME WHERE TQNAME = :2", 0), 0);
  ASSERT_EQ(DbwBindLong(c_, 1), 0);
  for (size_t at = 0; at < file.size(); at += 1024)
    ASSERT_EQ(DbwWriteLong(c_, file.data() + at, static_cast<WORD>(std::min<size_t>(1024, file.size() - at))), 0);
  ASSERT_EQ(DbwEndLong(c_), 0);
  // The length 9 counts the 8 characters and the closing zero byte.
  ASSERT_EQ(DbwBind(c_, 2, "it's lib", 9, 0, kKindString), 0);
  ASSERT_EQ(DbwExecute(c_), 0) << error_text(c_);
  LONG n = 0;
  DbwRowsAffected(c_, &n);
  EXPECT_EQ(n, 1);
  ASSERT_EQ(DbwCommit(c_), 0);

  ASSERT_EQ(DbwCompile(c_, "SELECT TQAPP, TQLASTMOD FROM applib WHERE TQNAME = :1", 0), 0);
  BYTE client = 0, length = 0;
  ASSERT_EQ(DbwDescribe(c_, 1, &client, &length, nullptr, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(client, kClientLong);
  ASSERT_EQ(DbwDescribe(c_, 2, &client, &length, nullptr, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(client, kClientDateTime);
  BYTE stamp[13] = {};
  // The length comes from the describe of column 2, which overwrote that of column 1, so the order
  // of the two matters. Byte 0 of stamp is kept free for the fetched length.
  ASSERT_EQ(DbwSetSelectBuffer(c_, 2, kKindDateTime, stamp + 1, length), 0);
  ASSERT_EQ(DbwBind(c_, 1, "it's lib", 9, 0, kKindString), 0);
  ASSERT_EQ(DbwExecute(c_), 0);
  ASSERT_EQ(DbwFetch(c_), kFetchOk) << error_text(c_);
  DbwFetchedLength(c_, 2, &stamp[0], nullptr);
  EXPECT_GT(stamp[0], 0) << "the time stamp is set";
  DWORD total = 0;
  ASSERT_EQ(DbwLongLength(c_, 1, &total), 0);
  ASSERT_EQ(total, file.size());
  std::string back;
  char piece[0x4000];
  WORD got = 0;
  do {
    ASSERT_EQ(DbwReadLong(c_, 1, piece, sizeof piece, &got), 0);
    back.append(piece, got);
  } while (got && back.size() < total);
  EXPECT_EQ(back, file);
}

}  // namespace
}  // namespace tarn::dbclient
