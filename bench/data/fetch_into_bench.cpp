// 200,000 rows of three columns fetched into an application's variables
// through the data access layer (prepare with an INTO list, fetch by
// fetch), against the same loop written on the SQLite API into C
// variables. LayerOverC reports the time ratio of the two.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <cstring>
#include <string>

#include "bench/support/sqlite_items.h"
#include "compiler/compiler.h"
#include "compiler/language_tables.h"
#include "compiler/compile_scopes.h"
#include "compiler/symbol_table.h"
#include "data/sql_builtins.h"
#include "data/sql_handles.h"
#include "engine/evaluator.h"
#include "engine/opcode_table.h"
#include "engine/registers.h"
#include "model/run_state.h"
#include "model/string_handles.h"
#include "platform/dbclient/dbapiw.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/far_address.h"
#include "platform/kernel/global_memory.h"
#include "platform/numlib/number.h"

namespace {

constexpr int kRows = 200000;
constexpr WORD kNumberVar = 172, kStringVar = 206;

// Holds one database with two ways into it: db_ is the plain SQLite connection for the C loop,
// handle_ the connection of the data access layer.
class World {
 public:
  World() : items_("databench", kRows) {
    sqlite3_open_v2(items_.path().c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);

    CmpLoadLanguageTables(0);
    CmpPrepareBuffers();
    RunAllocEvalStack();
    RunInitOpcodeTable();
    globals_ = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 4096);
    // Var adds symbol offsets to this address, so it must be set before a variable is read or
    // written.
    RunRegs.globals = GlobalLockFar(globals_);
    WORD size = 0;
    CmpSymbolsBegin(&size);
    HITEM item = 100;
    for (auto [type, name] : {std::pair{kNumberVar, "nId"}, {kStringVar, "sName"}, {kNumberVar, "nPrice"}}) {
      SymbolInfo s;
      s.item = ++item;
      s.flags = kSymGlobal;
      s.itemType = type;
      // The symbol's value is its offset in the globals block. It starts after the space
      // CmpSymbolsBegin reports and grows by the size of each type.
      s.value = size;
      size = static_cast<WORD>(size + CmpValueSizeOfType(type));
      CmpDeclareName(name, s, FALSE);
    }
    CmpSymbolsPack();
    SetString("SqlDatabase", "BENCH");
    RunState.running = TRUE;
    tarn::dbclient::DbwStartup(nullptr);
    SqlConnect(&handle_);
  }
  // The layer's connections close before its client library shuts down. items_ is destroyed after
  // this body, so db_ is closed while the database object still exists.
  ~World() {
    DbCloseAll();
    tarn::dbclient::DbwShutdown();
    sqlite3_close(db_);
  }
  // Built on the first call and shared by the three benchmarks, so setup falls outside their timed
  // loops.
  static World& get() {
    static World w;
    return w;
  }

  int64_t c_pass() { return BenchItemDatabase::EnginePass(db_); }

  // The statement is prepared anew in each pass, so that cost is part of the measured time. The
  // INTO names must be the ones declared in the constructor.
  int64_t layer_pass() {
    SqlPrepareAndExecute(handle_, "SELECT id, name, price FROM item INTO :nId, :sName, :nPrice");
    LONG code = 0;
    int64_t rows = 0;
    while (SqlFetchNext(handle_, &code)) ++rows;
    // Adding a byte of nId ties the result to the fetched data; the sum is therefore not a plain
    // row count.
    return rows + Var("nId")[0];
  }

 private:
  // Asks for 13 bytes, the size of a Number, even when the variable is a String holding a
  // four-byte handle.
  BYTE* Var(const char* name) {
    SymbolInfo s;
    CmpLookupName(name, &s);
    return static_cast<BYTE*>(FarResolve(FarAdd(RunRegs.globals, static_cast<LONG>(s.value)), 13));
  }
  void SetString(const char* name, const char* text) {
    // The length includes the closing zero, so "BENCH" takes 6 bytes.
    DWORD n = static_cast<DWORD>(std::strlen(text) + 1);
    HSTRING h = HstrCreate(n);
    HstrAssign(h, text, n);
    HstrAddRef(h);
    tarn::put32(Var(name), h);
  }

  BenchItemDatabase items_;
  sqlite3* db_ = nullptr;
  HGLOBAL globals_ = 0;
  WORD handle_ = 0;
};

void CFetch(benchmark::State& state) {
  World& w = World::get();
  for (auto _ : state) benchmark::DoNotOptimize(w.c_pass());
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(CFetch)->Unit(benchmark::kMillisecond);

void LayerFetchInto(benchmark::State& state) {
  World& w = World::get();
  for (auto _ : state) benchmark::DoNotOptimize(w.layer_pass());
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(LayerFetchInto)->Unit(benchmark::kMillisecond);

// Both passes run in every iteration, so a change in machine load tends to touch both. The ratio
// is taken from the summed times: 30 ms over 20 ms gives 1.5. The time reported per iteration
// covers the two together.
void LayerOverC(benchmark::State& state) {
  World& w = World::get();
  using clock = std::chrono::steady_clock;
  clock::duration c{}, layer{};
  for (auto _ : state) {
    auto a = clock::now();
    benchmark::DoNotOptimize(w.c_pass());
    auto b = clock::now();
    benchmark::DoNotOptimize(w.layer_pass());
    auto d = clock::now();
    c += b - a;
    layer += d - b;
  }
  state.counters["ratio"] = c.count() ? static_cast<double>(layer.count()) / c.count() : 0;
}
BENCHMARK(LayerOverC)->Unit(benchmark::kMillisecond);

}  // namespace
