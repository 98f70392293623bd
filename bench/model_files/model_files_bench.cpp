// Save and open of a 100,000-item outline in each compression kind, and
// the run-length code on item-heap-like data.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "model/files/outline_file.h"
#include "model/files/rle.h"
#include "model/files/seg_io.h"
#include "model/outline.h"
#include "platform/kernel/msgbox.h"
#include "tools/appfile/appfile_tool.h"

namespace {

// Times saving and reopening one sample outline under each compression setting, then the
// run-length coder alone on a synthetic chunk. The folder and the outline are made on first use
// and shared by later runs. The setting is global, so each file benchmark sets it before it saves,
// and the argument in the file name keeps the files apart.
constexpr long kItems = 100000;

std::string Folder() {
  static std::string dir = [] {
    // mkdtemp writes the chosen name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char name[] = "/tmp/tarn-benchXXXXXX";
    return std::string(mkdtemp(name));
  }();
  return dir;
}

WORD Sample() {
  static WORD index = [] {
    // Installed before the first build or save, so that a message box is answered with IDOK
    // instead of waiting for a user.
    tarn::SetMessageBoxHandler([](HWND, const char*, const char*, UINT) { return IDOK; });
    return BuildSampleOutline(kItems, 500);
  }();
  return index;
}

void BM_Save(benchmark::State& state) {
  AppFileSetCompression(static_cast<int>(state.range(0)));
  WORD index = Sample();
  std::string path = Folder() + "/save" + std::to_string(state.range(0)) + ".app";
  for (auto _ : state)
    if (!OutlSaveToFile(index, path.c_str(), TRUE, FALSE)) state.SkipWithError("save failed");
  FILE* f = std::fopen(path.c_str(), "rb");
  std::fseek(f, 0, SEEK_END);
  state.counters["file_bytes"] = static_cast<double>(std::ftell(f));
  std::fclose(f);
  // The rate is per item, not per iteration: 100,000 items at 50 ms an iteration show as 2,000,000
  // a second.
  state.counters["items_per_s"] = benchmark::Counter(static_cast<double>(kItems), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Save)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_OpenAndReadAll(benchmark::State& state) {
  AppFileSetCompression(static_cast<int>(state.range(0)));
  WORD index = Sample();
  std::string path = Folder() + "/open" + std::to_string(state.range(0)) + ".app";
  OutlSaveToFile(index, path.c_str(), TRUE, FALSE);
  // Opening a file changes the current outline, so the sample's index is kept here and made
  // current again after the loop.
  WORD saved = OutlCurrentIndex();
  for (auto _ : state) {
    LONG opened = AppFileOpenPath(0, path.c_str(), TRUE, FALSE);
    // All segments are loaded as well, so the time covers the contents and not just the opening.
    if (opened <= 0 || !OutlLoadAllSegments()) state.SkipWithError("open failed");
    OutlFree(OutlCurrentHeaderHandle());
  }
  OutlMakeCurrent(saved);
  state.counters["items_per_s"] = benchmark::Counter(static_cast<double>(kItems), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_OpenAndReadAll)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

std::vector<BYTE> HeapLike() {
  std::vector<BYTE> b(kRleChunk);
  // Each 19 bytes hold 7 varied ones and 12 zeros, a mix of literals and runs: it starts 7, 38,
  // 69.
  for (size_t i = 0; i < b.size(); ++i) b[i] = i % 19 < 7 ? static_cast<BYTE>(i * 31 + 7) : 0;
  return b;
}

void BM_RleEncode(benchmark::State& state) {
  std::vector<BYTE> in = HeapLike(), out(kRleChunkWorst);
  for (auto _ : state) benchmark::DoNotOptimize(RleEncode(in.data(), out.data(), kRleChunk));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kRleChunk);
}
BENCHMARK(BM_RleEncode);

void BM_RleDecode(benchmark::State& state) {
  std::vector<BYTE> in = HeapLike(), code(kRleChunkWorst), out(kRleChunk);
  DWORD n = RleEncode(in.data(), code.data(), kRleChunk);
  for (auto _ : state) {
    DWORD used = 0, made = 0;
    RleDecode(out.data(), kRleChunk, code.data(), n, &used, &made);
    benchmark::DoNotOptimize(made);
  }
  // Counts decoded bytes, not coded ones, so the rate compares directly with the encoder's.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kRleChunk);
}
BENCHMARK(BM_RleDecode);

}  // namespace
