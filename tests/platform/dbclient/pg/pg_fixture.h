// The PostgreSQL tests' fixture: the private server of the CTest fixture
// (TARN_PG_STATE), or one started for this program alone, and a settings file
// that names it PGTEST.
#pragma once

#include "pg_server.h"
#include "sqlite_fixture.h"

namespace tarn::dbclient::testing {

const PgServerInfo& pg_server();

class PgTest : public ClientTest {
 protected:
  void SetUp() override {
    const PgServerInfo& s = pg_server();
    if (!s.available) GTEST_SKIP() << "PostgreSQL tests skipped: " << s.reason;
    ClientTest::SetUp();
    dirs_.write_settings("[Databases]\nPGTEST=postgres:host=127.0.0.1 port=" + std::to_string(s.port) +
                         " dbname=" + s.database + "\n");
    login_ = "PGTEST/" + s.user + "/" + s.password;
  }
  std::string login_;
};

}  // namespace tarn::dbclient::testing
