#include "platform/dbclient/statement_text.h"

#include <gtest/gtest.h>

namespace tarn::dbclient {
namespace {

TEST(RewriteStatement, BindsOutsideQuotesAndCommentsOnly) {
  struct Case {
    const char* in;
    const char* sqlite;
    const char* postgres;
    int highest;
  };
  const Case cases[] = {
      {"SELECT a FROM t WHERE b = :1 AND c = :2", "SELECT a FROM t WHERE b = ?1 AND c = ?2",
       "SELECT a FROM t WHERE b = $1 AND c = $2", 2},
      {"SELECT ':1', \":2\" FROM t WHERE x = :12", "SELECT ':1', \":2\" FROM t WHERE x = ?12",
       "SELECT ':1', \":2\" FROM t WHERE x = $12", 12},
      {"SELECT 'it''s :1' FROM t -- :2 don't\nWHERE a = :3 /* :4 ' */", "SELECT 'it''s :1' FROM t -- :2 don't\nWHERE a = ?3 /* :4 ' */",
       "SELECT 'it''s :1' FROM t -- :2 don't\nWHERE a = $3 /* :4 ' */", 3},
      {"SELECT x::int, :a FROM t", "SELECT x::int, :a FROM t", "SELECT x::int, :a FROM t", 0},
      {"SELECT 'open :1", "SELECT 'open :1", "SELECT 'open :1", 0},
  };
  for (const Case& c : cases) {
    EngineText s = rewrite_statement(c.in, Dialect::Sqlite);
    EngineText p = rewrite_statement(c.in, Dialect::Postgres);
    EXPECT_EQ(s.sql, c.sqlite) << c.in;
    EXPECT_EQ(p.sql, c.postgres) << c.in;
    EXPECT_EQ(s.highest_bind, c.highest) << c.in;
  }
}

TEST(RewriteStatement, DateWordsBecomeEngineExpressionsAndPositionsMapBack) {
  std::string in = "UPDATE t SET m = SYSDATETIME, d = sysdate WHERE x = 'SYSDATE' AND t.SYSTIME = 1 AND bad";
  EngineText p = rewrite_statement(in, Dialect::Postgres);
  EXPECT_EQ(p.sql,
            "UPDATE t SET m = LOCALTIMESTAMP, d = CURRENT_DATE WHERE x = 'SYSDATE' AND t.SYSTIME = 1 AND bad");
  EngineText s = rewrite_statement(in, Dialect::Sqlite);
  // Each offset of the engine's text maps back into the application's text:
  // copied text offset by offset, a replaced word to its start.
  for (const EngineText* e : {&p, &s}) {
    size_t bad_out = e->sql.rfind("bad");
    EXPECT_EQ(e->map.to_source(bad_out), in.rfind("bad"));
    size_t word_out = e->sql.find(e == &p ? "LOCALTIMESTAMP" : "strftime") + 3;
    EXPECT_EQ(e->map.to_source(word_out), in.find("SYSDATETIME"));
    EXPECT_EQ(e->map.to_source(0), 0u);
    EXPECT_EQ(e->map.to_source(e->sql.size() + 5), in.size());
  }
}

TEST(FirstKeyword, SkipsWhiteSpaceCommentsAndParentheses) {
  EXPECT_EQ(first_keyword("  \n select 1"), "SELECT");
  EXPECT_EQ(first_keyword("-- note\n/* c */ (Select 1)"), "SELECT");
  EXPECT_EQ(first_keyword("catalog table select tbname"), "CATALOG");
  EXPECT_EQ(first_keyword("   "), "");
}

}  // namespace
}  // namespace tarn::dbclient
