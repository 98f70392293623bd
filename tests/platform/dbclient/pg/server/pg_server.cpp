/*
 * Makes, starts and removes a throwaway PostgreSQL server, and carries its description between
 * processes in a text file. start_pg_server finds the programs, makes a cluster in a temporary
 * folder, starts it and then creates the test role and database as the administrator. PgServerInfo
 * holds the whole state: dir tells stop_pg_server what to delete, and available whether a server
 * must be stopped first.
 */
#include "pg_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <vector>

namespace tarn::dbclient::testing {

namespace fs = std::filesystem;

namespace {

std::string find_bindir() {
  // A folder named in the environment is taken without a search.
  if (const char* b = std::getenv("TARN_PG_BINDIR"); b && *b) return b;
  std::string best;
  int best_version = -1;
  std::error_code ec;
  // With the error code a missing folder gives an empty loop instead of an exception.
  for (const auto& de : fs::directory_iterator("/usr/lib/postgresql", ec)) {
    fs::path bin = de.path() / "bin";
    if (!fs::exists(bin / "initdb") || !fs::exists(bin / "pg_ctl")) continue;
    int v = std::atoi(de.path().filename().c_str());
    // Versions are compared as numbers, so 10 beats 9.
    if (v > best_version) {
      best_version = v;
      best = bin.string();
    }
  }
  return best;
}

// Letters and digits only, without look-alikes such as l, I, O, 0 and 1. The words can thus stand
// in quoted SQL and between the slashes of a connect text.
std::string random_word(size_t n) {
  static const char kChars[] = "abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
  std::random_device rd;
  std::string s;
  for (size_t i = 0; i < n; ++i) s.push_back(kChars[rd() % (sizeof kChars - 1)]);
  return s;
}

// Binding to port 0 lets the system choose. The port is free again after the close, so another
// process may take it before the server does; 0 means failure.
int free_port() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = 0;
  socklen_t len = sizeof a;
  int port = 0;
  if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
    port = ntohs(a.sin_port);
  close(fd);
  return port;
}

// Runs a program with an argument vector (as "nobody" when we are root),
// its output into the log file; true when it exits with 0.
bool run(std::vector<std::string> args, const std::string& log) {
  if (geteuid() == 0) args.insert(args.begin(), {"runuser", "-u", "nobody", "--"});
  pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd >= 0) {
      dup2(fd, 1);
      dup2(fd, 2);
    }
    // An empty standard input keeps the program from waiting for an answer.
    int null = open("/dev/null", O_RDONLY);
    if (null >= 0) dup2(null, 0);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    // Reached only when execvp fails. _exit leaves out the parent's exit handlers and buffered
    // output, which the child has copies of.
    _exit(127);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void give_to_nobody(const fs::path& p) {
  if (geteuid() != 0) return;
  passwd* pw = getpwnam("nobody");
  if (!pw) return;
  if (chown(p.c_str(), pw->pw_uid, pw->pw_gid) != 0) return;
}

std::string tail_of(const std::string& file) {
  std::ifstream in(file);
  std::stringstream ss;
  ss << in.rdbuf();
  std::string s = ss.str();
  return s.size() > 1500 ? s.substr(s.size() - 1500) : s;
}

// Runs one command that returns no rows; a query with rows would count as failed.
bool admin_sql(const PgServerInfo& info, const std::string& sql, std::string& error) {
  std::string port = std::to_string(info.port);
  const char* keys[] = {"host", "port", "user", "password", "dbname", nullptr};
  const char* vals[] = {"127.0.0.1", port.c_str(), info.admin_user.c_str(), info.admin_password.c_str(),
                        "postgres", nullptr};
  PGconn* c = PQconnectdbParams(keys, vals, 0);
  bool ok = PQstatus(c) == CONNECTION_OK;
  if (ok) {
    PGresult* r = PQexec(c, sql.c_str());
    ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    if (!ok) error = PQresultErrorMessage(r);
    PQclear(r);
  } else {
    error = PQerrorMessage(c);
  }
  // libpq wants PQfinish even after a failed connect.
  PQfinish(c);
  return ok;
}

}  // namespace

bool start_pg_server(PgServerInfo& info) {
  info = {};
  info.bindir = find_bindir();
  if (info.bindir.empty()) {
    info.reason = "no PostgreSQL server is installed (no initdb and pg_ctl under /usr/lib/postgresql/*/bin)";
    return true;
  }
  char tmpl[] = "/tmp/tarnpg-XXXXXX";
  if (!mkdtemp(tmpl)) {
    info.reason = "cannot make a temporary folder";
    return false;
  }
  info.dir = tmpl;
  info.admin_user = "tarn_admin";
  info.admin_password = random_word(24);
  info.user = "tarn_user";
  info.password = random_word(24);
  info.database = "tarn_test";
  std::string pwfile = info.dir + "/admin.pw";
  std::ofstream(pwfile) << info.admin_password << "\n";
  std::string log = info.dir + "/server.log";
  // The log is made beforehand so that it can be handed to "nobody", under whom pg_ctl and the
  // server write to it.
  std::ofstream(log).close();
  give_to_nobody(info.dir);
  give_to_nobody(pwfile);
  give_to_nobody(log);
  if (!run({info.bindir + "/initdb", "-D", info.dir + "/data", "-U", info.admin_user, "--pwfile=" + pwfile, "-A",
            "scram-sha-256", "--locale=C", "-E", "UTF8", "--no-sync", "--no-instructions"},
           log)) {
    info.reason = "initdb failed: " + tail_of(log);
    return false;
  }
  // initdb has read the password, so the file is no longer needed.
  fs::remove(pwfile);
  // Each attempt picks a new port, in case the last one was taken meanwhile.
  for (int attempt = 0; attempt < 3 && !info.available; ++attempt) {
    info.port = free_port();
    std::string opts = "-c listen_addresses=127.0.0.1 -c port=" + std::to_string(info.port) +
                       " -c unix_socket_directories=" + info.dir + " -c fsync=off -c lc_messages=C";
    // With -w pg_ctl returns only when the server is ready or 60 seconds have passed, so the SQL
    // below can connect at once.
    info.available = run({info.bindir + "/pg_ctl", "-D", info.dir + "/data", "-l", log, "-w", "-t", "60", "-o",
                          opts, "start"},
                         log);
  }
  if (!info.available) {
    info.reason = "the server did not start: " + tail_of(log);
    return false;
  }
  std::string error;
  // The role comes first because it owns the database. The commands go separately, since CREATE
  // DATABASE cannot run inside a transaction block.
  if (!admin_sql(info, "CREATE ROLE " + info.user + " LOGIN PASSWORD '" + info.password + "'", error) ||
      !admin_sql(info, "CREATE DATABASE " + info.database + " OWNER " + info.user, error)) {
    info.reason = "cannot make the test role and database: " + error;
    // Stopped before available is cleared, because stop_pg_server calls pg_ctl only while it is
    // set.
    stop_pg_server(info);
    info.available = false;
    return false;
  }
  return true;
}

void stop_pg_server(const PgServerInfo& info) {
  // An empty dir means that nothing was made, so there is nothing to delete.
  if (info.dir.empty()) return;
  if (info.available)
    run({info.bindir + "/pg_ctl", "-D", info.dir + "/data", "-m", "fast", "-w", "stop"}, "/dev/null");
  std::error_code ec;
  fs::remove_all(info.dir, ec);
}

bool write_pg_info(const std::string& path, const PgServerInfo& info) {
  std::ofstream out(path);
  out << "available=" << (info.available ? 1 : 0) << "\nreason=" << info.reason << "\ndir=" << info.dir
      << "\nbindir=" << info.bindir << "\nport=" << info.port << "\nuser=" << info.user
      << "\npassword=" << info.password << "\ndatabase=" << info.database << "\nadmin_user=" << info.admin_user
      << "\nadmin_password=" << info.admin_password << "\n";
  return static_cast<bool>(out);
}

bool read_pg_info(const std::string& path, PgServerInfo& info) {
  std::ifstream in(path);
  // Without a readable file info keeps its old content.
  if (!in) return false;
  info = {};
  std::string line;
  while (std::getline(in, line)) {
    // Split at the first equals sign, so a value may contain more of them.
    size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string k = line.substr(0, eq), v = line.substr(eq + 1);
    if (k == "available") info.available = v == "1";
    else if (k == "reason") info.reason = v;
    else if (k == "dir") info.dir = v;
    else if (k == "bindir") info.bindir = v;
    else if (k == "port") info.port = std::atoi(v.c_str());
    else if (k == "user") info.user = v;
    else if (k == "password") info.password = v;
    else if (k == "database") info.database = v;
    else if (k == "admin_user") info.admin_user = v;
    else if (k == "admin_password") info.admin_password = v;
  }
  return true;
}

}  // namespace tarn::dbclient::testing
