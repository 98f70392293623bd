/*
 * Checks the rewriting of statements for SQLite and PostgreSQL on plain strings, without a
 * database. Most tests are tables of cases passed to rewrite_statement; they compare the engine's
 * SQL, the binds found, the offset of a parameter in the engine's own syntax, and the map from
 * engine offsets back to the application's text. The keyword finder is tested on its own at the
 * end.
 */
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
  // A bind keeps its number and changes only its mark, so a lone :12 becomes ?12 or $12 and the
  // highest is 12, not 1. The apostrophe in the comment's "don't" must not open a string, or :3
  // would be missed. An unclosed quote runs to the end of the text.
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

// Each engine's literal and comment syntax: text inside them is never
// rewritten, whatever it holds; only the ":N" outside them are binds.
TEST(RewriteStatement, EachEnginesLiteralsAndCommentsStayAsTheyAre) {
  struct Case {
    Dialect dialect;
    const char* in;
    const char* out;
    int binds;  // how many ":N" became binds
  };
  const Case cases[] = {
      // PostgreSQL: escape strings, dollar quotes, nested comments, slices, casts.
      {Dialect::Postgres, "SELECT E'it\\'s :1 here', :2", "SELECT E'it\\'s :1 here', $2", 1},
      {Dialect::Postgres, "SELECT e'a\\\\', :1, E'x''y :2'", "SELECT e'a\\\\', $1, E'x''y :2'", 1},
      {Dialect::Postgres, "SELECT $$ :1 ' $$, :2", "SELECT $$ :1 ' $$, $2", 1},
      {Dialect::Postgres, "SELECT $fn$ it's :1 $x$ :2 $fn$ || :3", "SELECT $fn$ it's :1 $x$ :2 $fn$ || $3", 1},
      {Dialect::Postgres, "SELECT a$b$c, :1", "SELECT a$b$c, $1", 1},
      {Dialect::Postgres, "SELECT /* a /* b */ :1 */ :2", "SELECT /* a /* b */ :1 */ $2", 1},
      {Dialect::Postgres, "SELECT arr[2:3], arr[:1], arr[n:2], f(x)[1:2]", "SELECT arr[2:3], arr[$1], arr[n:2], f(x)[1:2]",
       1},
      {Dialect::Postgres, "SELECT x::int, :1::text, \"a:1\"", "SELECT x::int, $1::text, \"a:1\"", 1},
      {Dialect::Postgres, "SELECT U&'d:1', B'101', :1", "SELECT U&'d:1', B'101', $1", 1},
      {Dialect::Postgres, "SELECT E'open \\' :1", "SELECT E'open \\' :1", 0},
      {Dialect::Postgres, "SELECT $q$ open :1", "SELECT $q$ open :1", 0},
      // SQLite: no escape strings or dollar quotes; brackets and backticks quote names.
      {Dialect::Sqlite, "SELECT E'it\\', :1", "SELECT E'it\\', ?1", 1},
      {Dialect::Sqlite, "SELECT [a:1], `b:2`, `c``:3`, :4", "SELECT [a:1], `b:2`, `c``:3`, ?4", 1},
      {Dialect::Sqlite, "SELECT /* a /* b */ :1 */", "SELECT /* a /* b */ ?1 */", 1},
      {Dialect::Sqlite, "SELECT $$ :1 $$", "SELECT $$ ?1 $$", 1},
  };
  for (const Case& c : cases) {
    EngineText e = rewrite_statement(c.in, c.dialect);
    EXPECT_EQ(e.sql, c.out) << c.in;
    EXPECT_EQ(static_cast<int>(e.binds.size()), c.binds) << c.in;
  }
}

// Parameters in the engine's own syntax cannot be bound: the rewriting
// names the first one.
TEST(RewriteStatement, FindsParametersInTheEnginesOwnSyntax) {
  struct Case {
    Dialect dialect;
    const char* in;
    // Offset of the first such parameter, or -1 when there is none.
    long at;
  };
  // The application's own :1 doesn't count, so "SELECT :1, ?2" reports 11. In PostgreSQL a
  // question mark is an operator and a$1 is one name, so neither is reported.
  const Case cases[] = {
      {Dialect::Sqlite, "SELECT a FROM t WHERE b = ?", 26},   {Dialect::Sqlite, "SELECT :1, ?2", 11},
      {Dialect::Sqlite, "SELECT :1, :name", 11},             {Dialect::Sqlite, "SELECT @v, 1", 7},
      {Dialect::Sqlite, "SELECT $v", 7},                     {Dialect::Sqlite, "SELECT '?', \"@v\", [$v], :1", -1},
      {Dialect::Postgres, "SELECT :1, $2", 11},              {Dialect::Postgres, "SELECT j ? 'k', $$ $1 $$, :1", -1},
      {Dialect::Postgres, "SELECT a$1 FROM t", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(rewrite_statement(c.in, c.dialect).foreign_marker, c.at) << c.in;
}

TEST(RewriteStatement, DateWordsBecomeEngineExpressionsAndPositionsMapBack) {
  // Only the first two date words are replaced, in either case of letters. The one inside quotes
  // is data, and the one after "t." is a column.
  std::string in = "UPDATE t SET m = SYSDATETIME, d = sysdate WHERE x = 'SYSDATE' AND t.SYSTIME = 1 AND bad";
  EngineText p = rewrite_statement(in, Dialect::Postgres);
  EXPECT_EQ(p.sql,
            "UPDATE t SET m = LOCALTIMESTAMP, d = CURRENT_DATE WHERE x = 'SYSDATE' AND t.SYSTIME = 1 AND bad");
  EngineText s = rewrite_statement(in, Dialect::Sqlite);
  // Each offset of the engine's text maps back into the application's text:
  // copied text offset by offset, a replaced word to its start.
  for (const EngineText* e : {&p, &s}) {
    // Replacements before this word shift it: in the PostgreSQL text LOCALTIMESTAMP adds 3
    // characters and CURRENT_DATE adds 5, so the map has to take 8 off again.
    size_t bad_out = e->sql.rfind("bad");
    EXPECT_EQ(e->map.to_source(bad_out), in.rfind("bad"));
    // Three characters into the replacement, where no matching character exists in the source, so
    // the start of the replaced word is the answer.
    size_t word_out = e->sql.find(e == &p ? "LOCALTIMESTAMP" : "strftime") + 3;
    EXPECT_EQ(e->map.to_source(word_out), in.find("SYSDATETIME"));
    EXPECT_EQ(e->map.to_source(0), 0u);
    // An offset past the end is held at the end of the source.
    EXPECT_EQ(e->map.to_source(e->sql.size() + 5), in.size());
  }
}

TEST(FirstKeyword, SkipsWhiteSpaceCommentsAndParentheses) {
  // The keyword comes back in upper case whatever the input has, and empty when the text holds no
  // word.
  EXPECT_EQ(first_keyword("  \n select 1"), "SELECT");
  EXPECT_EQ(first_keyword("-- note\n/* c */ (Select 1)"), "SELECT");
  EXPECT_EQ(first_keyword("catalog table select tbname"), "CATALOG");
  EXPECT_EQ(first_keyword("   "), "");
}

}  // namespace
}  // namespace tarn::dbclient
