/*
 * Runs the script that builds the demo database as a child process, then checks row totals, a join
 * and the table catalogue through the client library. A second run, after a committed delete, must
 * leave the database as it is.
 */
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>

#include "sqlite_fixture.h"

extern char** environ;

namespace tarn::dbclient {
namespace {

class SampleDbTest : public testing::ClientTest {};

TEST_F(SampleDbTest, ScriptMakesTheDemoDatabaseOnce) {
  const char* src = std::getenv("TARN_SOURCE_DIR");
  if (!src) GTEST_SKIP() << "TARN_SOURCE_DIR is not set";
  std::string script = std::string(src) + "/samples/make-sampledb";
  // Gives the script's exit code, or -1 when it can't be started or a signal ends it.
  auto make = [&] {
    char* argv[] = {script.data(), nullptr};
    pid_t pid;
    // Passing environ hands the child the TARN_WINDIR and TARN_DATADIR that the fixture has set,
    // so both work in the same private folders.
    if (posix_spawn(&pid, script.c_str(), nullptr, nullptr, argv, environ) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  ASSERT_EQ(make(), 0);
  WORD c = connect("SAMPLE/demo/");
  EXPECT_EQ(rows(c, "SELECT (SELECT count(*) FROM customer) + (SELECT count(*) FROM product) + "
                    "(SELECT count(*) FROM orders) + (SELECT count(*) FROM order_item)"),
            "550");
  EXPECT_EQ(rows(c, "SELECT count(*) FROM orders o JOIN customer c ON c.cust_id = o.cust_id"), "150");
  EXPECT_EQ(rows(c, "CATALOG TABLE SELECT TBNAME"), "applib;customer;order_item;orders;product;region");
  run(c, "DELETE FROM order_item");
  // The delete has to be committed before the second run; the 0 at the end then shows that the
  // table was not filled again.
  DbwCommit(c);
  DbwDisconnect(c);
  ASSERT_EQ(make(), 0) << "an existing database is kept";
  c = connect("SAMPLE");
  EXPECT_EQ(rows(c, "SELECT count(*) FROM order_item"), "0");
}

}  // namespace
}  // namespace tarn::dbclient
