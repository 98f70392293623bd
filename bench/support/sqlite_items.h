// The benchmarks' SQLite item table: a scratch data folder holding bench.db
// with n rows of (id INTEGER, name VARCHAR(30), price DOUBLE), and the
// engine's own read of them, the baseline the client and the layer are
// measured against.
#pragma once

#include <sqlite3.h>
#include <stdlib.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

class BenchItemDatabase {
 public:
  // The folder is the data and settings folder of the client.
  BenchItemDatabase(const char* name, int rows) {
    std::string tmpl = std::string("/tmp/tarn-") + name + "-XXXXXX";
    dir_ = mkdtemp(tmpl.data());
    setenv("TARN_DATADIR", dir_.c_str(), 1);
    setenv("TARN_WINDIR", dir_.c_str(), 1);
    path_ = dir_ + "/bench.db";
    sqlite3* db = nullptr;
    sqlite3_open(path_.c_str(), &db);
    std::string make = "CREATE TABLE item (id INTEGER, name VARCHAR(30), price DOUBLE);"
                       "WITH RECURSIVE s(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM s WHERE x < " +
                       std::to_string(rows) + ") INSERT INTO item SELECT x, 'item number ' || x, x * 0.25 FROM s;";
    sqlite3_exec(db, make.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  ~BenchItemDatabase() { std::filesystem::remove_all(dir_); }
  BenchItemDatabase(const BenchItemDatabase&) = delete;
  BenchItemDatabase& operator=(const BenchItemDatabase&) = delete;

  const std::string& dir() const { return dir_; }
  const std::string& path() const { return path_; }

  // Every row through sqlite3_step and the column reads; a checksum.
  static int64_t EnginePass(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT id, name, price FROM item", -1, &st, nullptr);
    int64_t sum = 0;
    char name[31];
    while (sqlite3_step(st) == SQLITE_ROW) {
      sum += sqlite3_column_int64(st, 0);
      const unsigned char* t = sqlite3_column_text(st, 1);
      int n = sqlite3_column_bytes(st, 1);
      std::memcpy(name, t, n > 30 ? 30 : n);
      sum += name[0] + static_cast<int64_t>(sqlite3_column_double(st, 2));
    }
    sqlite3_finalize(st);
    return sum;
  }

 private:
  std::string dir_, path_;
};
