// Three programs written as applications and run by the engine, each
// beside the same work in C++: a loop of 10,000,000 turns, fib(32), and
// 200,000 appends to one String. The engine's time over C++'s is the
// counter "x_cpp", comparable across machines.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>

#include "builtins/contract.h"
#include "builtins/engine_routines.h"
#include "builtins/model_routines.h"
#include "builtins/table_routines.h"
#include "compiler/compiler.h"
#include "compiler/language_tables.h"
#include "compiler/model_routines.h"
#include "engine/compiler_routines.h"
#include "engine/builtin_table.h"
#include "engine/dispatch.h"
#include "engine/engine.h"
#include "engine/evaluator.h"
#include "engine/number_fast.h"
#include "engine/opcode_table.h"
#include "engine/run_globals.h"
#include "model/run_state.h"
#include "model/files/text_reader.h"
#include "model/outline.h"
#include "model/string_handles.h"
#include "platform/kernel/module.h"
#include "platform/numlib/number.h"
#include "table/window_routines.h"
#include "windows/model_routines.h"

namespace {

constexpr UINT kWork = 0x4000;  // TVM_User: the application's benchmark body

std::string Source(const char* file) {
  const char* top = std::getenv("TARN_SOURCE_DIR");
  std::string path = std::string(top ? top : TARN_SOURCE) + "/bench/engine/apps/" + file;
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}


// Reads, compiles and prepares the application; an error text when it
// cannot run.
std::string Prepare(const char* file) {
  static bool tables = CmpLoadLanguageTables(0);
  if (!tables) return "the language tables did not load";
  std::string text = Source(file);
  if (text.empty()) return std::string("no ") + file;
  OutlFreeAll();
  TextReadResult r = TextFormRead(text.data(), static_cast<DWORD>(text.size()), TextReadOptions{});
  if (!r.outline) return std::string("cannot read ") + file;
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
  LibInstallDispatchTable();
  WORD work = 0;
  if (!CmpCompileApplication(&work)) return std::string("cannot compile ") + file + ": " + CmpLastFailure();
  HstrFlush();  // the run's own string segments, as the run start makes them
  if (!RunCreateGlobals() || !RunBindSystemVars()) return "no globals";
  RunState = RunStateRecord{};
  RunState.running = TRUE;
  return "";
}

void Finish() {
  RunState.running = FALSE;
  RunFreeGlobals();
  OutlFreeAll();
}

// Runs the body once per iteration and sets x_cpp from the C++ time.
template <class Cpp>
void RunApp(benchmark::State& state, const char* file, Cpp cpp) {
  std::string why = Prepare(file);
  if (!why.empty()) {
    state.SkipWithError(why.c_str());
    Finish();
    return;
  }
  auto t0 = std::chrono::steady_clock::now();
  volatile long long sink = cpp();
  double cppSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  (void)sink;
  double engineSeconds = 0;
  for (auto _ : state) {
    auto s0 = std::chrono::steady_clock::now();
    LRESULT got = RunSendToActions(0, kWork, 0, 0);
    engineSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - s0).count();
    if (RunState.halted) {
      state.SkipWithError("the application stopped with a run-time error");
      break;
    }
    // A figure for work that went wrong would mean nothing.
    if (got != static_cast<LRESULT>(sink)) {
      state.SkipWithError(("the application answered " + std::to_string(got) + ", not " +
                           std::to_string(static_cast<long long>(sink))).c_str());
      break;
    }
  }
  if (state.iterations() && cppSeconds > 0) state.counters["x_cpp"] = engineSeconds / state.iterations() / cppSeconds;
  Finish();
}

long long CppLoop() {
  long long s = 0;
  for (long long i = 1; i <= 10000000; ++i) {
    benchmark::DoNotOptimize(i);
    s += (i * i) % 7;
  }
  return s;
}

long long CppFib(int n) {
  benchmark::DoNotOptimize(n);
  return n < 2 ? n : CppFib(n - 1) + CppFib(n - 2);
}

long long CppAppend() {
  std::string s;
  for (int i = 0; i < 200000; ++i) {
    s += "ab";
    benchmark::DoNotOptimize(s.data());
  }
  return static_cast<long long>(s.size());
}

void BM_Loop(benchmark::State& state) { RunApp(state, "loop.apt", CppLoop); }
void BM_Fib32(benchmark::State& state) { RunApp(state, "fib.apt", [] { return CppFib(32); }); }
void BM_Append200k(benchmark::State& state) { RunApp(state, "append.apt", CppAppend); }

BENCHMARK(BM_Loop)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Fib32)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Append200k)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
