// SQL handles on a SQLite file: allocation, invalid values, the connect
// limits, and the error values of failed connects.
#include "data/sql_builtins.h"
#include "data_world.h"
#include "engine/arrays.h"
#include "engine/builtin_table.h"

namespace datatest {
namespace {

// Every test starts with a fresh shop.db holding an empty table t, and with the login set to SHOP.
// The boxes answer No, which lets a test run on past a fatal box and count it.
class HandleTest : public DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    Declare({{kNumberVar, "n"}});
    tarn::dbclient::testing::make_sqlite(dirs_.data() + "/shop.db", "CREATE TABLE t (a INTEGER);");
    UseDatabase("SHOP");
    modeltest::AnswerBoxes(IDNO);
  }
};

TEST_F(HandleTest, InvalidHandlesAreRefusedWithTheFatalBox) {
  // 0 and 100 lie just outside the handles 1 to 99, 998 lies far outside, and 5 is in range but
  // was never connected. The boxes are cleared in each round, so the count of 1 belongs to one
  // handle.
  for (WORD h : {0, 100, 998, 5}) {
    modeltest::Boxes().clear();
    EXPECT_FALSE(DbIsValidHandle(h));
    EXPECT_FALSE(SqlExecute(h)) << h;
    EXPECT_EQ(FatalBoxes("Invalid cursor."), 1) << h;
  }
  EXPECT_EQ(SqlGetCursor(100), -1);
}

TEST_F(HandleTest, NinetyNineHandlesThenNoneRemains) {
  for (WORD expect = 1; expect <= 99; ++expect) {
    WORD h = 0;
    // ASSERT rather than EXPECT, because the refusal below means something only when all 99
    // handles are really taken.
    ASSERT_TRUE(SqlConnect(&h));
    ASSERT_EQ(h, expect);
  }
  WORD h = 7;
  EXPECT_FALSE(SqlConnect(&h));
  EXPECT_EQ(FatalBoxes("No SQL Cursors remaining."), 1);
  // An immediate statement needs a handle from the same 99, so it fails with the same box. The
  // boxes were not cleared, hence a count of 2.
  EXPECT_FALSE(SqlImmediate("SELECT a FROM t"));
  EXPECT_EQ(FatalBoxes("No SQL Cursors remaining."), 2);
}

TEST_F(HandleTest, ConnectPartsAreLimitedAndPassedApart) {
  // 40 characters is one over the limit for a single part. In the last case each part fits by
  // itself, but 25 + 39 + 39 = 103 is over the joint limit of 99.
  struct Case {
    std::string database, user, password;
    const char* box;
  } cases[] = {
      {"SHOP", std::string(40, 'u'), "", "at most 39 characters each"},
      {"SHOP", "u", std::string(40, 'p'), "at most 39 characters each"},
      {std::string(25, 'D'), std::string(39, 'u'), std::string(39, 'p'), "together may have at most 99"},
  };
  for (const Case& c : cases) {
    modeltest::Boxes().clear();
    seen_.clear();
    UseDatabase(c.database, c.user, c.password);
    WORD h = 3;
    answer_ = FALSE;
    EXPECT_FALSE(SqlConnect(&h));
    // A refused connect leaves the caller's handle variable as it was.
    EXPECT_EQ(h, 3);
    EXPECT_EQ(FatalBoxes(c.box), 1) << c.user.size() << " " << c.password.size();
    // The box is the one report: no error path against 999 after it, for
    // SqlConnect and for an immediate statement's connect alike.
    EXPECT_FALSE(SqlImmediate("SELECT a FROM t"));
    EXPECT_EQ(FatalBoxes(c.box), 2);
    EXPECT_TRUE(seen_.empty()) << seen_.size();
    EXPECT_EQ(dialogs_, 0);
    // The password must not show up in a box. Looking for 30 of its characters also finds a copy
    // that was cut short.
    for (const auto& b : modeltest::Boxes()) EXPECT_EQ(b.text.find(std::string(30, 'p')), std::string::npos);
  }
  // A slash inside a name cannot move the parts: the user is "a/b".
  UseDatabase("SHOP", "a/b", "x/y");
  WORD h = 0;
  EXPECT_TRUE(SqlConnect(&h));
}

TEST_F(HandleTest, FailedConnectsReportAgainstNoHandle) {
  // With no failed connect so far, the error value for "no handle" is kDbNoHandle itself.
  EXPECT_EQ(SqlError(kDbNoHandle), kDbNoHandle);
  UseDatabase("NOSUCHDB");
  WORD h = 0;
  // With no answer from the application the error goes on to the dialog, which is counted once.
  answer_ = kDbNoAnswer;
  EXPECT_FALSE(SqlConnect(&h));
  EXPECT_EQ(h, 0);
  EXPECT_EQ(dialogs_, 1);
  EXPECT_EQ(SqlError(kDbNoHandle), 401);
  EXPECT_EQ(SqlError(57), 401);  // a handle that never connected
  EXPECT_EQ(dbState.errorStatement, "NOSUCHDB/");

  WORD from = 0;
  LONG error = 0, position = 0;
  // The low word carries the error and the high word the position. The cast to WORD turns -530
  // into 65006, so its sign bits stay out of the position, and the extraction has to sign-extend
  // it again.
  LPARAM lParam = static_cast<LPARAM>(static_cast<DWORD>(static_cast<WORD>(-530)) | (12u << 16));
  EXPECT_FALSE(SqlExtractArgs(kDbNoHandle, lParam, &from, &error, &position));
  EXPECT_EQ(from, kDbNoHandle);
  EXPECT_EQ(error, -530);
  EXPECT_EQ(position, 12);
}

TEST_F(HandleTest, ImmediateStatementsReconnectWhenTheLoginChanges) {
  EXPECT_TRUE(SqlImmediate("INSERT INTO t VALUES (1)"));
  // The cursor behind handle 99 shows whether a connection was reused: it stays the same for the
  // same login and changes once the user differs.
  WORD cursor = static_cast<WORD>(SqlGetCursor(99));
  EXPECT_TRUE(SqlImmediate("INSERT INTO t VALUES (2)"));
  EXPECT_EQ(SqlGetCursor(99), cursor);
  UseDatabase("SHOP", "someone");
  EXPECT_TRUE(SqlImmediate("INSERT INTO t VALUES (3)"));
  EXPECT_NE(SqlGetCursor(99), cursor);
}

TEST_F(HandleTest, ErrorTexts) {
  HSTRING text = 0;
  EXPECT_TRUE(SqlGetErrorText(601, &text));
  EXPECT_NE(text, 0u);
  // An unknown code answers FALSE but still yields a text, which names the code.
  EXPECT_FALSE(SqlGetErrorText(12345, &text));
  DWORD length = 0;
  LPSTR p = HstrLock(text, &length);
  ASSERT_NE(p, nullptr);
  EXPECT_STREQ(p, "SQL Error 12345, not found in ERROR.SQL file.");
  HstrUnlock(text);
  HstrRelease(text);
  text = 0;
  LONG got = 0;
  EXPECT_TRUE(SqlErrorText(601, 6, &text, 500, &got));
  EXPECT_GT(got, 0);
  HstrRelease(text);
  HSTRING x = SqlGetErrorTextX(601);
  EXPECT_NE(x, 0u);
  HstrRelease(x);
}

TEST_F(HandleTest, DirectoriesFillAStringArray) {
  // Eleven files and shop.db make 12 names, while the array begins with bounds 0 to 3. The fill
  // must therefore grow it to 0 to 11.
  for (int i = 0; i < 11; ++i) tarn::dbclient::testing::make_sqlite(dirs_.data() + "/db" + std::to_string(i) + ".db", "");
  WORD id = ArrCreate(4, 0, 3, ARR_STRING, 0);
  ASSERT_NE(id, 0);
  ASSERT_TRUE(SqlXDirectory(0, id));
  LONG lower = -1, upper = -1;
  EXPECT_EQ(ArrGetInfo(id, nullptr, nullptr, &lower, &upper), 12);
  EXPECT_EQ(lower, 0);
  EXPECT_EQ(upper, 11);
  std::vector<std::string> names;
  for (LONG i = 0; i <= upper; ++i) {
    // A String element is a 4-byte slot holding a string handle, which has to be locked to read
    // its text.
    BYTE slot[4] = {};
    WORD length = 4;
    ASSERT_TRUE(ArrGetElement(&length, slot, i, id));
    DWORD n = 0;
    HSTRING h = tarn::get32(slot);
    LPSTR text = HstrLock(h, &n);
    names.push_back(text ? text : "");
    HstrUnlock(h);
  }
  EXPECT_NE(std::find(names.begin(), names.end(), "shop"), names.end()) << names[0];
  ASSERT_TRUE(SqlXDirectory(0, id));  // again: the old names are released
  EXPECT_EQ(ArrGetInfo(id, nullptr, nullptr, &lower, &upper), 12);
  ArrFree(id);
}

TEST_F(HandleTest, TheBuiltinsAreRegisteredByNumber) {
  LibInstallBuiltins(DbSqlBuiltinTable());
  EXPECT_EQ(LibFindBuiltin(13), reinterpret_cast<LIBPROC>(SqlConnect));
  EXPECT_EQ(LibFindBuiltin(448), reinterpret_cast<LIBPROC>(SqlPrepareAndExecute));
  EXPECT_NE(LibFindBuiltin(291), nullptr);  // the registry's own stay
  LibInstallDispatchTable();
  EXPECT_EQ(RunGetFunctionAddress(0, 13), tarn::AsFarProc(SqlConnect));
  WORD previous = 0;
  // The table ends at an entry numbered 0. Strictly rising numbers also rule out duplicates.
  for (const LibBuiltin* e = DbSqlBuiltinTable(); e->number; ++e) {
    EXPECT_GT(e->number, previous);
    previous = e->number;
  }
}

}  // namespace
}  // namespace datatest
