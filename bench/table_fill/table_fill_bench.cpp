// A table window filled from a 200,000-row SQLite table through the SQL
// fill: the first page shows after fetching only the rows it needs, and
// scrolling fetches on demand; a complete fill against the plain client
// fetch of the same rows (FillOverClient: the time ratio). The table
// numbers rows in 16 bits, so a complete fill holds its first 0x7FF0 rows.
//
// The table is made as an application's item table is: the designer's run
// hooks take its notices (a discarded row's among them), so its owner, a
// plain form window, never sees them. CompleteFillBare keeps the table
// without those hooks, its notices sent to an owner that records them.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <string>

#include "bench/support/sqlite_items.h"
#include "builtins/engine_routines.h"
#include "builtins/model_routines.h"
#include "builtins/table_routines.h"
#include "compiler/compile_scopes.h"
#include "compiler/compiler.h"
#include "compiler/language_tables.h"
#include "compiler/model_routines.h"
#include "compiler/symbol_table.h"
#include "data/engine_routines.h"
#include "data/sql_builtins.h"
#include "data/sql_handles.h"
#include "data/table_fill.h"
#include "designer/engine_routines.h"
#include "designer/model_routines.h"
#include "designer/table_hooks.h"
#include "engine/compiler_routines.h"
#include "engine/evaluator.h"
#include "engine/opcode_table.h"
#include "model/run_state.h"
#include "model/outline.h"
#include "model/string_handles.h"
#include "platform/dbclient/dbapiw.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/far_address.h"
#include "platform/kernel/global_memory.h"
#include "platform/kernel/module.h"
#include "platform/user/test_support.h"
#include "table/run_builtins.h"
#include "table/run_fetch.h"
#include "table/table_window.h"
#include "table/tbl_instance.h"
#include "table/window_routines.h"
#include "windows/model_routines.h"
#include "windows/tbl_messages.h"

namespace {

constexpr int kRows = 200000;
constexpr int kTableRows = TBL_MaxRow;
constexpr const char* kSelect = "SELECT id, name, price FROM item";

int fetched = 0;
int CountingFetch(int id, HWND table, LONG row) {
  ++fetched;
  return TblDefaultFetch(id, table, row);
}

class World {
 public:
  World() : items_("fillbench", kRows) {
    CmpLoadLanguageTables(0);
    CmpPrepareBuffers();
    OutlCreate(0, TRUE, FALSE);
    HstrAttachSegments();
    RunAllocEvalStack();
    RunInitOpcodeTable();
    // The routine tables as the program's start-up fills them.
    CmpInstallModelRoutines();
    WndInstallModelRoutines();
    RunInstallCompilerRoutines();
    TblInstallWindowRoutines();
    LibInstallModelRoutines();
    LibInstallTableRoutines();
    LibInstallEngineRoutines();
    DbInstallEngineRoutines();
    FedInstallModelRoutines();
    FedInstallEngineRoutines();
    globals_ = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 4096);
    RunRegs.globals = GlobalLockFar(globals_);
    WORD size = 0;
    CmpSymbolsBegin(&size);
    CmpSymbolsPack();
    RunState.running = TRUE;
    tarn::dbclient::DbwStartup(nullptr);
    DbCursorTableCreate();
    DbInstallTableBuiltins();
    tarn::user::reset_for_tests();
    TblRegisterTableClasses(tarn::ProgramInstance());
    tarn::user::register_recording_class("Owner");
    recorder_ = CreateWindow("Owner", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480, 0, 0, 0, nullptr);
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = "Form";
    RegisterClass(&wc);
    form_ = CreateWindow("Form", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480, 0, 0, 0, nullptr);
    WORD cursor = 0;
    tarn::dbclient::DbwConnectParts(&cursor, "BENCH", "", "", FALSE);
    client_ = cursor;
  }
  ~World() {
    tarn::dbclient::DbwDisconnect(client_);
    DbCloseAll();
    tarn::dbclient::DbwShutdown();
  }
  static World& get() {
    static World w;
    return w;
  }

  // A table of 20 rows on the screen, filled as asked; bare: without the
  // designer's hooks, on the recording owner.
  HWND Fill(LONG method, bool bare = false) {
    TblCreateRecord r{};
    r.viewKind = TBL_ViewColumns;
    r.flagsA = TCR_Live | TCR_Discard;
    r.rowSetSize = 100;
    r.rowHeaderColumn = 0xFFFF;
    HWND t = CreateWindow(TBL_ChildTableClass, "", WS_CHILD | WS_VISIBLE, 0, 0, 600, 400,
                          bare ? recorder_ : form_, 0, tarn::ProgramInstance(), &r);
    TblInstallItemHooks(t, TRUE);
    if (!bare) FedAttachTableHooks(t, TRUE, FALSE, 3);
    SendMessage(t, TBL_SetHook, TBL_HookFetch, reinterpret_cast<LPARAM>(&CountingFetch));
    WORD h = 0;
    DbConnectAs(&h, "BENCH", "", "");
    fetched = 0;
    TevTblPopulate(t, h, kSelect, method);
    return t;
  }
  void Done(HWND t) {
    WORD h = TblGetSqlHandle(t);
    DestroyWindow(t);
    SqlDisconnect(h);
  }

  // The same rows through the client alone, into select buffers.
  int64_t ClientPass(int rows) {
    tarn::dbclient::DbwCompile(client_, kSelect, 0);
    char id[12], name[32], price[28];
    tarn::dbclient::DbwSetSelectBuffer(client_, 1, 1, id, sizeof id);
    tarn::dbclient::DbwSetSelectBuffer(client_, 2, 1, name, sizeof name);
    tarn::dbclient::DbwSetSelectBuffer(client_, 3, 1, price, sizeof price);
    tarn::dbclient::DbwExecute(client_);
    int64_t n = 0, sum = 0;
    while (n < rows && tarn::dbclient::DbwFetch(client_) == 0) ++n, sum += name[0] + id[0] + price[0];
    return sum + n;
  }

 private:

  BenchItemDatabase items_;
  HGLOBAL globals_ = 0;
  HWND recorder_ = 0;
  HWND form_ = 0;
  WORD client_ = 0;
};

void FirstPage(benchmark::State& state) {
  World& w = World::get();
  for (auto _ : state) {
    HWND t = w.Fill(TBL_FillNormal);
    UpdateWindow(t);
    state.counters["rows_fetched"] = fetched;
    w.Done(t);
  }
}
BENCHMARK(FirstPage)->Unit(benchmark::kMillisecond);

// Page Down through the first 2,000 rows: each page fetches what it shows.
void ScrollOnDemand(benchmark::State& state) {
  World& w = World::get();
  for (auto _ : state) {
    HWND t = w.Fill(TBL_FillNormal);
    UpdateWindow(t);
    SetFocus(t);
    while (fetched < 2000) {
      int before = fetched;
      SendMessage(t, WM_KEYDOWN, VK_NEXT, 0);
      UpdateWindow(t);
      if (fetched == before) break;
    }
    state.counters["rows_fetched"] = fetched;
    w.Done(t);
  }
}
BENCHMARK(ScrollOnDemand)->Unit(benchmark::kMillisecond);

void CompleteFill(benchmark::State& state) {
  World& w = World::get();
  for (auto _ : state) {
    HWND t = w.Fill(TBL_FillAll);
    state.counters["rows_fetched"] = fetched;
    w.Done(t);
  }
  state.SetItemsProcessed(state.iterations() * kTableRows);
}
BENCHMARK(CompleteFill)->Unit(benchmark::kMillisecond);

void CompleteFillBare(benchmark::State& state) {
  World& w = World::get();
  for (auto _ : state) {
    HWND t = w.Fill(TBL_FillAll, true);
    state.counters["rows_fetched"] = fetched;
    w.Done(t);
  }
  state.SetItemsProcessed(state.iterations() * kTableRows);
}
BENCHMARK(CompleteFillBare)->Unit(benchmark::kMillisecond);

void ClientFetch(benchmark::State& state) {
  World& w = World::get();
  for (auto _ : state) benchmark::DoNotOptimize(w.ClientPass(kTableRows));
  state.SetItemsProcessed(state.iterations() * kTableRows);
}
BENCHMARK(ClientFetch)->Unit(benchmark::kMillisecond);

// One complete fill against the client's fetch of the same rows.
void FillOverClient(benchmark::State& state) {
  World& w = World::get();
  double ratio = 0;
  for (auto _ : state) {
    auto a = std::chrono::steady_clock::now();
    HWND t = w.Fill(TBL_FillAll);
    auto b = std::chrono::steady_clock::now();
    w.Done(t);
    auto c = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(w.ClientPass(kTableRows));
    auto d = std::chrono::steady_clock::now();
    ratio = std::chrono::duration<double>(b - a).count() / std::chrono::duration<double>(d - c).count();
  }
  state.counters["ratio"] = ratio;
}
BENCHMARK(FillOverClient)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
