// Fetch rate through the client (compile, select buffers, execute, fetch)
// against the engine's own loop (sqlite3_step and column reads) on the same
// table. ClientOverEngine reports the time ratio of the two in one counter.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <cstring>
#include <string>

#include "bench/support/sqlite_items.h"
#include "platform/dbclient/dbapiw.h"

using namespace tarn::dbclient;

namespace {

constexpr int kRows = 10000;

// Keeps one item table open through the client's cursor and through a direct SQLite connection, so
// that both loops read the same rows.
class Table {
 public:
  // items_ is built before the body runs, so the database is there when the client and SQLite open
  // it.
  Table() : items_("dbbench", kRows) {
    DbwStartup(nullptr);
    DbwConnect(&cursor_, "BENCH", 0);
    sqlite3_open_v2(items_.path().c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
  }
  ~Table() {
    sqlite3_close(db_);
    // Runs after the direct connection is closed; items_ is destroyed later still, once nothing
    // here has its database open.
    DbwShutdown();
  }
  static Table& get() {
    static Table t;
    return t;
  }

  // The engine's own loop; returns a checksum.
  int64_t engine_pass() { return BenchItemDatabase::EnginePass(db_); }

  // Compiles, binds the three columns and executes in each call, so a pass measures the full cost
  // of a query, not the fetches alone.
  int64_t client_pass() {
    BYTE id[4];
    // One byte longer than the length of 30 given to the client for this column.
    char name[31];
    double price;
    DbwCompile(cursor_, "SELECT id, name, price FROM item", 0);
    // Columns count from 1 in the order of the SELECT list. The buffers are locals that every
    // fetch fills again, so they must outlive the loop.
    DbwSetSelectBuffer(cursor_, 1, kKindInt32, id, 4);
    DbwSetSelectBuffer(cursor_, 2, kKindString, name, 30);
    DbwSetSelectBuffer(cursor_, 3, kKindDouble, &price, 8);
    DbwExecute(cursor_);
    int64_t sum = 0;
    while (DbwFetch(cursor_) == kFetchOk) {
      int32_t v;
      // The id arrives as raw bytes; copying them avoids reading a byte array as an integer at a
      // possibly unsuitable alignment.
      std::memcpy(&v, id, 4);
      // Uses all three columns: id 5, a name starting with 'A' (65) and price 2.75 add 5 + 65 + 2
      // = 72.
      sum += v + name[0] + static_cast<int64_t>(price);
    }
    return sum;
  }

 private:
  BenchItemDatabase items_;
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
  // The two passes alternate, so both totals come from the same stretch of running time.
  for (auto _ : state) {
    auto a = clock::now();
    benchmark::DoNotOptimize(t.engine_pass());
    auto b = clock::now();
    benchmark::DoNotOptimize(t.client_pass());
    auto c = clock::now();
    engine += b - a;
    client += c - b;
  }
  // Gives 0 instead of dividing when no engine time was measured.
  state.counters["ratio"] = engine.count() ? static_cast<double>(client.count()) / engine.count() : 0;
}
BENCHMARK(ClientOverEngine)->Unit(benchmark::kMillisecond);

}  // namespace
