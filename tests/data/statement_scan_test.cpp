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

TEST(StatementScan, RefusesWhatTheCountsCannotHold) {
  DbScannedStatement s;
  std::string longName = "SELECT a FROM t WHERE b = :" + std::string(98, 'n');
  EXPECT_EQ(DbScanStatement(longName.c_str(), &s), kScanNameTooLong);
  std::string many = "INSERT INTO t VALUES (";
  // Makes 256 different names, v0x to v255x, one more than a single byte can count.
  for (int i = 0; i < 256; ++i) many += (i ? ",:v" : ":v") + std::to_string(i) + "x";
  EXPECT_EQ(DbScanStatement((many + ")").c_str(), &s), kScanTooManyNames);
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
  // Names may be parted by commas or blanks. The numbered :1 is passed over, and a qualified name
  // such as frm.c stays whole.
  EXPECT_EQ(DbScanBindNames(":a, :b :1 :frm.c"), (std::vector<std::string>{"a", "b", "frm.c"}));
  EXPECT_EQ(DbScanIntoNames(" :x,:y\n:z"), (std::vector<std::string>{"x", "y", "z"}));
}

}  // namespace
