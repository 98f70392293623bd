// The statement scanner: INTO lists found and blanked, bind variables
// renumbered, literals, casts and position numbers left alone.
#include <gtest/gtest.h>

#include "data/sql_scan.h"

namespace {

// One statement and what the scan must make of it: the rewritten text, then the INTO and bind
// names in the order they occur, without their colons.
struct ScanCase {
  const char* in;
  std::string text;
  std::vector<std::string> into, binds;
};

TEST(StatementScan, IntoListsAndBindsAsTheClientSeesThem) {
  // Blanks stand in for what is taken out, so the text after it keeps its place: " INTO :x, :y "
  // becomes 13 spaces, and ":arr[2]" becomes ":1" and five spaces. A bind already written as a
  // number adds no name, and the CREATE statements come back unchanged, even with :x outside a
  // literal.
  const ScanCase cases[] = {
      {"SELECT a, b FROM t INTO :x, :y WHERE c = :z", "SELECT a, b FROM t" + std::string(13, ' ') + "WHERE c = :1", {"x", "y"}, {"z"}},
      {"select a from t\ninto :x where c = :z", "select a from t" + std::string(9, ' ') + "where c = :1", {"x"}, {"z"}},
      {"SELECT a INTO :frm.df1 FROM t", "SELECT a" + std::string(15, ' ') + "FROM t", {"frm.df1"}, {}},
      {"SELECT 'a:b into :c' FROM t WHERE d = :e", "SELECT 'a:b into :c' FROM t WHERE d = :1", {}, {"e"}},
      {"UPDATE t SET a = :1 WHERE b = 2", "UPDATE t SET a = :1 WHERE b = 2", {}, {}},
      {"CREATE TABLE t (a varchar(9) DEFAULT ':x')", "CREATE TABLE t (a varchar(9) DEFAULT ':x')", {}, {}},
      {"CREATE VIEW v AS SELECT a FROM t WHERE b = :x", "CREATE VIEW v AS SELECT a FROM t WHERE b = :x", {}, {}},
      {"SELECT a::text FROM t WHERE b = :arr[2]", "SELECT a::text FROM t WHERE b = :1     ", {}, {"arr[2]"}},
      {"INSERT INTO t VALUES (:a,:b)", "INSERT INTO t VALUES (:1,:2)", {}, {"a", "b"}},
      {"DELETE FROM t WHERE a = ':' AND b = :b\r", "DELETE FROM t WHERE a = ':' AND b = :1 ", {}, {"b"}},
  };
  for (const ScanCase& c : cases) {
    DbScannedStatement s;
    ASSERT_EQ(DbScanStatement(c.in, &s), kScanOk) << c.in;
    EXPECT_EQ(s.text, c.text) << c.in;
    EXPECT_EQ(s.into, c.into) << c.in;
    EXPECT_EQ(s.binds, c.binds) << c.in;
  }
}

TEST(StatementScan, NumbersPastNineGrowTheText) {
  std::string in = "INSERT INTO t VALUES (";
  // Builds twelve binds, :a to :l. The numbers 1 to 9 take the room of the one-letter names, while
  // 10, 11 and 12 need one character more each, hence the size + 3 below.
  for (char c = 'a'; c <= 'l'; ++c) in += std::string(c == 'a' ? "" : ",") + ":" + c;
  in += ")";
  DbScannedStatement s;
  ASSERT_EQ(DbScanStatement(in.c_str(), &s), kScanOk);
  EXPECT_EQ(s.binds.size(), 12u);
  EXPECT_EQ(s.text.size(), in.size() + 3);
  EXPECT_NE(s.text.find(":9,:10,:11,:12)"), std::string::npos) << s.text;
}

// Names of n variables ":v0x, :v1x, ...".
std::string Names(int n) {
  std::string names;
  for (int i = 0; i < n; ++i) names += (i ? ", :v" : ":v") + std::to_string(i) + "x";
  return names;
}

// Columns and binds are numbered in one byte: 255 of each pass, a 256th is
// refused, in a statement and in a stored command's name lists alike.
TEST(StatementScan, RefusesWhatTheCountsCannotHold) {
  struct Case {
    std::string statement;
    DbScanResult result;
  };
  const Case cases[] = {
      {"SELECT a FROM t WHERE b = :" + std::string(97, 'n'), kScanOk},
      {"SELECT a FROM t WHERE b = :" + std::string(98, 'n'), kScanNameTooLong},
      {"INSERT INTO t VALUES (" + Names(255) + ")", kScanOk},
      {"INSERT INTO t VALUES (" + Names(256) + ")", kScanTooManyNames},
      {"SELECT * FROM t INTO " + Names(255), kScanOk},
      {"SELECT * FROM t INTO " + Names(256), kScanTooManyNames},
  };
  for (const Case& c : cases) {
    DbScannedStatement s;
    EXPECT_EQ(DbScanStatement(c.statement.c_str(), &s), c.result) << c.statement.substr(0, 40);
  }
  std::vector<std::string> names;
  EXPECT_EQ(DbScanBindNames(Names(255), &names), kScanOk);
  EXPECT_EQ(names.size(), 255u);
  EXPECT_EQ(DbScanBindNames(Names(256), &names), kScanTooManyNames);
  EXPECT_EQ(DbScanIntoNames(Names(255), &names), kScanOk);
  EXPECT_EQ(DbScanIntoNames(Names(256), &names), kScanTooManyNames);
  EXPECT_EQ(DbScanBindNames(":" + std::string(98, 'n'), &names), kScanNameTooLong);
}

TEST(StatementScan, WordTests) {
  EXPECT_TRUE(DbIsSelectText("  select * from t"));
  EXPECT_TRUE(DbIsSelectText("SELECTED"));  // the test looks at six characters
  // A catalog statement counts as a select through the word further in, whereas the insert below
  // does not, although it contains a select too.
  EXPECT_TRUE(DbIsSelectText("\tCatalog table select tbname"));
  EXPECT_FALSE(DbIsSelectText("insert into t select * from u"));
  EXPECT_TRUE(DbIsCreateText("\ncreate table t (a int)"));
  EXPECT_FALSE(DbIsCreateText(nullptr));
}

TEST(StatementScan, StoredCommandNames) {
  std::vector<std::string> names;
  EXPECT_EQ(DbScanBindNames(":a, :b :1 :frm.c", &names), kScanOk);
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "frm.c"}));
  EXPECT_EQ(DbScanIntoNames(" :x,:y\n:z", &names), kScanOk);
  EXPECT_EQ(names, (std::vector<std::string>{"x", "y", "z"}));
}

}  // namespace
