// Compiling a generated application of 100,000 outline lines (functions
// with parameters, locals and statements, and forms with fields and
// message actions) through the compile driver, reported as lines per
// second and the process's peak memory.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "compiler/compiler.h"
#include "compiler/language_tables.h"
#include "compiler/model_routines.h"
#include "engine/compiler_routines.h"
#include "model/app_record.h"
#include "engine/evaluator.h"
#include "engine/opcode_table.h"
#include "model/run_state.h"
#include "model/files/text_reader.h"
#include "model/outline.h"
#include "model/string_handles.h"

namespace {

// Application tests this bound between whole functions and whole windows, so the text ends
// slightly past it, at 100,005 lines; the rate counter still counts 100,000.
constexpr int kLines = 100000;

// Depth 2 with "Variables" gives ".head 2 +  Variables"; nesting is carried by the number alone,
// so callers must add lines in outline order.
void Line(std::string& out, int& lines, int depth, const std::string& text) {
  out += ".head " + std::to_string(depth) + " +  " + text + "\n";
  ++lines;
}

// A name part of lower-case letters for a number, last letter first, so
// that names spread over the symbol table's buckets.
std::string Letters(int n) {
  // Base 26 with the lowest digit first: 0 gives "ax", 26 gives "abx" and 27 gives "bbx".
  // Different numbers give different names.
  std::string s;
  do {
    s += static_cast<char>('a' + n % 26);
    n /= 26;
  } while (n);
  return s + "x";
}

std::string Application() {
  std::string out;
  int lines = 0;
  Line(out, lines, 0, "Application Description: generated");
  Line(out, lines, 1, "Outline Version - 4.0.22");
  Line(out, lines, 1, "Global Declarations");
  Line(out, lines, 2, "Variables");
  for (int i = 0; i < 200; ++i) Line(out, lines, 3, "Number: nGlobal" + std::to_string(i));
  Line(out, lines, 2, "Internal Functions");
  int f = 0;
  // The 205 lines so far and 50 for each function pass 50,000 after 996 functions, at 50,005.
  while (lines < kLines / 2) {
    ++f;
    Line(out, lines, 3, "Function: fn" + Letters(f));
    Line(out, lines, 4, "Returns");
    Line(out, lines, 5, "Number:");
    Line(out, lines, 4, "Parameters");
    // Names of their own: one bucket's packed block holds at most 64 KB.
    const std::string a = "n" + Letters(3 * f), b = "n" + Letters(3 * f + 1), l = "n" + Letters(3 * f + 2);
    // Steps of three keep the names of different functions apart: f = 1 takes 3, 4 and 5, giving
    // ndx, nex and nfx.
    Line(out, lines, 5, "Number: " + a);
    Line(out, lines, 5, "Number: " + b);
    Line(out, lines, 4, "Local variables");
    Line(out, lines, 5, "Number: " + l);
    Line(out, lines, 4, "Actions");
    for (int k = 0; k < 8; ++k) {
      Line(out, lines, 5, "While " + a + " < " + b + " + " + std::to_string(k));
      // The remainder keeps the name within nGlobal0 to nGlobal199, the globals declared above.
      Line(out, lines, 6, "If " + l + " > nGlobal" + std::to_string((f + k) % 200) + " * 2");
      Line(out, lines, 7, "Return " + a + " + " + b + " * " + l);
      Line(out, lines, 6, "Else If " + a + " = " + b + " OR " + l + " <= " + std::to_string(k));
      Line(out, lines, 7, "Return (" + a + " - " + b + ") / 2");
    }
    Line(out, lines, 5, "Return " + a + " * " + a + " + " + b);
  }
  int w = 0;
  // A window takes 40 lines, so 1,250 of them bring 50,005 to 100,005.
  while (lines < kLines) {
    Line(out, lines, 1, "Form Window: frm" + Letters(w));
    ++w;
    Line(out, lines, 2, "Contents");
    // w has already been raised, hence w - 1: the first window gets fields 0 and 1, the second 2
    // and 3.
    for (int i = 0; i < 2; ++i) Line(out, lines, 3, "Data Field: df" + Letters(2 * (w - 1) + i));
    const std::string clicks = "nClicks" + Letters(w - 1);
    Line(out, lines, 2, "Window Variables");
    Line(out, lines, 3, "Number: " + clicks);
    Line(out, lines, 2, "Message Actions");
    Line(out, lines, 3, "On TVM_Create");
    Line(out, lines, 4, "If " + clicks + " > 10");
    Line(out, lines, 5, "Return " + clicks + " + nGlobal1");
    for (int m = 0; m < 10; ++m) {
      Line(out, lines, 3, "On " + std::to_string(0x4000 + m));
      Line(out, lines, 4, "If " + clicks + " > " + std::to_string(m));
      Line(out, lines, 5, "Return " + clicks + " * 2");
    }
  }
  return out;
}

// VmHWM is the high-water mark of the whole process, so it includes building the text and the
// outline, and memory freed earlier still counts. The result is 0 when the status file cannot be
// opened.
long PeakKilobytes() {
  FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return 0;
  char line[256];
  long kb = 0;
  while (std::fgets(line, sizeof line, f))
    if (std::strncmp(line, "VmHWM:", 6) == 0) kb = std::atol(line + 6);
  std::fclose(f);
  return kb;
}

void BM_CompileApplication100kLines(benchmark::State& state) {
  RunState.quietEvaluation = TRUE;
  RunAllocAppRecord();
  RunAllocEvalStack();
  RunInitOpcodeTable();
  CmpInstallModelRoutines();
  RunInstallCompilerRoutines();
  CmpLoadLanguageTables(0);
  CmpPrepareBuffers();
  std::string text = Application();
  BOOL compiled = TRUE;
  for (auto _ : state) {
    // Each iteration compiles a freshly read outline; dropping the previous one with its strings
    // and reading the text again stay outside the timing.
    state.PauseTiming();
    OutlFreeAll();
    HstrFreeSegments();
    TextReadResult r = TextFormRead(text.data(), static_cast<DWORD>(text.size()), TextReadOptions{});
    OutlSetApplicationOutline(r.outline);
    state.ResumeTiming();
    WORD work = 0;
    // After one failure the && skips further compiles, and the error is reported once the loop has
    // ended.
    compiled = compiled && CmpCompileApplication(&work);
  }
  if (!compiled) state.SkipWithError(CmpLastFailure());
  state.counters["lines/s"] = benchmark::Counter(static_cast<double>(kLines) * state.iterations(), benchmark::Counter::kIsRate);
  state.counters["peak MB"] = static_cast<double>(PeakKilobytes()) / 1024.0;
  OutlFreeAll();
  CmpFreeBuffers();
  RunFreeOpcodeTable();
  RunFreeEvalStack();
  RunFreeAppRecord();
}
BENCHMARK(BM_CompileApplication100kLines)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
