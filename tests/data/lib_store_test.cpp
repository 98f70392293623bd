// Applications kept in a SQLite table: stored from a file, loaded back
// byte for byte in pieces of the sizes the client expects, their time
// stamps read, and the table name refused unless it is an identifier.
#include "data/lib_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "data/client_api.h"
#include "data_world.h"
#include "pg_server.h"

namespace datatest {
// Stores application files in a database table, loads them back and compares the bytes, the time
// stamps, the number of client calls and the text of the message boxes. The first fixture runs on
// SQLite with a client table whose long reads and writes are counted; the second repeats the core
// cases on SQLite and PostgreSQL. Saving fills an existing row and does not add one, so each
// fixture inserts the names it needs beforehand. A replaced client table belongs to a fixture or a
// test and has to be taken out again before its owner goes away.
const tarn::dbclient::testing::PgServerInfo& PgServer();
}

namespace {

using datatest::DataTest;

// Counts the long-value pieces that pass through the client.
struct PieceCounter {
  // The client table holds plain function pointers, so the counts have to be static. They carry
  // over from one call to the next and are set to 0 before each measured save.
  static inline int reads = 0, writes = 0;
  static WORD ReadLong(WORD c, BYTE col, void* buf, WORD asked, WORD* got) {
    ++reads;
    // The call goes to the client's own table, not the installed one, which would lead straight
    // back into this function.
    return DbClientOwnApi().ReadLong(c, col, buf, asked, got);
  }
  static WORD WriteLong(WORD c, const void* data, WORD length) {
    ++writes;
    return DbClientOwnApi().WriteLong(c, data, length);
  }
};

class LibStoreTest : public DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    // The rows of tqlib start with a name only; the application and its time stamp are NULL until
    // a save. In badlib both columns are integers, which provokes the errors about column types.
    tarn::dbclient::testing::make_sqlite(dirs_.data() + "/libs.db",
                                         "CREATE TABLE tqlib (TQNAME VARCHAR(100) PRIMARY KEY, TQAPP BLOB,"
                                         " TQLASTMOD TIMESTAMP);"
                                         "INSERT INTO tqlib (TQNAME) VALUES ('util'), ('o''brien'), ('hdr');"
                                         "CREATE TABLE badlib (TQNAME VARCHAR(100), TQAPP INTEGER, TQLASTMOD INTEGER);"
                                         "INSERT INTO badlib VALUES ('util', 1, 2);");
    // A full copy is taken and two entries are replaced, so the other calls still reach the client
    // unchanged.
    api_ = DbClientOwnApi();
    api_.ReadLong = PieceCounter::ReadLong;
    api_.WriteLong = PieceCounter::WriteLong;
    DbSetClientApi(&api_);
    // Message boxes are answered with OK and recorded, so a failing call does not wait for a user
    // and its text can be checked.
    modeltest::AnswerBoxes(IDOK);
  }
  void TearDown() override {
    // The installed table is a member of this fixture, so the client must stop using it before the
    // fixture is destroyed.
    DbSetClientApi(nullptr);
    DataTest::TearDown();
  }
  std::string File(const std::string& name) const { return dirs_.root() + "/" + name; }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(File(name), std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(File(name), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static std::string Bytes(size_t n) {
    std::string s(n, 0);
    // The second term shifts the pattern by one in each block of 256 bytes. Byte 0 is 0, byte 256
    // is 1 and byte 32768 is 128, so a piece that is lost, repeated or out of place changes the
    // comparison.
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
    return s;
  }
  BOOL Save(const char* name, const std::string& file) {
    return DbSaveAppToDb("tqlib", name, "libs", "", "", File(file).c_str());
  }
  BOOL Load(const char* name, const std::string& file) {
    return DbLoadAppFromDb("tqlib", name, "libs", "", "", File(file).c_str());
  }

  DbClientApi api_{};
};

TEST_F(LibStoreTest, StoredApplicationsComeBackByteForByteInPieces) {
  // Up to 32767 bytes the value goes in one call each way. From 32768 on the write counts fit
  // pieces of 1024 bytes (32768 gives 32, 32769 gives 33, 70000 gives 69) and the read counts fit
  // pieces of 16384 (2, 3 and 5).
  struct Case {
    size_t size;
    int writes, reads;
  } cases[] = {{100, 1, 1}, {32767, 1, 1}, {32768, 32, 2}, {32769, 33, 3}, {70000, 69, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    std::string bytes = Bytes(c.size);
    Write("in.app", bytes);
    PieceCounter::writes = PieceCounter::reads = 0;
    ASSERT_TRUE(Save("util", "in.app"));
    EXPECT_EQ(c.writes, PieceCounter::writes);
    ASSERT_TRUE(Load("util", "out.app"));
    EXPECT_EQ(c.reads, PieceCounter::reads);
    // Comparing inside EXPECT_TRUE keeps a failure from printing up to 70000 bytes of binary data.
    EXPECT_TRUE(bytes == Read("out.app"));
  }
  EXPECT_EQ(0, modeltest::BoxCount());
}

TEST_F(LibStoreTest, ANameIsBoundSoThatQuotesFindTheirRow) {
  Write("in.app", "quoted");
  // The row was inserted as o''brien in SQL text, so its stored name has one quote. The plain name
  // finds it because it is bound as a value and not pasted into the statement.
  ASSERT_TRUE(Save("o'brien", "in.app"));
  ASSERT_TRUE(Load("o'brien", "out.app"));
  EXPECT_EQ("quoted", Read("out.app"));
  // A name with no row stores nothing and says so on the save and the load.
  EXPECT_FALSE(Save("nobody", "in.app"));
  EXPECT_EQ("Named include app does not exist: nobody", modeltest::LastBox().text);
  // The save has just left the same text, so the boxes are cleared to make sure the next one comes
  // from the load.
  modeltest::Boxes().clear();
  EXPECT_FALSE(Load("nobody", "out2.app"));
  EXPECT_EQ("Named include app does not exist: nobody", modeltest::LastBox().text);
  // A refused load must not leave an empty output file behind.
  EXPECT_FALSE(std::filesystem::exists(File("out2.app")));
}

TEST_F(LibStoreTest, HeaderOnlyReadsNeedAValueLongerThanTheHeader) {
  // Sizes just below, at and above the 16 bytes asked for. Only 17 succeeds: a value of exactly 16
  // bytes is refused as well, since it would hold a header and no application.
  for (size_t size : {15, 16, 17}) {
    SCOPED_TRACE(size);
    std::string bytes = Bytes(size);
    Write("in.app", bytes);
    ASSERT_TRUE(Save("hdr", "in.app"));
    BYTE header[16] = {};
    BOOL ok = DbLoadAppFromDb("tqlib", "hdr", "libs", "", "", File("none.app").c_str(), TRUE, 16, header);
    EXPECT_EQ(size > 16, ok);
    if (ok) {
      EXPECT_EQ(0, std::memcmp(header, bytes.data(), 16));
    }
    // A header read takes a file name too, but hands the bytes back in the buffer and creates no
    // file, whether it succeeds or not.
    EXPECT_FALSE(std::filesystem::exists(File("none.app")));
  }
}

TEST_F(LibStoreTest, TimeStampsAreReadAsDateTimeValues) {
  Write("in.app", "x");
  ASSERT_TRUE(Save("util", "in.app"));
  BYTE value[kLibTimestampBytes] = {};
  BYTE length = 0;
  ASSERT_TRUE(DbGetAppTimestamp("tqlib", "util", "libs", "", "", value, &length, 0));
  EXPECT_GT(length, 0);
  // Never written: no time stamp.
  EXPECT_TRUE(DbGetAppTimestamp("tqlib", "hdr", "libs", "", "", value, &length, 0));
  EXPECT_EQ(0, length);
  // Reported as an error at the include item.
  EXPECT_FALSE(DbGetAppTimestamp("tqlib", "nobody", "libs", "", "", value, &length, 0));
  EXPECT_EQ("Error...\r\nNamed include app does not exist: nobody", modeltest::LastBox().text);
}

TEST_F(LibStoreTest, FailuresSayWhatWentWrongWithoutThePassword) {
  Write("in.app", "x");
  // The user is part of the connect message, as nosuch/alice, while the password must not show up
  // in a text. A failing query is quoted with its :1 placeholder, so the bound name is not shown
  // either.
  struct Case {
    const char* table;
    const char* database;
    bool timestamp;
    const char* text;
  } cases[] = {
      {"tqlib", "nosuch", false, "Cannot connect to include database: nosuch/alice"},
      {"tqlib", "nosuch", true, "Cannot connect to include database: nosuch/alice"},
      {"badlib", "libs", false, "TQAPP column must be a long"},
      {"badlib", "libs", true, "TQLASTMOD column must be a datetime"},
      {"nolib", "libs", false, "Cannot query include database: SELECT TQAPP FROM nolib WHERE TQNAME = :1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    modeltest::AnswerBoxes(IDOK);
    // Both calls go through the same checks, but the time stamp call puts an Error... line in
    // front of its text.
    BYTE value[kLibTimestampBytes];
    BYTE length = 0;
    BOOL ok = c.timestamp ? DbGetAppTimestamp(c.table, "util", c.database, "alice", "pw!", value, &length, 0)
                          : DbLoadAppFromDb(c.table, "util", c.database, "alice", "pw!", File("o.app").c_str());
    EXPECT_FALSE(ok);
    ASSERT_GE(modeltest::BoxCount(), 1);
    EXPECT_EQ(c.timestamp ? "Error...\r\n" + std::string(c.text) : c.text, modeltest::LastBox().text);
    EXPECT_EQ(std::string::npos, modeltest::LastBox().text.find("pw!"));
  }
  // The table, row and database are good here, so the missing input file is the one cause left for
  // the failure.
  EXPECT_FALSE(DbSaveAppToDb("tqlib", "util", "libs", "", "", File("missing.app").c_str()));
  EXPECT_EQ("Cannot open include temporary file: " + File("missing.app"), modeltest::LastBox().text);
  EXPECT_TRUE(DbTestConnect("libs", "", ""));
  EXPECT_FALSE(DbTestConnect("nosuch", "", ""));
}

TEST_F(LibStoreTest, OnlyIdentifiersStandAsTheTableName) {
  // A table name cannot be bound as a parameter and becomes part of the statement text, so its
  // form is checked. One dot may separate two names and neither side may be empty; a digit cannot
  // come first, while $, # and digits may follow.
  struct Case {
    const char* table;
    BOOL ok;
  } cases[] = {{"tqlib", TRUE},           {"sysadm.tqlib", TRUE}, {"_t$1#", TRUE},          {"", FALSE},
               {"1lib", FALSE},           {"a.b.c", FALSE},       {"tqlib; DROP TABLE tqlib", FALSE},
               {"tqlib--", FALSE},        {"t\"q", FALSE},        {"a.", FALSE},            {".a", FALSE}};
  for (const Case& c : cases) EXPECT_EQ(c.ok, DbLibTableNameValid(c.table)) << c.table;
  // Length is checked as well: 101 letters are refused although each of them is allowed.
  std::string longName(101, 'a');
  EXPECT_FALSE(DbLibTableNameValid(longName.c_str()));
  modeltest::AnswerBoxes(IDOK);
  Write("in.app", "x");
  EXPECT_FALSE(DbSaveAppToDb("tqlib WHERE 1=0; --", "util", "libs", "", "", File("in.app").c_str()));
  // The message quotes the table name and not an SQL statement, unlike the one for nolib, where a
  // query had been formed.
  EXPECT_EQ("Cannot query include database: tqlib WHERE 1=0; --", modeltest::LastBox().text);
}

// The same store on each engine the client runs over.
enum Backend { kSqlite, kPostgres };

class LibStoreBackendTest : public DataTest, public ::testing::WithParamInterface<Backend> {
 protected:
  // The table is built through the client, since one piece of setup has to serve both engines.
  // Only the type of the long column differs: BLOB on SQLite, BYTEA on PostgreSQL.
  void SetUp() override {
    DataTest::SetUp();
    modeltest::AnswerBoxes(IDOK);
    const char* blob = "BLOB";
    if (GetParam() == kPostgres) {
      const auto& s = datatest::PgServer();
      if (!s.available) GTEST_SKIP() << "PostgreSQL tests skipped: " << s.reason;
      dirs_.write_settings("[Databases]\nPGTEST=postgres:host=127.0.0.1 port=" + std::to_string(s.port) +
                           " dbname=" + s.database + "\n");
      database_ = "PGTEST", user_ = s.user, password_ = s.password;
      blob = "BYTEA";
    } else {
      tarn::dbclient::testing::make_sqlite(dirs_.data() + "/libs.db", "");
      database_ = "libs";
    }
    WORD c = 0;
    ASSERT_EQ(0, DbApi().ConnectParts(&c, database_.c_str(), user_.c_str(), password_.c_str(), FALSE));
    // The list needs elements of one type to be deduced, so the plain literals are wrapped in
    // std::string. The drop comes first because the PostgreSQL database keeps its tables from one
    // test to the next.
    for (std::string sql : {std::string("DROP TABLE IF EXISTS tqlib"),
                            "CREATE TABLE tqlib (TQNAME VARCHAR(100), TQAPP " + std::string(blob) +
                                ", TQLASTMOD TIMESTAMP)",
                            std::string("INSERT INTO tqlib (TQNAME) VALUES ('util')")}) {
      ASSERT_EQ(0, DbApi().Compile(c, sql.c_str(), 0)) << sql;
      ASSERT_EQ(0, DbApi().Execute(c)) << sql;
    }
    // Without the commit the new table and its row could be lost at the disconnect, and the save
    // under test would find nothing.
    DbApi().Commit(c);
    DbApi().Disconnect(c);
  }
  std::string database_, user_, password_;
};

TEST_P(LibStoreBackendTest, ALibraryGoesInAndComesBackWithItsTimeStamp) {
  std::string bytes(32769, 0);
  // A period of 251 does not line up with pieces of 1024 bytes: byte 1024 is 20, not 0, so swapped
  // pieces show. The data also holds zero bytes and values above 127, which a text column would
  // not carry unchanged.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i % 251);
  std::string in = dirs_.root() + "/in.app", out = dirs_.root() + "/out.app";
  std::ofstream(in, std::ios::binary) << bytes;
  ASSERT_TRUE(DbSaveAppToDb("tqlib", "util", database_.c_str(), user_.c_str(), password_.c_str(), in.c_str()));
  ASSERT_TRUE(DbLoadAppFromDb("tqlib", "util", database_.c_str(), user_.c_str(), password_.c_str(), out.c_str()));
  std::ifstream back(out, std::ios::binary);
  std::stringstream read;
  read << back.rdbuf();
  EXPECT_TRUE(bytes == read.str());
  BYTE value[kLibTimestampBytes] = {};
  BYTE length = 0;
  ASSERT_TRUE(DbGetAppTimestamp("tqlib", "util", database_.c_str(), user_.c_str(), password_.c_str(), value, &length,
                                0));
  EXPECT_GT(length, 0);
  EXPECT_EQ(0, modeltest::BoxCount());
}

// The server ends the save's connection between its connect and its
// UPDATE: the save says it could not store the library.
WORD lostCursor = 0;
WORD CompileAfterTheLoss(WORD cursor, LPCSTR text, WORD length) {
  // The first UPDATE alone triggers the loss. The cursor is noted before the work starts, so later
  // statements pass straight through, and the test can see afterwards that the loss took place.
  if (!lostCursor && std::strncmp(text, "UPDATE", 6) == 0) {
    lostCursor = cursor;
    const DbClientApi& own = DbClientOwnApi();
    DWORD pid = 0;
    // A result other than 0 is an error, and the chain stops at the first one. The process number
    // must be asked on the save's own cursor, as it names the server process behind that
    // connection.
    if (own.Compile(cursor, "SELECT pg_backend_pid()", 0) || own.Execute(cursor) ||
        own.SetSelectBuffer(cursor, 1, tarn::dbclient::kKindInt32, &pid, 4, 0, 0, 0, 0, 0) || own.Fetch(cursor))
      ADD_FAILURE() << "no backend pid";
    const auto& s = datatest::PgServer();
    // A second connection ends the process, so the save's cursor learns nothing of it until it is
    // used again.
    WORD killer = 0;
    EXPECT_EQ(0, own.ConnectParts(&killer, "PGTEST", s.user.c_str(), s.password.c_str(), FALSE));
    std::string kill = "SELECT pg_terminate_backend(" + std::to_string(pid) + ")";
    EXPECT_EQ(0, own.Compile(killer, kill.c_str(), 0));
    EXPECT_EQ(0, own.Execute(killer));
    own.Disconnect(killer);
  }
  // The UPDATE is now compiled on a connection whose server process has been told to end, and the
  // error goes back to the save like any other.
  return DbClientOwnApi().Compile(cursor, text, length);
}

TEST_P(LibStoreBackendTest, ASaveThatStoresNothingSaysSo) {
  std::string in = dirs_.root() + "/in.app";
  std::ofstream(in, std::ios::binary) << "library";
  // Returns stored or the text of the last box. Boxes are cleared first, so an earlier refusal
  // cannot pass for this one.
  auto save = [&](const char* name) {
    modeltest::Boxes().clear();
    BOOL ok = DbSaveAppToDb("tqlib", name, database_.c_str(), user_.c_str(), password_.c_str(), in.c_str());
    return ok ? std::string("stored") : modeltest::LastBox().text;
  };
  EXPECT_EQ(save("nobody"), "Named include app does not exist: nobody");
  EXPECT_EQ(save("util"), "stored");
  // SQLite runs inside the program and has no server process to end, so the rest applies to
  // PostgreSQL alone.
  if (GetParam() != kPostgres) return;
  DbClientApi losing = DbClientOwnApi();
  losing.Compile = CompileAfterTheLoss;
  lostCursor = 0;
  DbSetClientApi(&losing);
  std::string lost = save("util");
  // The replaced table is a local of this test and the fixture does not reset it, so the client's
  // own table is put back before the checks.
  DbSetClientApi(nullptr);
  EXPECT_NE(lostCursor, 0);
  // Searching backwards from position 0 is a test for a prefix: the text must begin with the
  // failed UPDATE, and what follows is left open.
  EXPECT_EQ(lost.rfind("Cannot query include database: UPDATE tqlib", 0), 0u) << lost;
}

INSTANTIATE_TEST_SUITE_P(Backends, LibStoreBackendTest, ::testing::Values(kSqlite, kPostgres),
                         [](const auto& info) { return info.param == kSqlite ? "Sqlite" : "Postgres"; });

}  // namespace
