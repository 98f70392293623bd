/*
 * Drives the life of a statement on a two-row table: compile, set buffers or binds, execute,
 * fetch, and then ask the cursor for lengths, counts, codes or status. The compiled statement, the
 * last return code and the open transaction belong to the cursor, so the order of calls within a
 * test matters. Other tests provoke errors on purpose, or open a second cursor to see which
 * changes are visible outside a transaction.
 */
#include <cstring>
#include <vector>

#include "platform/kernel/bytes.h"
#include "sqlite_fixture.h"

namespace tarn::dbclient {
namespace {

class StatementTest : public testing::ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    // Row 1 has a value in each column but note; row 2 has a note, while its price, weight, date
    // and time columns are NULL. Tests rely on meeting both a value and a NULL in the same column.
    testing::make_sqlite(dirs_.data() + "/shop.db",
                         "CREATE TABLE item (id INTEGER PRIMARY KEY, name VARCHAR(20) NOT NULL, price DECIMAL(8,2),"
                         " qty SMALLINT, note LONG VARCHAR, code CHAR(4), weight FLOAT, added DATE, at TIME,"
                         " stamp TIMESTAMP);"
                         "INSERT INTO item VALUES (1, 'bolt', 0.25, 100, NULL, 'B1', 1.5, '2024-01-02', '10:11:12',"
                         " '2024-01-02 10:11:12');"
                         "INSERT INTO item VALUES (2, 'nut', NULL, 250, 'small', 'N1', NULL, NULL, NULL, NULL);");
    c_ = connect("SHOP/u/p");
  }
  WORD c_ = 0;
};

TEST_F(StatementTest, FetchesIntoTextIntegerAndDoubleBuffers) {
  ASSERT_EQ(DbwCompile(c_, "SELECT id, name, price, weight FROM item ORDER BY id", 0), 0);
  char name[8];
  BYTE id[4], price[8], weight[8];
  ASSERT_EQ(DbwSetSelectBuffer(c_, 1, kKindInt32, id, 4), 0);
  ASSERT_EQ(DbwSetSelectBuffer(c_, 2, kKindString, name, 3), 0);
  ASSERT_EQ(DbwSetSelectBuffer(c_, 3, kKindDouble, price, 8), 0);
  ASSERT_EQ(DbwSetSelectBuffer(c_, 4, kKindDouble, weight, 8), 0);
  // The select list has four columns, so 5 is refused, and 99 is no known kind. The refused call
  // for column 1 leaves its earlier buffer in use, as the fetch below shows.
  EXPECT_EQ(DbwSetSelectBuffer(c_, 5, kKindString, name, 8), kErrBadColumnNumber);
  EXPECT_EQ(DbwSetSelectBuffer(c_, 1, 99, id, 4), kErrBadDataKind);
  ASSERT_EQ(DbwExecute(c_), 0);

  ASSERT_EQ(DbwFetch(c_), kFetchOk);
  BYTE len = 0, st = 0;
  EXPECT_EQ(gets32(id), 1);
  DbwFetchedLength(c_, 2, &len, &st);
  EXPECT_EQ(std::string(name, len), "bol");  // cut to the buffer
  // Status 1 marks a cut value: "bolt" needs 4 bytes and the buffer was given as 3. "nut" fits
  // exactly and gets 0.
  EXPECT_EQ(st, 1);
  double d;
  std::memcpy(&d, price, 8);
  EXPECT_DOUBLE_EQ(d, 0.25);

  ASSERT_EQ(DbwFetch(c_), kFetchOk);
  DbwFetchedLength(c_, 2, &len, &st);
  // Read as a C string, so a zero must follow the three letters; the array is therefore longer
  // than the length passed for it.
  EXPECT_EQ(std::string(name), "nut");
  EXPECT_EQ(len, 3);
  EXPECT_EQ(st, 0);
  DbwFetchedLength(c_, 3, &len, &st);
  EXPECT_EQ(len, 0) << "NULL has length 0";
  // The whole row at once; a column past the select list answers NULL.
  BYTE lengths[5], statuses[5];
  EXPECT_EQ(DbwFetchedLengths(c_, 4, lengths, statuses), 0);
  // 4 bytes for the integer, 3 for "nut", and 0 for the NULL price and weight.
  EXPECT_EQ(std::vector<BYTE>(lengths, lengths + 4), (std::vector<BYTE>{4, 3, 0, 0}));
  EXPECT_EQ(std::vector<BYTE>(statuses, statuses + 4), (std::vector<BYTE>{0, 0, 0, 0}));
  // The call reports the bad fifth column and still fills the array for it. The status array may
  // be left out.
  EXPECT_EQ(DbwFetchedLengths(c_, 5, lengths, nullptr), kErrBadColumnNumber);
  EXPECT_EQ(lengths[4], 0);
  EXPECT_EQ(DbwFetch(c_), kFetchEnd);
  EXPECT_EQ(DbwFetch(c_), kFetchEnd);
  LONG n = 0;
  DbwRowsAffected(c_, &n);
  EXPECT_EQ(n, 2);
}

TEST_F(StatementTest, ConversionThatDoesNotFitIsAnError) {
  // Neither column fits a 32-bit integer: "bolt" is no number, and 5000000000 is above 2147483647.
  // The failure shows at the fetch, since the execute converts nothing into the buffers.
  ASSERT_EQ(DbwCompile(c_, "SELECT name, 5000000000 FROM item WHERE id = 1", 0), 0);
  BYTE v[8];
  DbwSetSelectBuffer(c_, 1, kKindInt32, v, 4);
  ASSERT_EQ(DbwExecute(c_), 0);
  EXPECT_EQ(DbwFetch(c_), kErrConversion);
  // Column 1 now goes to text, where it fits, so only column 2 can cause the second error.
  // Executing again starts the same compiled statement from its first row.
  DbwSetSelectBuffer(c_, 1, kKindString, v, 8);
  DbwSetSelectBuffer(c_, 2, kKindInt32, v, 4);
  ASSERT_EQ(DbwExecute(c_), 0);
  EXPECT_EQ(DbwFetch(c_), kErrConversion);
}

TEST_F(StatementTest, ExecutesAgainWithNewBinds) {
  // Compiled once and executed three times; only the binds change between the rounds.
  ASSERT_EQ(DbwCompile(c_, "INSERT INTO item (id, name, qty) VALUES (:1, :2, :3)", 0), 0);
  BYTE cmd = 0;
  DbwCommandType(c_, &cmd);
  EXPECT_EQ(cmd, kCmdInsert);
  for (int i = 10; i < 13; ++i) {
    BYTE id[4], qty[8];
    put32(id, i);
    double q = i * 2;
    std::memcpy(qty, &q, 8);
    std::string name = "part" + std::to_string(i);
    ASSERT_EQ(DbwBind(c_, 1, id, 4, 0, kKindInt32), 0);
    // The length of a string bind includes the closing zero, so "part10" is passed as 7.
    ASSERT_EQ(DbwBind(c_, 2, name.c_str(), static_cast<BYTE>(name.size() + 1), 0, kKindString), 0);
    // A double bound to a SMALLINT column: 20.0 is stored as a whole number and reads back as
    // "20".
    ASSERT_EQ(DbwBind(c_, 3, qty, 8, 0, kKindDouble), 0);
    ASSERT_EQ(DbwExecute(c_), 0) << error_text(c_);
    LONG n = 0;
    DbwRowsAffected(c_, &n);
    EXPECT_EQ(n, 1);
  }
  // Bind numbers run from 1 to the highest in the statement, here 3, so both 4 and 0 are refused.
  EXPECT_EQ(DbwBind(c_, 4, "x", 2, 0, kKindString), kErrBadBindNumber);
  EXPECT_EQ(DbwBind(c_, 0, "x", 2, 0, kKindString), kErrBadBindNumber);
  EXPECT_EQ(rows(c_, "SELECT id, name, qty FROM item WHERE id >= 10 ORDER BY id"),
            "10|part10|20;11|part11|22;12|part12|24");
  // An empty String binds NULL.
  run(c_, "UPDATE item SET note = 'x' WHERE id = 1");
  // The note was just set to 'x', so the NULL found below can only come from this bind. Length 1
  // is the closing zero alone.
  ASSERT_EQ(DbwCompile(c_, "UPDATE item SET note = :1 WHERE id = 1", 0), 0);
  ASSERT_EQ(DbwBind(c_, 1, "", 1, 0, kKindString), 0);
  ASSERT_EQ(DbwExecute(c_), 0);
  EXPECT_EQ(rows(c_, "SELECT note IS NULL FROM item WHERE id = 1"), "1");
}

TEST_F(StatementTest, DescribeGivesTypeCodesBeforeExecute) {
  ASSERT_EQ(DbwCompile(c_, "SELECT id, name, price, qty, note, code, weight, added, at, stamp, id + 1 FROM item", 0),
            0);
  BYTE count = 0;
  ASSERT_EQ(DbwSelectCount(c_, &count), 0);
  ASSERT_EQ(count, 11);
  struct Want {
    BYTE type, length, precision, client;
    const char* name;
  };
  // The order is type, length, precision, client type and name. The expression id + 1 has no
  // declared type and is described as a VARCHAR of 254.
  const Want want[] = {{kTypeInteger, 4, 0, kClientNumber, "id"},    {kTypeVarchar, 20, 0, kClientChar, "name"},
                       {kTypeDecimal, 5, 8, kClientNumber, "price"}, {kTypeSmallint, 2, 0, kClientNumber, "qty"},
                       {kTypeLong, 0, 0, kClientLong, "note"},       {kTypeChar, 4, 0, kClientChar, "code"},
                       {kTypeFloat, 8, 0, kClientNumber, "weight"},  {kTypeDate, 10, 0, kClientDateTime, "added"},
                       {kTypeTime, 15, 0, kClientDateTime, "at"},    {kTypeTimestamp, 26, 0, kClientDateTime, "stamp"},
                       {kTypeVarchar, 254, 0, kClientChar, "id + 1"}};
  for (BYTE i = 0; i < count; ++i) {
    // nlen starts as the size of name and comes back as the length of the column's name, so it is
    // set anew for each column.
    BYTE type = 0, length = 0, nlen = 32, prec = 0, scale = 0;
    char name[32];
    ASSERT_EQ(DbwDescribeColumn(c_, i + 1, &type, &length, name, &nlen, &prec, &scale), 0);
    EXPECT_EQ(type, want[i].type) << want[i].name;
    EXPECT_EQ(length, want[i].length) << want[i].name;
    EXPECT_EQ(prec, want[i].precision) << want[i].name;
    EXPECT_STREQ(name, want[i].name);
    EXPECT_EQ(nlen, std::strlen(want[i].name));
    BYTE client = 0;
    ASSERT_EQ(DbwDescribe(c_, i + 1, &client, &length, name, &nlen, &prec, &scale), 0);
    EXPECT_EQ(client, want[i].client) << want[i].name;
  }
  BYTE type;
  EXPECT_EQ(DbwDescribeColumn(c_, 12, &type, nullptr, nullptr, nullptr, nullptr, nullptr), kErrBadColumnNumber);
  BYTE cmd = 0;
  DbwCommandType(c_, &cmd);
  EXPECT_EQ(cmd, kCmdSelect);
}

TEST_F(StatementTest, ErrorsCarryCodePositionAndTexts) {
  struct Case {
    const char* sql;
    WORD code;
    const char* at;  // the text at the reported position
  };
  // Positions count in the application's text: "nosuch" is at 52 although SYSDATETIME before it is
  // replaced for the engine. A second statement is a syntax error at its own start, offset 10 in
  // the last case.
  const Case cases[] = {
      {"SELECT name FROM item WHERE stamp < SYSDATETIME AND nosuch = 1", kErrNoSuchColumn, "nosuch"},
      {"SELECT name FROM nowhere", kErrNoSuchTable, "nowhere"},
      {"SELECT name FROM item WHERE", kErrSyntax, nullptr},
      {"SELECT 1; SELECT 2", kErrSyntax, "SELECT 2"},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(DbwCompile(c_, k.sql, 0), k.code) << k.sql;
    WORD code = 0, pos = 0;
    DbwReturnCode(c_, &code);
    EXPECT_EQ(code, k.code);
    DbwErrorPosition(c_, &pos);
    if (k.at) {
      EXPECT_EQ(std::string(k.sql).substr(pos, std::strlen(k.at)), k.at) << k.sql;
    }
    char text[512];
    EXPECT_EQ(DbwErrorText(k.code, text), 0);
    char rr[256];
    WORD len = 0;
    // Texts are looked up by code, without a cursor. The returned length leaves out the closing
    // zero.
    EXPECT_EQ(DbwErrorReasonRemedy(k.code, kPartReason | kPartRemedy, rr, sizeof rr, &len), 0);
    EXPECT_EQ(len, std::strlen(rr));
    EXPECT_NE(std::string(rr).find("Remedy: "), std::string::npos);
  }
  run(c_, "CREATE UNIQUE INDEX item_name ON item(name)");
  // The name repeats the one in row 1. Compiling can't notice that, so the violation appears at
  // the execute.
  ASSERT_EQ(DbwCompile(c_, "INSERT INTO item (id, name) VALUES (3, 'bolt')", 0), 0);
  EXPECT_EQ(DbwExecute(c_), kErrUniqueViolation);
  // Starts at 9 so that the 0 must come from the call.
  BYTE rolled = 9;
  DbwRollbackFlag(c_, &rolled);
  EXPECT_EQ(rolled, 0);
  ASSERT_EQ(DbwCompile(c_, "SELECT 1", 0), 0);
  WORD code = 1;
  DbwReturnCode(c_, &code);
  EXPECT_EQ(code, 0) << "a success clears the code";

  char text[512];
  EXPECT_EQ(DbwErrorText(9999, text), kErrTextNotFound);
  WORD len = 5;
  EXPECT_EQ(DbwErrorReasonRemedy(9999, 6, text, sizeof text, &len), kErrTextNotFound);
  EXPECT_EQ(len, 0);
  // "SELECT 1" was compiled above but not executed, so there is nothing to fetch.
  EXPECT_EQ(DbwFetch(c_), kErrNotExecuted);
  EXPECT_EQ(DbwCompile(999, "SELECT 1", 0), kErrInvalidCursor);
}

// The quantity of row 1 goes 100, 1 (rolled back), 2, 4 and 3. Both cursors use the same file but
// have transactions of their own, so what one sees depends on the commits of both.
TEST_F(StatementTest, CommitMakesChangesVisibleAndRollbackUndoes) {
  WORD other = connect("SHOP");
  run(c_, "UPDATE item SET qty = 1 WHERE id = 1");
  // The uncommitted 1 stays hidden. This read also opens a transaction on the other cursor, which
  // has to end before it can see later commits.
  EXPECT_EQ(rows(other, "SELECT qty FROM item WHERE id = 1"), "100");
  ASSERT_EQ(DbwRollback(c_), 0);
  EXPECT_EQ(rows(c_, "SELECT qty FROM item WHERE id = 1"), "100");
  run(c_, "UPDATE item SET qty = 2 WHERE id = 1");
  ASSERT_EQ(DbwCommit(c_), 0);
  // Repeatable read: the other cursor's transaction keeps what it read.
  EXPECT_EQ(rows(other, "SELECT qty FROM item WHERE id = 1"), "100");
  ASSERT_EQ(DbwCommit(other), 0);
  EXPECT_EQ(rows(other, "SELECT qty FROM item WHERE id = 1"), "2");
  // Cursor stability: every read sees the latest committed rows.
  ASSERT_EQ(DbwSetIsolation(other, "cs"), 0);
  run(c_, "UPDATE item SET qty = 4 WHERE id = 1");
  DbwCommit(c_);
  // The other cursor has not committed since its isolation changed, and still sees the new value.
  EXPECT_EQ(rows(other, "SELECT qty FROM item WHERE id = 1"), "4");
  EXPECT_EQ(DbwSetIsolation(other, "XX"), kErrBadIsolation);
  // A disconnect keeps what the cursor changed.
  run(c_, "UPDATE item SET qty = 3 WHERE id = 1");
  // No commit comes before this call, so the 3 read below shows that disconnecting commits.
  ASSERT_EQ(DbwDisconnect(c_), 0);
  ASSERT_EQ(DbwCommit(other), 0);
  EXPECT_EQ(rows(other, "SELECT qty FROM item WHERE id = 1"), "3");
}

TEST_F(StatementTest, CursorTableAndStatusRecord) {
  run(c_, "UPDATE item SET qty = qty + 1");
  BYTE rec[24];
  // The fields checked are the return code in bytes 0 and 1, the row count in the four bytes from
  // 2, the command type in byte 6 and the transaction state in byte 22.
  ASSERT_EQ(DbwGetStatus(c_, rec), 0);
  EXPECT_EQ(get16(rec), 0);
  EXPECT_EQ(get32(rec + 2), 2u);
  EXPECT_EQ(rec[6], kCmdUpdate);
  EXPECT_EQ(rec[22], 2) << "a writing transaction is open";
  DbwCommit(c_);
  DbwGetStatus(c_, rec);
  EXPECT_EQ(rec[22], 0);
  // Releasing drops the compiled statement but keeps the cursor: the execute answers "not
  // compiled", not "invalid cursor".
  ASSERT_EQ(DbwRelease(c_), 0);
  EXPECT_EQ(DbwExecute(c_), kErrNotCompiled);
}

}  // namespace
}  // namespace tarn::dbclient
