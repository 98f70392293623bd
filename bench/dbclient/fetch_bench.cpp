// Fetch rate through the client (compile, select buffers, execute, fetch)
// against the engine's own loop (sqlite3_step and column reads) on the same
// table. ClientOverEngine reports the time ratio of the two in one counter.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/dbclient/dbapiw.h"

using namespace tarn::dbclient;

namespace {

constexpr int kRows = 10000;

class Table {
 public:
  Table() {
    char tmpl[] = "/tmp/tarn-dbbench-XXXXXX";
    dir_ = mkdtemp(tmpl);
    setenv("TARN_DATADIR", dir_.c_str(), 1);
    setenv("TARN_WINDIR", dir_.c_str(), 1);
    path_ = dir_ + "/bench.db";
    sqlite3* db = nullptr;
    sqlite3_open(path_.c_str(), &db);
    sqlite3_exec(db,
                 "CREATE TABLE item (id INTEGER, name VARCHAR(30), price DOUBLE);"
                 "WITH RECURSIVE s(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM s WHERE x < 10000)"
                 " INSERT INTO item SELECT x, 'item number ' || x, x * 0.25 FROM s;",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    DbwStartup(nullptr);
    DbwConnect(&cursor_, "BENCH", 0);
    sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
  }
  ~Table() {
    sqlite3_close(db_);
    DbwShutdown();
    std::filesystem::remove_all(dir_);
  }
  static Table& get() {
    static Table t;
    return t;
  }

  // The engine's own loop; returns a checksum.
  int64_t engine_pass() {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db_, "SELECT id, name, price FROM item", -1, &st, nullptr);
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

  int64_t client_pass() {
    BYTE id[4];
    char name[31];
    double price;
    DbwCompile(cursor_, "SELECT id, name, price FROM item", 0);
    DbwSetSelectBuffer(cursor_, 1, kKindInt32, id, 4);
    DbwSetSelectBuffer(cursor_, 2, kKindString, name, 30);
    DbwSetSelectBuffer(cursor_, 3, kKindDouble, &price, 8);
    DbwExecute(cursor_);
    int64_t sum = 0;
    while (DbwFetch(cursor_) == kFetchOk) {
      int32_t v;
      std::memcpy(&v, id, 4);
      sum += v + name[0] + static_cast<int64_t>(price);
    }
    return sum;
  }

 private:
  std::string dir_, path_;
  sqlite3* db_ = nullptr;
  WORD cursor_ = 0;
};

void EngineStep(benchmark::State& state) {
  Table& t = Table::get();
  for (auto _ : state) benchmark::DoNotOptimize(t.engine_pass());
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(EngineStep)->Unit(benchmark::kMillisecond);

void ClientFetch(benchmark::State& state) {
  Table& t = Table::get();
  for (auto _ : state) benchmark::DoNotOptimize(t.client_pass());
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(ClientFetch)->Unit(benchmark::kMillisecond);

void ClientOverEngine(benchmark::State& state) {
  Table& t = Table::get();
  using clock = std::chrono::steady_clock;
  clock::duration engine{}, client{};
  for (auto _ : state) {
    auto a = clock::now();
    benchmark::DoNotOptimize(t.engine_pass());
    auto b = clock::now();
    benchmark::DoNotOptimize(t.client_pass());
    auto c = clock::now();
    engine += b - a;
    client += c - b;
  }
  state.counters["ratio"] = engine.count() ? static_cast<double>(client.count()) / engine.count() : 0;
}
BENCHMARK(ClientOverEngine)->Unit(benchmark::kMillisecond);

}  // namespace
