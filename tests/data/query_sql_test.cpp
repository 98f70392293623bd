// The statements of query table windows made from their records: every
// value a bind variable, names checked, the conditions joined in order.
#include <gtest/gtest.h>

#include "data/query_sql.h"
#include "query_records.h"
#include "platform/kernel/bytes.h"

namespace {

using namespace querytest;

QryTableDesc ParseDesc(const Bytes& b) {
  QryTableDesc d;
  EXPECT_TRUE(QryParseTableDesc(b.data(), b.size(), &d));
  return d;
}
QryColumnList ParseColumns(const Bytes& b) {
  QryColumnList l;
  EXPECT_TRUE(QryParseColumnList(b.data(), b.size(), &l));
  return l;
}

const QryColumnList kTwo = ParseColumns(Columns({{"Name", "NAME", ""}, {"City", "T.CITY", "Aa"}}));

TEST(QuerySql, RecordsReadWhatTheyHoldAndNothingPastTheirEnd) {
  // Only the fixed part and one zero: five empty texts.
  QryTableDesc d = ParseDesc(Desc(kQryQueryBased, {2, 1}, {}));
  for (const std::string& t : d.text) EXPECT_EQ("", t);
  EXPECT_EQ((std::vector<int>{2, 1}), d.keyColumns);
  EXPECT_EQ(kQryQueryBased, d.flags);
  // A text that runs to the end without its zero is not read.
  Bytes cut = Desc(0, {}, {"SELECT A"});
  cut.resize(cut.size() - 2);
  d = ParseDesc(cut);
  EXPECT_EQ("", d.select());
  Bytes shortDesc(100, 0);
  EXPECT_FALSE(QryParseTableDesc(shortDesc.data(), shortDesc.size(), &d));
  ASSERT_EQ(2u, kTwo.columns.size());
  EXPECT_EQ("T.CITY", kTwo.columns[1].sqlName);
  EXPECT_EQ("Aa", kTwo.columns[1].format);
  EXPECT_EQ(-1, kTwo.columns[0].x);
  // A column list whose last record is cut short is refused.
  Bytes list = Columns({{"A", "A", ""}});
  list.resize(list.size() - 3);
  QryColumnList l;
  EXPECT_FALSE(QryParseColumnList(list.data(), list.size(), &l));
}

TEST(QuerySql, TheSelectBindsItsIntoListAndJoinsTheConditionsInOrder) {
  struct Case {
    BYTE flags;
    int brand;
    std::vector<QryCondition> conditions;
    std::string where;
    std::string expected;
  } cases[] = {
      // No conditions and no own WHERE: no WHERE at all; a ROWID brand
      // fetches the ROWID into the hidden column.
      {0, kBrandOracle, {}, "", "SELECT NAME, T.CITY , ROWID  INTO :tblT#1, :tblT#2, :tblT#3  FROM T  "},
      // A query-based definition fetches no ROWID.
      {kQryQueryBased, kBrandOracle, {}, "", "SELECT NAME, T.CITY   INTO :tblT#1, :tblT#2  FROM T  "},
      // Conditions on columns 2, 2 and 1, joined in outline order.
      {kQryQueryBased,
       0,
       {{2, "= :sCity"}, {2, "NOT = :sOther"}, {1, "LIKE :frmA.sName"}},
       "",
       "SELECT NAME, T.CITY   INTO :tblT#1, :tblT#2  FROM T  WHERE     T.CITY = :sCity  AND T.CITY NOT = :sOther  "
       "AND NAME LIKE :frmA.sName  "},
      // The developer's own WHERE takes the conditions with AND.
      {kQryQueryBased | kQryOwnWhere,
       0,
       {{1, "=:tblOrders#3"}},
       "WHERE ID > 0",
       "SELECT NAME, T.CITY   INTO :tblT#1, :tblT#2  FROM T  WHERE ID > 0 AND  NAME =:tblOrders#3    "},
      {kQryQueryBased | kQryOwnWhere, 0, {}, "WHERE ID > 0", "SELECT NAME, T.CITY   INTO :tblT#1, :tblT#2  FROM T WHERE ID > 0 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    QryTableDesc d = ParseDesc(Desc(c.flags, {}, {"SELECT NAME, T.CITY", " FROM T", c.where, ""}));
    std::string sql;
    QryError e;
    ASSERT_TRUE(QryBuildSelect(d, kTwo, "tblT", c.brand, c.conditions, &sql, &e)) << e.what;
    EXPECT_EQ(c.expected, sql);
  }
}

TEST(QuerySql, NothingFromOutsideTheDesignIsSplicedIn) {
  QryTableDesc d = ParseDesc(Desc(kQryQueryBased, {1}, {"SELECT NAME", " FROM T", "", "NAME = :%s"}));
  std::string sql;
  QryError e;
  // A column number outside 1..W is 2758.
  EXPECT_FALSE(QryBuildSelect(d, kTwo, "tblT", 0, {{3, "= :n"}}, &sql, &e));
  EXPECT_EQ(2758u, e.id);
  // Conditions are an operator and a bind variable, nothing more.
  for (const char* text : {"= 1 OR 1=1", "= :n; DROP TABLE T", "= :n OR NAME = NAME", "BETWEEN :a AND :b", "= :", "=:w#x"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(QryBuildSelect(d, kTwo, "tblT", 0, {{1, text}}, &sql, &e));
  }
  // Names must be names.
  QryColumnList bad = ParseColumns(Columns({{"A", "A; DELETE FROM T", ""}}));
  EXPECT_FALSE(QryBuildSelect(d, bad, "tblT", 0, {}, &sql, &e));
  EXPECT_FALSE(QryBuildInsert(d, bad, "tblT", &sql, &e));
  EXPECT_FALSE(QryBuildSelect(d, kTwo, "tbl T", 0, {}, &sql, &e));
  for (const char* name : {"A", "_x1", "SYSADM.T.COL", "A$B#"}) EXPECT_TRUE(QryIsSqlName(name)) << name;
  for (const char* name : {"", "1A", "A..B", "A.", "A B", "A'"}) EXPECT_FALSE(QryIsSqlName(name)) << name;
}

TEST(QuerySql, WritesGoThroughTheCellsAndTheKey) {
  QryTableDesc d = ParseDesc(Desc(0, {1}, {"SELECT NAME, T.CITY", " FROM T", "", "ROWID = :%s"}));
  std::string sql;
  QryError e;
  // One key on a ROWID brand binds the hidden column.
  ASSERT_TRUE(QryBuildDelete(d, kTwo, "tblT", kBrandOracle, &sql, &e));
  EXPECT_EQ("DELETE  FROM T WHERE ROWID = :tblT#3 ", sql);
  ASSERT_TRUE(QryBuildUpdate(d, kTwo, "tblT", kBrandOracle, &sql, &e));
  EXPECT_EQ("UPDATE T SET NAME = :tblT#1 ,T.CITY = :tblT#2  WHERE ROWID = :tblT#3 ", sql);
  // Two keys of a query-based definition bind those columns.
  d = ParseDesc(Desc(kQryQueryBased, {2, 1}, {"SELECT NAME, T.CITY", " FROM T", "", "CITY = :%s AND NAME = :%s"}));
  ASSERT_TRUE(QryBuildUpdate(d, kTwo, "tblT", 0, &sql, &e));
  EXPECT_EQ("UPDATE T SET NAME = :tblT#1 ,T.CITY = :tblT#2  WHERE CITY = :tblT#2 AND NAME = :tblT#1 ", sql);
  // W = 1: the formats' blanks as they stand.
  QryColumnList one = ParseColumns(Columns({{"A", "A", ""}}));
  ASSERT_TRUE(QryBuildInsert(d, one, "w", &sql, &e));
  EXPECT_EQ("INSERT INTO T (A ) VALUES ( :w#1 )", sql);
  // No key, a template with more placeholders than keys, or one too long
  // for its room: no DELETE or UPDATE, which would reach every row.
  const std::vector<std::vector<BYTE>> keys = {{}, {1}};
  const char* templates[] = {"ROWID = :%s", "A = :%s AND B = :%s"};
  for (int i = 0; i < 2; ++i) {
    d = ParseDesc(Desc(kQryQueryBased, keys[i], {"SELECT A", " FROM T", "", templates[i]}));
    EXPECT_FALSE(QryBuildDelete(d, one, "w", 0, &sql, &e));
    EXPECT_FALSE(QryBuildUpdate(d, one, "w", 0, &sql, &e));
  }
  d = ParseDesc(Desc(kQryQueryBased, {1}, {"SELECT A", " FROM T", "", std::string(200, 'x') + " = :%s"}));
  EXPECT_FALSE(QryBuildDelete(d, one, "w", 0, &sql, &e));
  // A template's other percent signs are text, not directives.
  d = ParseDesc(Desc(kQryQueryBased, {1}, {"SELECT A", " FROM T", "", "A LIKE '%d%n' AND ID = :%s"}));
  ASSERT_TRUE(QryBuildDelete(d, one, "w", 0, &sql, &e));
  EXPECT_EQ("DELETE  FROM T WHERE A LIKE '%d%n' AND ID = :w#1 ", sql);
}

}  // namespace
