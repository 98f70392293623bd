// A client started on a private Windows directory and data folder, with
// helpers that run statements through the library.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <array>
#include <string>
#include <vector>

#include "platform/dbclient/dbapiw.h"

namespace tarn::dbclient::testing {

// Owns a fresh directory tree and points TARN_WINDIR and TARN_DATADIR at it. The variables belong
// to the whole process and stay set after the tree is gone, so only one object should be alive at
// a time.
class TempDirs {
 public:
  TempDirs() {
    char tmpl[] = "/tmp/tarn-dbclient-XXXXXX";
    // mkdtemp replaces the X characters in place, so the template has to be a writable array and
    // not a literal pointer.
    root_ = mkdtemp(tmpl);
    std::filesystem::create_directories(windir());
    std::filesystem::create_directories(data());
    setenv("TARN_WINDIR", windir().c_str(), 1);
    setenv("TARN_DATADIR", data().c_str(), 1);
  }
  ~TempDirs() {
    // With an error code remove_all reports a failure without throwing, which a destructor must
    // not do.
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  std::string windir() const { return root_ + "/win"; }
  std::string data() const { return root_ + "/data"; }
  std::string root() const { return root_; }
  void write_settings(const std::string& body) const {
    // Opening the stream truncates the file, so each call replaces the settings as a whole.
    std::ofstream(windir() + "/dbclient.ini") << body;
  }

 private:
  std::string root_;
};

// Makes a SQLite database file with the given script.
inline void make_sqlite(const std::string& path, const char* script) {
  sqlite3* db = nullptr;
  // A fatal assertion leaves only this function; the calling SetUp goes on after it.
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* msg = nullptr;
  int rc = sqlite3_exec(db, script, nullptr, nullptr, &msg);
  EXPECT_EQ(rc, SQLITE_OK) << (msg ? msg : "");
  sqlite3_free(msg);
  sqlite3_close(db);
}

// The member dirs_ is built before SetUp, so the variables are in place when DbwStartup runs. It
// is destroyed after TearDown, so the library is shut down before its files disappear.
class ClientTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(DbwStartup(nullptr), 0); }
  void TearDown() override { DbwShutdown(); }

  WORD connect(const std::string& text) {
    WORD c = 0;
    WORD rc = DbwConnect(&c, text.c_str(), 0);
    char why[512] = "";
    if (rc) DbwErrorText(rc, why);
    // Not fatal, since the function has to return a value: after a failure the test goes on with
    // whatever cursor number c holds.
    EXPECT_EQ(rc, 0) << text << ": " << why;
    return c;
  }
  void run(WORD c, const char* sql) {
    ASSERT_EQ(DbwCompile(c, sql, 0), 0) << sql << ": " << error_text(c);
    ASSERT_EQ(DbwExecute(c), 0) << sql << ": " << error_text(c);
  }
  std::string error_text(WORD c) {
    WORD code = 0;
    DbwReturnCode(c, &code);
    char buf[512];
    DbwErrorText(code, buf);
    return std::to_string(code) + " " + buf;
  }
  // Every row of a query, columns as text joined by '|', rows by ';'.
  std::string rows(WORD c, const char* sql) {
    if (DbwCompile(c, sql, 0) != 0) return "compile failed: " + error_text(c);
    BYTE n = 0;
    DbwSelectCount(c, &n);
    // Sized once and not changed afterwards, because the library keeps the addresses of these
    // buffers until the fetches. Each has one byte more than the 255 passed as its length.
    std::vector<std::array<char, 256>> bufs(n);
    for (BYTE i = 0; i < n; ++i) DbwSetSelectBuffer(c, i + 1, kKindString, bufs[i].data(), 255);
    if (DbwExecute(c) != 0) return "execute failed: " + error_text(c);
    std::string out;
    for (;;) {
      WORD f = DbwFetch(c);
      if (f == kFetchEnd) break;
      if (f != kFetchOk) return out + "fetch failed: " + error_text(c);
      if (!out.empty()) out += ";";
      for (BYTE i = 0; i < n; ++i) {
        BYTE len = 0, st = 0;
        DbwFetchedLength(c, i + 1, &len, &st);
        if (i) out += "|";
        // A length of 0 is shown as NULL, so an empty text would look the same here.
        out += len ? std::string(bufs[i].data(), len) : "NULL";
      }
    }
    return out;
  }

  TempDirs dirs_;
};

}  // namespace tarn::dbclient::testing
