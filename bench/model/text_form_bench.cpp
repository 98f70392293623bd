// Reading and writing the text form of a 100,000-line application: 200
// functions of 500 statements each.
#include <benchmark/benchmark.h>

#include <string>

#include "model/outline.h"
#include "model/files/text_reader.h"
#include "model/files/text_writer.h"

namespace {

// Times TextFormRead and TextFormWrite on a generated source. The read benchmark parses the same
// text in each iteration and drops the outline off the clock; the write benchmark reads it once,
// then writes that outline repeatedly.
constexpr int kFunctions = 200;
constexpr int kStatements = 500;

std::string Source() {
  std::string s = ".head 0 +  Application Description: Bench\r\n.head 1 +  Global Declarations\r\n"
                  ".head 2 +  Internal Functions\r\n";
  for (int f = 0; f < kFunctions; ++f) {
    s += ".head 3 +  Function: F" + std::to_string(f) + "\r\n.head 4 +  Actions\r\n";
    for (int i = 0; i < kStatements; ++i) s += ".head 5 -  Set n = n + " + std::to_string(i) + "\r\n";
  }
  return s;
}

void BM_ReadText100k(benchmark::State& state) {
  std::string text = Source();
  for (auto _ : state) {
    TextReadResult r = TextFormRead(text.data(), static_cast<DWORD>(text.size()), TextReadOptions{});
    benchmark::DoNotOptimize(r.outline);
    state.PauseTiming();
    OutlFreeAll();
    state.ResumeTiming();
  }
  // Each function counts its own line, its Actions line and 500 statements: 200 * 502 = 100,400
  // items, without the three lines at the top.
  state.SetItemsProcessed(state.iterations() * kFunctions * (kStatements + 2));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ReadText100k)->Unit(benchmark::kMillisecond);

void BM_WriteText100k(benchmark::State& state) {
  std::string text = Source();
  TextReadResult r = TextFormRead(text.data(), static_cast<DWORD>(text.size()), TextReadOptions{});
  // TextFormWrite is handed no outline, so without a successful read there would be nothing
  // meaningful to time.
  if (!r.outline) {
    state.SkipWithError("the source did not read");
    return;
  }
  for (auto _ : state) {
    // A new string in each iteration makes the growth of the output part of the measured time.
    std::string out;
    TextFormWrite(&out, TextWriteOptions{});
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * kFunctions * (kStatements + 2));
  OutlFreeAll();
}
BENCHMARK(BM_WriteText100k)->Unit(benchmark::kMillisecond);

}  // namespace
