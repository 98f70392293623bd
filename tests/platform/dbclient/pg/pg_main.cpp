/*
 * Runs the PostgreSQL tests on one shared server: the environment fills g_server before the first
 * test, and the fixtures read it through pg_server().
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "pg_fixture.h"

namespace tarn::dbclient::testing {

namespace {
PgServerInfo g_server;
bool g_own = false;
}  // namespace

const PgServerInfo& pg_server() { return g_server; }

class PgEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    const char* state = std::getenv("TARN_PG_STATE");
    if (state && read_pg_info(state, g_server)) return;
    // Run by hand: a server of our own for this run.
    g_own = true;
    // A failed start leaves a reason with which each PgTest skips.
    if (!start_pg_server(g_server) && g_server.reason.empty()) g_server.reason = "the server did not start";
    if (!g_server.available) std::fprintf(stderr, "PostgreSQL: %s\n", g_server.reason.c_str());
  }
  void TearDown() override {
    // A server from the state file is left running.
    if (g_own) stop_pg_server(g_server);
  }
};

}  // namespace tarn::dbclient::testing

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new tarn::dbclient::testing::PgEnvironment);
  return RUN_ALL_TESTS();
}
