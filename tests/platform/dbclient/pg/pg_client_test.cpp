/*
 * Runs the Dbw calls against a real PostgreSQL server and checks results, error codes and the
 * state that a call leaves behind. The usual path is compile, bind values and set select buffers,
 * execute, then fetch, all on the cursor c_. Tests about locks, visibility and conflicts open a
 * second connection, where the order of commits decides what each side sees. The tests share one
 * server and commit their work, so the fixture builds the item table anew before each of them.
 */
#include <cstring>

#include "cli_tool.h"
#include "pg_fixture.h"
#include "platform/dbclient/yield.h"
#include "platform/kernel/bytes.h"
#include "platform/numlib/number.h"

namespace tarn::dbclient {
namespace {

class PgClientTest : public testing::PgTest {
 protected:
  void SetUp() override {
    PgTest::SetUp();
    // A skip in the base SetUp only returns from that function, so it has to be asked for here
    // before login_ is used.
    if (IsSkipped()) return;
    c_ = connect(login_);
    // Tables of an earlier test are still there, since the tests commit and share the database.
    run(c_, "DROP TABLE IF EXISTS item");
    run(c_, "DROP TABLE IF EXISTS tarn_stored_commands");
    run(c_,
        "CREATE TABLE item (id INTEGER PRIMARY KEY, name VARCHAR(20) NOT NULL, price NUMERIC(8,2), qty SMALLINT,"
        " note TEXT, code CHAR(4), weight DOUBLE PRECISION, added DATE, at TIME, stamp TIMESTAMP, data BYTEA,"
        " big BIGINT, flag BOOLEAN)");
    // Row 1 fills nearly all columns and row 2 leaves most of them NULL, so both cases can be
    // fetched. The value 5000000000 needs more than 32 bits.
    run(c_,
        "INSERT INTO item VALUES (1, 'bolt', 0.25, 100, NULL, 'B1', 1.5, '2024-01-02', '10:11:12',"
        " '2024-01-02 10:11:12', NULL, 5000000000, true), (2, 'nut', NULL, 250, 'small', 'N1', NULL, NULL, NULL,"
        " NULL, NULL, NULL, false)");
    // Without this commit a second connection would not see the table at all.
    ASSERT_EQ(DbwCommit(c_), 0);
  }
  WORD c_ = 0;
};

TEST_F(PgClientTest, ConnectRefusalsAndInjectionThroughTheConnectText) {
  const testing::PgServerInfo& s = testing::pg_server();
  struct Case {
    std::string text;
    WORD code;
  };
  // Text added to one part of database/user/password must stay in that part. With "
  // dbname=postgres" behind the user it is an odd user name, so the login fails; behind the
  // database it is a name the settings do not have.
  const Case cases[] = {
      {"PGTEST/" + s.user + "/wrong-password", kErrInvalidPassword},
      {"PGTEST/" + s.user + "/", kErrInvalidPassword},
      // The server does not tell an unknown user from a wrong password.
      {"PGTEST/nobody_here/" + s.password, kErrInvalidPassword},
      {"PGTEST/" + s.user + " dbname=postgres/" + s.password, kErrInvalidPassword},
      {"PGTEST/" + s.user + "/" + s.password + "' host=10.1.1.1 user='" + s.admin_user, kErrInvalidPassword},
      {"PGTEST dbname=postgres/" + s.user + "/" + s.password, kErrDbNotFound},
      {"NOSUCHDB/" + s.user + "/" + s.password, kErrDbNotFound},
  };
  for (const Case& k : cases) {
    WORD cur = 5;
    EXPECT_EQ(DbwConnect(&cur, k.text.c_str(), 0), k.code) << k.text;
    char buf[512];
    // The message may be shown or logged, so neither the right password nor the one tried may
    // appear in it.
    DbwErrorText(k.code, buf);
    EXPECT_EQ(std::string(buf).find(s.password), std::string::npos) << buf;
    EXPECT_EQ(std::string(buf).find("wrong-password"), std::string::npos) << buf;
  }
  // A password after the second slash keeps its slashes.
  dirs_.write_settings("[Databases]\nPGTEST=postgres:host=127.0.0.1 port=" + std::to_string(s.port) +
                       " dbname=" + s.database + " password=" + s.password + "\n");
  WORD cur = 0;
  // The login itself is right, so the refusal comes from the password in the settings entry.
  EXPECT_EQ(DbwConnect(&cur, login_.c_str(), 0), kErrBadSettingsEntry) << "no passwords in the settings file";
  dirs_.write_settings("[Databases]\nPGTEST=postgres:host=127.0.0.1 port=" + std::to_string(s.port) +
                       " dbname=no_such_database\n");
  // Here the settings know PGTEST and the server lacks the database; the code is the same as for a
  // name missing from the settings.
  EXPECT_EQ(DbwConnect(&cur, login_.c_str(), 0), kErrDbNotFound);
}

TEST_F(PgClientTest, FetchesBindsAndDescribes) {
  ASSERT_EQ(DbwCompile(c_, "SELECT id, name, price, weight, big, flag FROM item WHERE id >= :1 ORDER BY id", 0), 0);
  BYTE id[4], price[8], weight[8], big[8], flag[4];
  char name[8];
  DbwSetSelectBuffer(c_, 1, kKindInt32, id, 4);
  DbwSetSelectBuffer(c_, 2, kKindString, name, 7);
  DbwSetSelectBuffer(c_, 3, kKindDouble, price, 8);
  DbwSetSelectBuffer(c_, 4, kKindDouble, weight, 8);
  DbwSetSelectBuffer(c_, 5, kKindInt64, big, 8);
  DbwSetSelectBuffer(c_, 6, kKindInt32, flag, 4);
  BYTE one[4];
  put32(one, 1);
  ASSERT_EQ(DbwBind(c_, 1, one, 4, 0, kKindInt32), 0);
  ASSERT_EQ(DbwExecute(c_), 0) << error_text(c_);
  ASSERT_EQ(DbwFetch(c_), kFetchOk);
  double d;
  std::memcpy(&d, price, 8);
  EXPECT_DOUBLE_EQ(d, 0.25);
  // The 64-bit value is put together from two halves, the low one first: 705032704 + 1 * 2^32 =
  // 5000000000.
  EXPECT_EQ(get32(big) | (uint64_t{get32(big + 4)} << 32), 5000000000u);
  EXPECT_EQ(gets32(flag), 1);
  EXPECT_STREQ(name, "bolt");
  ASSERT_EQ(DbwFetch(c_), kFetchOk);
  // Starting at 9 shows that the 0 below was written by the call.
  BYTE len = 9, st = 9;
  // Column 3 is the price, which is NULL in row 2 and so has the length 0.
  DbwFetchedLength(c_, 3, &len, &st);
  EXPECT_EQ(len, 0);
  EXPECT_EQ(gets32(flag), 0);
  EXPECT_EQ(DbwFetch(c_), kFetchEnd);
  // Again with another bind.
  BYTE two[4];
  put32(two, 2);
  // A new bind needs no new compile: the next execute runs the same statement from its start, and
  // id >= 2 leaves one row.
  ASSERT_EQ(DbwBind(c_, 1, two, 4, 0, kKindInt32), 0);
  ASSERT_EQ(DbwExecute(c_), 0);
  ASSERT_EQ(DbwFetch(c_), kFetchOk);
  EXPECT_EQ(gets32(id), 2);
  EXPECT_EQ(DbwFetch(c_), kFetchEnd);

  ASSERT_EQ(DbwCompile(c_, "SELECT id, name, price, qty, note, code, weight, added, at, stamp, data, big FROM item", 0),
            0);
  // The expected types stand in the order of the select list. TEXT and BYTEA are both described as
  // long, and BIGINT as decimal like NUMERIC.
  const BYTE want[] = {kTypeInteger, kTypeVarchar, kTypeDecimal, kTypeSmallint, kTypeLong, kTypeChar,
                       kTypeFloat,   kTypeDate,    kTypeTime,    kTypeTimestamp, kTypeLong, kTypeDecimal};
  BYTE count = 0;
  DbwSelectCount(c_, &count);
  // A BYTE has the size 1, so sizeof gives the number of entries, 12. Stopping on a mismatch keeps
  // the loop inside want.
  ASSERT_EQ(count, sizeof want);
  for (BYTE i = 0; i < count; ++i) {
    BYTE type = 0, length = 0, prec = 0, scale = 0;
    // Columns are numbered from 1 and want from 0.
    ASSERT_EQ(DbwDescribeColumn(c_, i + 1, &type, &length, nullptr, nullptr, &prec, &scale), 0);
    EXPECT_EQ(type, want[i]) << int(i);
    if (i == 1) {
      EXPECT_EQ(length, 20);
    }
    if (i == 2) {
      EXPECT_EQ(prec, 8);
      EXPECT_EQ(scale, 2);
    }
  }
  EXPECT_EQ(rows(c_, "SELECT added, at, stamp FROM item WHERE id = 1"), "2024-01-02|10:11:12|2024-01-02 10:11:12");
}

// PostgreSQL by itself refuses all further commands in a transaction after an error, until a
// rollback. The test asks that a failed statement costs only its own work, both when it fails at
// execute and when it fails at compile.
TEST_F(PgClientTest, FailedStatementLeavesTheTransactionUsable) {
  run(c_, "INSERT INTO item (id, name) VALUES (3, 'washer')");
  // The duplicate key is found only when the row is inserted, so the compile succeeds.
  ASSERT_EQ(DbwCompile(c_, "INSERT INTO item (id, name) VALUES (1, 'again')", 0), 0);
  EXPECT_EQ(DbwExecute(c_), kErrUniqueViolation);
  BYTE rolled = 9;
  DbwRollbackFlag(c_, &rolled);
  EXPECT_EQ(rolled, 0);
  EXPECT_EQ(DbwCompile(c_, "SELEC name FROM item", 0), kErrSyntax);
  WORD pos = 99;
  DbwErrorPosition(c_, &pos);
  // Positions count from 0, and the unknown word is the first one of the text.
  EXPECT_EQ(pos, 0);
  // SYSDATETIME is not PostgreSQL's own word, so the server gets a different text. The reported
  // position must still be 42, where nosuch stands in the text written here.
  std::string bad = "UPDATE item SET stamp = SYSDATETIME WHERE nosuch = 1";
  EXPECT_EQ(DbwCompile(c_, bad.c_str(), 0), kErrNoSuchColumn);
  DbwErrorPosition(c_, &pos);
  EXPECT_EQ(pos, bad.find("nosuch")) << "the position is the application's, not the engine's";
  // The first insert is still part of the transaction.
  run(c_, "INSERT INTO item (id, name) VALUES (4, 'pin')");
  ASSERT_EQ(DbwCommit(c_), 0);
  WORD other = connect(login_);
  // The second connection sees committed rows only, so 3 and 4 prove that both inserts outlived
  // the errors between them.
  EXPECT_EQ(rows(other, "SELECT id FROM item ORDER BY id"), "1;2;3;4");
  LONG n = 0;
  run(c_, "UPDATE item SET qty = 1 WHERE id > 1");
  DbwRowsAffected(c_, &n);
  // Rows 2, 3 and 4 match id > 1.
  EXPECT_EQ(n, 3);
  ASSERT_EQ(DbwRollback(c_), 0);
  EXPECT_EQ(rows(other, "SELECT count(*) FROM item WHERE qty = 1"), "0");
}

TEST_F(PgClientTest, ResultSetLongValuesAndStoredCommands) {
  std::string blob;
  // The bytes run through all 256 values, zero included, so a cut at a zero byte or a character
  // conversion would show.
  for (int i = 0; i < 40000; ++i) blob.push_back(static_cast<char>(i % 256));
  ASSERT_EQ(DbwCompile(c_, "UPDATE item SET data = :1, note = :2 WHERE id = 2", 0), 0);
  ASSERT_EQ(DbwBindLong(c_, 1), 0);
  // 40000 bytes make 39 pieces of 1024 and a last one of 64.
  for (size_t at = 0; at < blob.size(); at += 1024)
    ASSERT_EQ(DbwWriteLong(c_, blob.data() + at, static_cast<WORD>(std::min<size_t>(1024, blob.size() - at))), 0);
  // The long value for bind 1 is ended before the one for bind 2 begins, as DbwWriteLong takes no
  // bind number.
  ASSERT_EQ(DbwEndLong(c_), 0);
  ASSERT_EQ(DbwBindLong(c_, 2), 0);
  // 33000 fits an unsigned 16-bit length but not a signed one, and goes over in a single write.
  std::string note(33000, 'n');
  ASSERT_EQ(DbwWriteLong(c_, note.data(), static_cast<WORD>(note.size())), 0);
  ASSERT_EQ(DbwEndLong(c_), 0);
  ASSERT_EQ(DbwExecute(c_), 0) << error_text(c_);

  ASSERT_EQ(DbwCompile(c_, "SELECT id, data, note FROM item ORDER BY id", 0), 0);
  // Result set mode is switched on before the execute; the count and the positioning below rely on
  // it.
  ASSERT_EQ(DbwStartResultSet(c_), 0);
  ASSERT_EQ(DbwExecute(c_), 0);
  LONG count = 0;
  ASSERT_EQ(DbwResultSetCount(c_, &count), 0);
  EXPECT_EQ(count, 2);
  // Rows are positioned from 0, so 1 is the second row, the one with id 2 that was just filled.
  ASSERT_EQ(DbwPosition(c_, 1), 0);
  ASSERT_EQ(DbwFetch(c_), kFetchOk);
  for (BYTE col : {2, 3}) {
    DWORD total = 0;
    ASSERT_EQ(DbwLongLength(c_, col, &total), 0);
    std::string got;
    char piece[0x4000];
    WORD n = 0;
    // A read of 0 bytes marks the end. With full pieces of 16384 the blob comes as 16384, 16384
    // and 7232 bytes, then 0.
    do {
      ASSERT_EQ(DbwReadLong(c_, col, piece, sizeof piece, &n), 0);
      got.append(piece, n);
    } while (n);
    // Ends the reading of this column before the loop goes on to the next.
    DbwEndLong(c_);
    EXPECT_EQ(got, col == 2 ? blob : note);
    EXPECT_EQ(total, got.size());
  }
  // Two rows have the positions 0 and 1, so 2 is past the end.
  EXPECT_EQ(DbwPosition(c_, 2), kPositionEnd);

  ASSERT_EQ(DbwStore(c_, "by_id", 0, "SELECT name FROM item WHERE id = :1", 0), 0);
  // Retrieving the command over a new connection shows that it is kept in the database and not in
  // the session.
  ASSERT_EQ(DbwDisconnect(c_), 0);
  c_ = connect(login_);
  ASSERT_EQ(DbwRetrieve(c_, "by_id", 0), 0);
  char name[20];
  DbwSetSelectBuffer(c_, 1, kKindString, name, 19);
  // The length 2 counts the digit and its closing zero. A string bind is compared with an INTEGER
  // column here.
  ASSERT_EQ(DbwBind(c_, 1, "2", 2, 0, kKindString), 0);
  ASSERT_EQ(DbwExecute(c_), 0) << error_text(c_);
  ASSERT_EQ(DbwFetch(c_), kFetchOk);
  EXPECT_STREQ(name, "nut");
  EXPECT_EQ(DbwDropStored(c_, "by_id", 0), 0);
  EXPECT_EQ(DbwRetrieve(c_, "by_id", 0), kErrStoredNotFound);
}

TEST_F(PgClientTest, CatalogPlanAndParameters) {
  std::string tables = rows(c_, "CATALOG TABLE SELECT TBNAME, CREATOR");
  EXPECT_NE(tables.find("item|public"), std::string::npos) << tables;
  EXPECT_EQ(tables.find("tarn_"), std::string::npos) << tables;
  // The first 46 characters cover two whole columns and the type of the third.
  EXPECT_EQ(rows(c_, "CATALOG COLUMN SELECT NAME, COLTYPE, LENGTH, NULLS FROM \"public\".\"item\"").substr(0, 46),
            "id|INTEGER|4|N;name|VARCHAR|20|N;price|DECIMAL");
  // The quotes and SQL words are part of one quoted name, in the next line by way of the doubled
  // quote. No table has such a name, so the answer is empty.
  EXPECT_EQ(rows(c_, "CATALOG COLUMN SELECT NAME FROM \"public\".\"item'; DROP TABLE item; --\""), "");
  EXPECT_EQ(rows(c_, "CATALOG COLUMN SELECT NAME FROM \"public\".\"item\"\" OR 1=1 --\""), "");
  // Shows that the DROP TABLE inside the name above was not run.
  EXPECT_EQ(rows(c_, "SELECT count(*) FROM item"), "2");

  ASSERT_EQ(DbwCompile(c_, "SELECT name FROM item WHERE id = :1", 0), 0);
  char plan[2000];
  // The plan is asked for while :1 has no value.
  ASSERT_EQ(DbwPlan(c_, plan, sizeof plan), 0) << error_text(c_);
  EXPECT_NE(std::string(plan).find("item"), std::string::npos) << plan;

  BYTE v[40];
  WORD len = 0;
  ASSERT_EQ(DbwGetParameter(c_, kParamBrand, v, &len), 0);
  EXPECT_EQ(get32(v), kBrandServer);
  ASSERT_EQ(DbwGetParameter(c_, kParamVersion, v, &len), 0);
  // rfind with position 0 tests for a prefix.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(v)).rfind("PostgreSQL 1", 0), 0u);

  ASSERT_EQ(DbwSetIsolation(c_, "RO"), 0);
  ASSERT_EQ(DbwCompile(c_, "UPDATE item SET qty = 0", 0), 0);
  // The compile passes in read-only mode; the refusal comes when the update runs.
  EXPECT_EQ(DbwExecute(c_), kErrReadOnly);
  ASSERT_EQ(DbwSetIsolation(c_, "CS"), 0);
  // The statement compiled under RO runs after the change of isolation without another compile.
  EXPECT_EQ(DbwExecute(c_), 0);
}

TEST_F(PgClientTest, LockTimeoutWithAndWithoutRollback) {
  WORD other = connect(login_);
  run(c_, "UPDATE item SET qty = 7 WHERE id = 1");  // holds the row lock
  // The test must not wait for the lock, because the same thread has to commit c_ to free it.
  ASSERT_EQ(DbwSetLockTimeout(other, 0), 0);
  // This row marks the transaction: it is there as long as the transaction has not been rolled
  // back.
  run(other, "INSERT INTO item (id, name) VALUES (9, 'mine')");
  ASSERT_EQ(DbwCompile(other, "UPDATE item SET qty = 8 WHERE id = 1", 0), 0);
  EXPECT_EQ(DbwExecute(other), kErrLockTimeout);
  BYTE rolled = 9;
  DbwRollbackFlag(other, &rolled);
  EXPECT_EQ(rolled, 0);
  BYTE on[4];
  put32(on, 1);
  ASSERT_EQ(DbwSetParameter(other, kParamRollbackOnTimeout, on, 4), 0);
  // The same statement fails on the same lock, but with the parameter set the whole transaction is
  // undone.
  EXPECT_EQ(DbwExecute(other), kErrLockTimeout);
  DbwRollbackFlag(other, &rolled);
  EXPECT_EQ(rolled, 1);
  ASSERT_EQ(DbwCommit(c_), 0);
  // A connection sees its own uncommitted rows, so a count of 0 means that the insert is gone.
  EXPECT_EQ(rows(other, "SELECT count(*) FROM item WHERE id = 9"), "0") << "the insert went with the rollback";
}

TEST_F(PgClientTest, NumbersAndDatesTravelExactly) {
  NUMBER price, when, big;
  // These eight digits fill NUMERIC(8,2) completely: six before the point and two after it.
  NumFromText(&price, "123456.78");
  NumFromText(&big, "12345678901234567890.5");
  // The order is month, day, year, then the time; 250000 microseconds come back as .25.
  DATEREC r{12, 31, 1999, 23, 59, 58, 250000};
  DateBuild(&when, &r);
  ASSERT_EQ(DbwCompile(c_, "UPDATE item SET price = :1, stamp = :2, added = :3, note = :4 WHERE id = 2", 0), 0);
  // Byte 0 of a NUMBER holds its length and the value starts at byte 1, so the two are passed
  // apart.
  ASSERT_EQ(DbwBind(c_, 1, price.b + 1, price.b[0], 0, kKindNumber), 0);
  ASSERT_EQ(DbwBind(c_, 2, when.b + 1, when.b[0], 0, kKindDateTime), 0);
  // The same value bound as a date loses its time of day.
  ASSERT_EQ(DbwBind(c_, 3, when.b + 1, when.b[0], 0, kKindDate), 0);
  // The number goes into the TEXT column, since price has no room for so many digits.
  ASSERT_EQ(DbwBind(c_, 4, big.b + 1, big.b[0], 0, kKindNumber), 0);
  ASSERT_EQ(DbwExecute(c_), 0) << error_text(c_);
  EXPECT_EQ(rows(c_, "SELECT price, stamp, added, note FROM item WHERE id = 2"),
            "123456.78|1999-12-31 23:59:58.25|1999-12-31|12345678901234567890.5");

  ASSERT_EQ(DbwCompile(c_, "SELECT price, stamp, note FROM item WHERE id = 2", 0), 0);
  NUMBER got[3] = {};
  for (BYTE i = 0; i < 3; ++i)
    ASSERT_EQ(DbwSetSelectBuffer(c_, i + 1, i == 1 ? kKindDateTime : kKindNumber, got[i].b + 1, 13), 0);
  ASSERT_EQ(DbwExecute(c_), 0);
  ASSERT_EQ(DbwFetch(c_), kFetchOk) << error_text(c_);
  // The fetch filled only the bytes from 1 on; writing the length into byte 0 completes each
  // NUMBER for NumCompare.
  for (BYTE i = 0; i < 3; ++i) DbwFetchedLength(c_, i + 1, &got[i].b[0], nullptr);
  EXPECT_EQ(NumCompare(&got[0], &price), 0);
  EXPECT_EQ(NumCompare(&got[1], &when), 0);
  EXPECT_EQ(NumCompare(&got[2], &big), 0) << "22 digits survive the server";
}

TEST_F(PgClientTest, ConflictUnderRepeatableReadRollsTheTransactionBack) {
  WORD other = connect(login_);
  // This read fixes the snapshot, so it has to come before the update on c_ is committed.
  EXPECT_EQ(rows(other, "SELECT qty FROM item WHERE id = 1"), "100");  // its snapshot
  run(c_, "UPDATE item SET qty = 1 WHERE id = 1");
  ASSERT_EQ(DbwCommit(c_), 0);
  ASSERT_EQ(DbwCompile(other, "UPDATE item SET qty = 2 WHERE id = 1", 0), 0);
  // The row has changed since the snapshot, and PostgreSQL refuses to update it under repeatable
  // read.
  EXPECT_EQ(DbwExecute(other), kErrConflict);
  BYTE rolled = 0;
  DbwRollbackFlag(other, &rolled);
  EXPECT_EQ(rolled, 1);
  // The new transaction takes a new snapshot that includes the other side's commit, so the same
  // compiled update now succeeds.
  EXPECT_EQ(DbwExecute(other), 0) << "the next statement starts a new transaction";
  ASSERT_EQ(DbwCommit(other), 0);
  EXPECT_EQ(rows(c_, "SELECT qty FROM item WHERE id = 1"), "2");
}

// COPY puts a connection into a transfer mode in which ordinary commands fail until it is ended.
// The count after each refusal shows that the connection has left that mode.
TEST_F(PgClientTest, CopyIsRefusedAndTheConnectionGoesOn) {
  for (const char* copy : {"COPY item TO STDOUT", "COPY item FROM STDIN"}) {
    ASSERT_EQ(DbwCompile(c_, copy, 0), 0) << copy;
    EXPECT_NE(DbwExecute(c_), 0) << copy;
    EXPECT_EQ(rows(c_, "SELECT count(*) FROM item"), "2") << copy;
  }
}

struct Stop {};
int g_calls = 0;
bool g_stop = false;
// Passed as a bare function pointer, so it is steered through the globals. It throws while g_stop
// is set and otherwise lets the work go on.
int stop_yield() {
  ++g_calls;
  if (g_stop) throw Stop{};
  return 1;
}

TEST_F(PgClientTest, StopInsideTheYieldCancelsTheServersWork) {
  set_yield_interval(0);
  ASSERT_EQ(DbwStartup(reinterpret_cast<FARPROC>(&stop_yield)), 0);
  // Runs while g_stop is still false, so a yield here does no harm.
  run(c_, "INSERT INTO item (id, name) VALUES (5, 'kept')");
  // The sleep keeps the server busy long enough for the yield function to be called during the
  // execute.
  ASSERT_EQ(DbwCompile(c_, "SELECT pg_sleep(30)", 0), 0);
  g_stop = true;
  EXPECT_THROW(DbwExecute(c_), Stop);
  // stop_yield stays registered, so the flag is cleared before any later call can yield.
  g_stop = false;
  set_yield_interval(25);
  WORD code = 0;
  // The execute ended by an exception and returned nothing, so its code is read from the cursor.
  DbwReturnCode(c_, &code);
  EXPECT_EQ(code, kErrCancelled);
  EXPECT_GE(g_calls, 1);
  // The transaction goes on: the insert before the stop is still there.
  ASSERT_EQ(DbwCommit(c_), 0);
  EXPECT_EQ(rows(c_, "SELECT name FROM item WHERE id = 5"), "kept");
}

}  // namespace
}  // namespace tarn::dbclient

namespace tarn::dbclient {
namespace {

// The server sees the application's literals as they were written, and a
// double as the shortest text that reads back as it.
TEST_F(PgClientTest, LiteralsSlicesAndDoublesReachTheServerUnchanged) {
  // Only the :1 inside the CAST is a bind. The colons in the E string, the dollar quotes, the
  // array slice and the nested comment must be left alone, or the text or the bind numbers would
  // change.
  ASSERT_EQ(DbwCompile(c_,
                       "SELECT E'it\\'s :1 here', $$ :2 $$, $q$a'b$q$, (ARRAY[1,2,3,4])[2:3]::text,"
                       " /* :3 /* :4 */ */ CAST(:1 AS numeric)::text",
                       0),
            0)
      << error_text(c_);
  double tenth = 0.1;
  ASSERT_EQ(DbwBind(c_, 1, &tenth, 8, 0, kKindDouble), 0);
  char got[5][64] = {};
  for (BYTE i = 0; i < 5; ++i) ASSERT_EQ(DbwSetSelectBuffer(c_, i + 1, kKindString, got[i], 63), 0);
  ASSERT_EQ(DbwExecute(c_), 0) << error_text(c_);
  ASSERT_EQ(DbwFetch(c_), kFetchOk) << error_text(c_);
  EXPECT_STREQ(got[0], "it's :1 here");
  EXPECT_STREQ(got[1], " :2 ");
  EXPECT_STREQ(got[2], "a'b");
  EXPECT_STREQ(got[3], "{2,3}");
  // The numeric cast keeps the digits it is sent, so 0.1 shows that no longer expansion of the
  // double was sent.
  EXPECT_STREQ(got[4], "0.1");
}

// The server's own client sees the characters that the application sees.
TEST_F(PgClientTest, TheServerHoldsTheApplicationsCharacters) {
  if (!testing::tool_installed("psql")) GTEST_SKIP() << "the psql tool is not installed";
  const testing::PgServerInfo& srv = testing::pg_server();
  // Runs one statement through psql with UTF-8 output, bare rows and | between columns, and
  // returns what it printed.
  auto psql = [&](const std::string& sql) {
    std::string out;
    EXPECT_TRUE(testing::run_tool("PGPASSWORD=" + testing::shell_word(srv.password) +
                                      " PGCLIENTENCODING=UTF8 psql -X -q -A -t -h 127.0.0.1 -p " +
                                      std::to_string(srv.port) + " -U " + testing::shell_word(srv.user) + " -d " +
                                      testing::shell_word(srv.database) + " -c " + testing::shell_word(sql),
                                  out))
        << sql;
    return out;
  };
  ASSERT_EQ(DbwCompile(c_, "UPDATE item SET note = :1, name = 'na\xEFve \x81' WHERE id = 1", 0), 0);
  // Six single-byte characters and the closing zero make 7.
  ASSERT_EQ(DbwBind(c_, 1, "caf\xE9 \x80", 7, 0, kKindString), 0);
  ASSERT_EQ(DbwExecute(c_), 0) << error_text(c_);
  // psql is a separate connection and sees only committed data; an open update would also block
  // its own update of the same row.
  ASSERT_EQ(DbwCommit(c_), 0);
  // Byte 80 becomes the euro sign, and byte 81 the control character of the same number. The name
  // has 7 characters although it takes 9 bytes in UTF-8.
  EXPECT_EQ(psql("SELECT note, name, length(name) FROM item WHERE id = 1"),
            "caf\xC3\xA9 \xE2\x82\xAC|na\xC3\xAFve \xC2\x81|7\n");

  // Now the other way round. The literal is split before the d because a hex escape would take
  // that letter as another digit.
  psql("UPDATE item SET note = 'caf\xC3\xA9 \xE2\x82\xAC', name = '\xC5\x81\xC3\xB3" "d\xC5\xBA' WHERE id = 2");
  EXPECT_EQ(rows(c_, "SELECT id FROM item WHERE note = 'caf\xE9 \x80' ORDER BY id"), "1;2");
  // The first and last letters have no single-byte form for the application and arrive as question
  // marks.
  EXPECT_EQ(rows(c_, "SELECT name FROM item WHERE id = 2"), "?\xF3" "d?");

  const char* bad = "SELECT '\xE9\xE9\xE9', nosuch FROM item";
  EXPECT_EQ(DbwCompile(c_, bad, 0), kErrNoSuchColumn);
  WORD pos = 0;
  DbwErrorPosition(c_, &pos);
  // The position is 14, counted in the application's bytes; in UTF-8 bytes it would be 17, since
  // each accented letter takes two.
  EXPECT_EQ(pos, std::string(bad).find("nosuch"));
}

}  // namespace
}  // namespace tarn::dbclient
