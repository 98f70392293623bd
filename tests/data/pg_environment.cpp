// The private PostgreSQL server: the one the CTest fixture started
// (TARN_PG_STATE), or one of this program's own when run by hand.
#include <gtest/gtest.h>

#include <cstdlib>

#include "pg_server.h"

namespace datatest {

namespace {
tarn::dbclient::testing::PgServerInfo server;
bool own = false;

class PgEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    const char* state = std::getenv("TARN_PG_STATE");
    if (state && tarn::dbclient::testing::read_pg_info(state, server)) return;
    own = true;
    if (!tarn::dbclient::testing::start_pg_server(server) && server.reason.empty())
      server.reason = "the server did not start";
  }
  void TearDown() override {
    if (own) tarn::dbclient::testing::stop_pg_server(server);
  }
};
::testing::Environment* const environment = ::testing::AddGlobalTestEnvironment(new PgEnvironment);
}  // namespace

const tarn::dbclient::testing::PgServerInfo& PgServer() { return server; }

}  // namespace datatest
