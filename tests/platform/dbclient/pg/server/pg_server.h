// A private PostgreSQL server for tests: initdb into a temporary folder,
// started on a free loopback port with its socket in that folder, a test
// role with a random password and a test database. When the tests run as
// root the server runs as the unprivileged user "nobody", since the server
// refuses root.
#pragma once

#include <string>

namespace tarn::dbclient::testing {

struct PgServerInfo {
  bool available = false;
  std::string reason;  // why not, when not available
  std::string dir;     // the server's folder
  std::string bindir;
  int port = 0;
  std::string user, password, database;
  std::string admin_user, admin_password;
};

// Starts a server; false when PostgreSQL is installed but the server did not
// start (info.reason says why). Not installed: true with available false.
bool start_pg_server(PgServerInfo& info);
void stop_pg_server(const PgServerInfo& info);

bool write_pg_info(const std::string& path, const PgServerInfo& info);
bool read_pg_info(const std::string& path, PgServerInfo& info);

}  // namespace tarn::dbclient::testing
