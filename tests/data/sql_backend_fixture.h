// Tests of the Sql built-ins on both back ends: a SQLite file and the test
// PostgreSQL server, with bind and INTO variables in the application's
// globals.
#pragma once

#include <string>
#include <vector>

#include "data/sql_builtins.h"
#include "data_world.h"
#include "engine/formats.h"
#include "pg_server.h"

namespace datatest {
// Each test that derives from the fixture runs against the Backend value it is given. SetUp
// declares the globals and selects the database, Connect then opens a handle on it, and the
// helpers work on that handle. Values pass through the named globals: set before an execute, read
// after a fetch.
const tarn::dbclient::testing::PgServerInfo& PgServer();

enum Backend { kSqlite, kPostgres };

class SqlTest : public DataTest, public ::testing::WithParamInterface<Backend> {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    Declare({{kNumberVar, "nId"},
             {kStringVar, "sName"},
             {kDateTimeVar, "dWhen"},
             {kNumberVar, "nOut"},
             {kStringVar, "sOut"},
             {kDateTimeVar, "dOut"},
             {kLongStringVar, "lsText"},
             {kLongStringVar, "lsOut"},
             {kNumberVar, "nCount"},
             {kNumberVar, "nA[]"},
             {kStringVar, "sA[]"}});
    if (GetParam() == kPostgres) {
      const auto& s = PgServer();
      // The skip returns from SetUp, so no database is selected and the test body does not run.
      if (!s.available) GTEST_SKIP() << "PostgreSQL tests skipped: " << s.reason;
      dirs_.write_settings("[Databases]\nPGTEST=postgres:host=127.0.0.1 port=" + std::to_string(s.port) +
                           " dbname=" + s.database + "\n");
      UseDatabase("PGTEST", s.user, s.password);
    } else {
      tarn::dbclient::testing::make_sqlite(dirs_.data() + "/shop.db", "");
      UseDatabase("SHOP");
    }
  }
  WORD Connect() {
    WORD h = 0;
    EXPECT_TRUE(SqlConnect(&h));
    return h;
  }
  // A fresh table of items on h.
  void MakeItems(WORD h) {
    SqlPrepareAndExecute(h, "DROP TABLE IF EXISTS items");
    ASSERT_TRUE(SqlPrepareAndExecute(h, "CREATE TABLE items (id DECIMAL(12,2), name VARCHAR(40), stamp TIMESTAMP)"));
  }
  // Runs whatever h has prepared, so the caller first prepares an INSERT that binds :nId and
  // :sName.
  void Insert(WORD h, const char* id, const char* name) {
    SetNum("nId", id);
    SetStr("sName", name);
    ASSERT_TRUE(SqlExecute(h)) << id;
  }
  void SetDate(const char* name, const char* text) {
    NUMBER n;
    ASSERT_GT(FmtTextToDateTime(text, &n), 0) << text;
    // The variable holds the 13 bytes of a NUMBER as they stand; Date reads them back the same
    // way.
    std::memcpy(Var(name), n.b, 13);
  }
  std::string Date(const char* name) {
    NUMBER n;
    std::memcpy(n.b, Var(name), 13);
    // A zero first byte marks a null value, which has no text form.
    if (!n.b[0]) return "NULL";
    char text[64];
    FmtDateTimeToCanonicalText(text, &n);
    return text;
  }
  // Prepares its own statement on h, so an INSERT prepared there must be prepared again before the
  // next Insert.
  LONG Count(WORD h) {
    LONG code = 0;
    EXPECT_TRUE(SqlPrepareAndExecute(h, "SELECT COUNT(*) FROM items INTO :nCount"));
    EXPECT_TRUE(SqlFetchNext(h, &code));
    return std::stol(Num("nCount"));
  }
};

inline std::string BackendName(const ::testing::TestParamInfo<Backend>& info) {
  return info.param == kSqlite ? "Sqlite" : "Postgres";
}

}  // namespace datatest
