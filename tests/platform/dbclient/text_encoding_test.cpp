// The application's Windows-1252 text against the engines' UTF-8: every byte
// goes there and back unchanged, and a database's own tool sees the
// characters that the application sees.
#include "platform/dbclient/text_encoding.h"

#include <string>

#include "cli_tool.h"
#include "sqlite_fixture.h"

namespace tarn::dbclient {
namespace {

TEST(TextEncoding, EveryByteGoesToUtf8AndBack) {
  std::string all;
  for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
  std::string utf8 = to_engine_text(all);
  EXPECT_EQ(from_engine_text(utf8), all);
  EXPECT_EQ(application_offset(utf8, utf8.size()), all.size());

  struct Case {
    const char* cp1252;
    const char* utf8;
  } cases[] = {
      {"caf\xE9", "caf\xC3\xA9"},
      {"\x80 \x9F \xFF", "\xE2\x82\xAC \xC5\xB8 \xC3\xBF"},
      {"\x81\x8D", "\xC2\x81\xC2\x8D"},  // the open bytes are the C1 controls
  };
  for (const Case& c : cases) {
    EXPECT_EQ(to_engine_text(c.cp1252), c.utf8);
    EXPECT_EQ(from_engine_text(c.utf8), c.cp1252);
  }
  // Characters without a byte become '?'; bytes that begin no UTF-8
  // sequence are taken as the Windows-1252 bytes they are.
  EXPECT_EQ(from_engine_text("\xC5\x81\xC3\xB3" "d\xC5\xBA \xF0\x9F\x98\x80"), "?\xF3" "d? ?");
  EXPECT_EQ(from_engine_text("caf\xE9 \xC3"), "caf\xE9 \xC3");
  EXPECT_EQ(application_offset("\xC3\xA9\xC3\xA9x", 4), 2u);
}

class SqliteTextTest : public testing::ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    if (!testing::tool_installed("sqlite3")) GTEST_SKIP() << "the sqlite3 tool is not installed";
    file_ = dirs_.data() + "/text.db";
    testing::make_sqlite(file_, "CREATE TABLE t (id INTEGER, a TEXT);");
    c_ = connect("TEXT");
  }
  std::string tool(const std::string& sql) {
    std::string out;
    EXPECT_TRUE(testing::run_tool("sqlite3 " + testing::shell_word(file_) + " " + testing::shell_word(sql), out))
        << sql;
    return out;
  }
  std::string file_;
  WORD c_ = 0;
};

TEST_F(SqliteTextTest, TheDatabaseHoldsTheApplicationsCharacters) {
  // From the application: a bound text and a literal of the statement.
  ASSERT_EQ(DbwCompile(c_, "INSERT INTO t VALUES (:1, :2), (2, 'na\xEFve \x93quoted\x94')", 0), 0);
  ASSERT_EQ(DbwBind(c_, 1, "\x01\0\0\0", 4, 0, kKindInt32), 0);
  ASSERT_EQ(DbwBind(c_, 2, "caf\xE9 \x80", 7, 0, kKindString), 0);
  ASSERT_EQ(DbwExecute(c_), 0) << error_text(c_);
  ASSERT_EQ(DbwCommit(c_), 0);
  EXPECT_EQ(tool("SELECT id, a, length(a) FROM t ORDER BY id"),
            "1|caf\xC3\xA9 \xE2\x82\xAC|6\n2|na\xC3\xAFve \xE2\x80\x9Cquoted\xE2\x80\x9D|14\n");

  // From the tool: the same text compares equal; a character without a byte
  // comes back as '?'.
  tool("INSERT INTO t VALUES (3, 'caf\xC3\xA9 \xE2\x82\xAC'), (4, '\xC5\x81\xC3\xB3" "d\xC5\xBA')");
  EXPECT_EQ(rows(c_, "SELECT id FROM t WHERE a = 'caf\xE9 \x80' ORDER BY id"), "1;3");
  EXPECT_EQ(rows(c_, "SELECT a FROM t WHERE id = 4"), "?\xF3" "d?");
  EXPECT_EQ(rows(c_, "SELECT upper(a) FROM t WHERE id = 2"), "NA\xEFVE \x93QUOTED\x94");

  // Error positions count the application's bytes.
  const char* bad = "SELECT '\xE9\xE9\xE9', nosuch FROM t";
  EXPECT_EQ(DbwCompile(c_, bad, 0), kErrNoSuchColumn);
  WORD pos = 0;
  DbwErrorPosition(c_, &pos);
  EXPECT_EQ(pos, std::string(bad).find("nosuch"));
}

TEST_F(SqliteTextTest, EveryByteOfALongTextComesBackAsItWas) {
  std::string all;
  for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
  ASSERT_EQ(DbwCompile(c_, "INSERT INTO t VALUES (9, :1)", 0), 0);
  ASSERT_EQ(DbwBindLong(c_, 1), 0);
  ASSERT_EQ(DbwWriteLong(c_, all.data(), static_cast<WORD>(all.size())), 0);
  ASSERT_EQ(DbwEndLong(c_), 0);
  ASSERT_EQ(DbwExecute(c_), 0) << error_text(c_);
  ASSERT_EQ(DbwCompile(c_, "SELECT a, typeof(a), length(a) FROM t WHERE id = 9", 0), 0);
  ASSERT_EQ(DbwExecute(c_), 0);
  ASSERT_EQ(DbwFetch(c_), kFetchOk);
  std::string back(300, '\0');
  WORD got = 0;
  ASSERT_EQ(DbwReadLong(c_, 1, back.data(), 300, &got), 0);
  back.resize(got);
  EXPECT_EQ(back, all);
  EXPECT_EQ(rows(c_, "SELECT typeof(a), length(a) FROM t WHERE id = 9"), "text|255");
}

}  // namespace
}  // namespace tarn::dbclient
