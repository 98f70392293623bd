// dbclient_pgserver start|stop STATEFILE: the test fixture that starts the
// private server before the PostgreSQL tests and stops it after them.
#include <cstdio>
#include <cstring>

#include "pg_server.h"

using namespace tarn::dbclient::testing;

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s start|stop STATEFILE\n", argv[0]);
    return 2;
  }
  PgServerInfo info;
  if (std::strcmp(argv[1], "start") == 0) {
    PgServerInfo old;
    if (read_pg_info(argv[2], old)) stop_pg_server(old);  // left over from a broken run
    bool ok = start_pg_server(info);
    write_pg_info(argv[2], info);
    if (!info.available) std::printf("PostgreSQL tests will be skipped: %s\n", info.reason.c_str());
    else std::printf("PostgreSQL test server on 127.0.0.1:%d\n", info.port);
    return ok ? 0 : 1;
  }
  if (std::strcmp(argv[1], "stop") == 0) {
    if (read_pg_info(argv[2], info)) stop_pg_server(info);
    std::remove(argv[2]);
    return 0;
  }
  return 2;
}
