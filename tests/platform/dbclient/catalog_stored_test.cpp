/*
 * Tests the CATALOG commands, stored commands and plan text of the client against a SQLite file.
 * SetUp builds that file anew for each test in the fixture's data folder and leaves a connected
 * cursor in c_, which the tests use for their calls. Results of whole statements are compared as
 * one string, with | between columns and ; between rows. Refusals are checked by the returned code
 * and, for catalog commands, by the reported position.
 */
#include <cstring>

#include "sqlite_fixture.h"

namespace tarn::dbclient {
namespace {

class CatalogTest : public testing::ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    // The second table is named odd "name, with a space and a quote, so a lookup that handled
    // quoting wrongly would miss it.
    testing::make_sqlite(dirs_.data() + "/cat.db",
                         "CREATE TABLE customer (id INTEGER NOT NULL, name VARCHAR(30), balance DECIMAL(10,2));"
                         "CREATE TABLE \"odd \"\"name\" (x CHAR(3));"
                         "CREATE VIEW rich AS SELECT name FROM customer WHERE balance > 1000;");
    c_ = connect("CAT/alice/pw");
  }
  WORD c_ = 0;
};

TEST_F(CatalogTest, ListsTablesAndColumns) {
  // The expected creator is the connected user's name in capitals, ALICE for alice.
  EXPECT_EQ(rows(c_, "CATALOG TABLE SELECT TBNAME, CREATOR"), "customer|ALICE;odd \"name|ALICE;rich|ALICE");
  EXPECT_EQ(rows(c_, "catalog table select tbname, type, colcount"), "customer|T|3;odd \"name|T|1;rich|V|1");
  EXPECT_EQ(rows(c_, "CATALOG COLUMN SELECT NAME FROM \"ALICE\".\"customer\""), "id;name;balance");
  // Length and scale follow the declared type: DECIMAL(10,2) gives 10 and 2, VARCHAR(30) gives 30
  // and 0. Only id is NOT NULL, so it alone has N under NULLS.
  EXPECT_EQ(rows(c_, "CATALOG COLUMN SELECT COLNO, NAME, COLTYPE, LENGTH, SCALE, NULLS, TBCREATOR "
                     "FROM \"ALICE\".\"customer\""),
            "1|id|INTEGER|4|0|N|ALICE;2|name|VARCHAR|30|0|Y|ALICE;3|balance|DECIMAL|10|2|Y|ALICE");
  EXPECT_EQ(rows(c_, "CATALOG COLUMN SELECT NAME, COLTYPE FROM \"odd \"\"name\""), "x|CHAR");
  // Describe works on catalog lists as on queries.
  ASSERT_EQ(DbwCompile(c_, "CATALOG TABLE SELECT TBNAME, CREATOR", 0), 0);
  BYTE type = 0, len = 0;
  ASSERT_EQ(DbwDescribeColumn(c_, 1, &type, &len, nullptr, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(type, kTypeVarchar);
}

TEST_F(CatalogTest, NamesNeverBecomeStatementText) {
  const char* attempts[] = {
      "CATALOG COLUMN SELECT NAME FROM \"ALICE\".\"customer'); DROP TABLE customer; --\"",
      "CATALOG COLUMN SELECT NAME FROM \"x\".\"customer\"\" OR 1=1 --\"",
  };
  // Everything between the outer quotes is one name, with a doubled quote standing for a quote
  // inside it. No table has such a name, so the list is empty.
  for (const char* a : attempts) EXPECT_EQ(rows(c_, a), "") << a;
  EXPECT_EQ(rows(c_, "SELECT count(*) FROM customer"), "0") << "the table is still there";
}

TEST_F(CatalogTest, MalformedCommandsPointAtTheirFault) {
  struct Case {
    const char* text;
    const char* at;
  };
  // The second member is the text that must begin at the reported position: for CATALOG INDEX that
  // is 8, just past "CATALOG ". An unclosed name is reported at its opening quote, not at the end
  // of the text.
  const Case cases[] = {
      {"CATALOG INDEX SELECT NAME", "INDEX"},
      {"CATALOG TABLE SELECT TBNAME, PASSWORD", "PASSWORD"},
      {"CATALOG COLUMN SELECT NAME FROM customer", "customer"},
      {"CATALOG COLUMN SELECT NAME FROM \"a\".\"b\" WHERE 1", "WHERE"},
      {"CATALOG COLUMN SELECT NAME FROM \"open", "\"open"},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(DbwCompile(c_, k.text, 0), kErrBadCatalog) << k.text;
    WORD pos = 0;
    DbwErrorPosition(c_, &pos);
    EXPECT_EQ(std::string(k.text).substr(pos, std::strlen(k.at)), k.at) << k.text;
  }
}

TEST_F(CatalogTest, StoredCommandsOutliveTheConnection) {
  ASSERT_EQ(DbwStore(c_, "rich_ones", 0, "SELECT name FROM customer WHERE balance > :1", 0), 0);
  ASSERT_EQ(DbwStore(c_, "tables", 0, "CATALOG TABLE SELECT TBNAME", 0), 0);
  EXPECT_EQ(DbwStore(c_, "broken", 0, "SELECT FROM WHERE", 0), kErrSyntax);
  // The statement here is valid, so the refusal can come from the name alone.
  EXPECT_EQ(DbwStore(c_, "bad name!", 0, "SELECT 1", 0), kErrBadStoredName);
  run(c_, "INSERT INTO customer VALUES (1, 'ann', 5000), (2, 'bob', 10)");
  // With the rows committed first, the later fetch does not depend on what a disconnect does to an
  // open transaction.
  DbwCommit(c_);
  ASSERT_EQ(DbwDisconnect(c_), 0);

  WORD d = connect("CAT/alice/pw");
  // Retrieve stands in for compile: the cursor can then take a select buffer, a value for :1 and
  // an execute.
  ASSERT_EQ(DbwRetrieve(d, "rich_ones", 0), 0);
  char name[32];
  ASSERT_EQ(DbwSetSelectBuffer(d, 1, kKindString, name, 31), 0);
  // The length 4 counts the zero that ends "100". Of the balances 5000 and 10 only the first is
  // above 100, so ann is the one row.
  ASSERT_EQ(DbwBind(d, 1, "100", 4, 0, kKindString), 0);
  ASSERT_EQ(DbwExecute(d), 0);
  ASSERT_EQ(DbwFetch(d), kFetchOk);
  EXPECT_STREQ(name, "ann");
  EXPECT_EQ(DbwFetch(d), kFetchEnd);
  EXPECT_EQ(DbwRetrieve(d, "tables", 0), 0);
  EXPECT_EQ(DbwRetrieve(d, "nothing", 0), kErrStoredNotFound);
  EXPECT_EQ(DbwDropStored(d, "rich_ones", 0), 0);
  EXPECT_EQ(DbwDropStored(d, "rich_ones", 0), kErrStoredNotFound);
  EXPECT_EQ(DbwRetrieve(d, "rich_ones", 0), kErrStoredNotFound);
  EXPECT_EQ(rows(d, "CATALOG TABLE SELECT TBNAME"), "customer;odd \"name;rich") << "the keeping table is hidden";
}

TEST_F(CatalogTest, PlanIsTheEnginesText) {
  ASSERT_EQ(DbwCompile(c_, "SELECT name FROM customer WHERE id = :1", 0), 0);
  char plan[2000];
  ASSERT_EQ(DbwPlan(c_, plan, sizeof plan), 0);
  EXPECT_NE(std::string(plan).find("customer"), std::string::npos) << plan;
  char small[6];
  // Too small a buffer is no error: six bytes take five characters and the ending zero.
  ASSERT_EQ(DbwPlan(c_, small, sizeof small), 0);
  EXPECT_EQ(std::strlen(small), 5u);
}

}  // namespace
}  // namespace tarn::dbclient
