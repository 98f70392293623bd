// Implode and explode throughput on text-like and binary data, with zlib's
// deflate and inflate on the same bytes as the reference ratio. The
// "ratio" counter is compressed size / original size.
#include "platform/dcl/dcl_memory.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
// 1,048,576 bytes, the exact length of both data sets; buffer sizes and ratios rely on it.
constexpr size_t kSize = 1 << 20;

// Source-like text: keywords, names and numbers on indented lines.
Bytes TextData() {
  // The list has 28 entries, and the draw below uses that number directly, so both must change
  // together.
  static const char* const kWords[] = {
      "If", "Else", "Set", "Call", "Return", "Loop", "Break", "When", "Function", "Parameters",
      "Local", "variables", "Number:", "String:", "Boolean:", "SalMessageBox", "hWndForm",
      "nIndex", "sName", "TRUE", "FALSE", "=", "+", "(", ")", ",", "dfCustomer", "pbOk"};
  // A fixed seed gives the same bytes in every run, which keeps ratios and times comparable.
  std::mt19937 rng(1);
  std::string s;
  while (s.size() < kSize) {
    s.append(rng() % 6 * 2, ' ');
    for (unsigned w = rng() % 6 + 1; w > 0; --w) {
      s += kWords[rng() % 28];
      // About one word in five gets a number joined to it, as in "nIndex512".
      s += rng() % 5 == 0 ? std::to_string(rng() % 1000) : "";
      s += ' ';
    }
    s += "\r\n";
  }
  // The loop ends only after a whole line, so the surplus is cut off here, possibly in the middle
  // of a word.
  s.resize(kSize);
  return Bytes(s.begin(), s.end());
}

// Heap-like binary: fixed-size records of small integers, handles and zeros.
Bytes BinaryData() {
  std::mt19937 rng(2);
  Bytes b;
  while (b.size() < kSize) {
    // Cleared for each record, so bytes not set below stay zero and give the compressors runs to
    // find.
    uint8_t rec[24] = {};
    rec[0] = static_cast<uint8_t>(rng() % 40);
    rec[2] = static_cast<uint8_t>(rng());
    rec[3] = static_cast<uint8_t>(rng() % 4);
    // The condition draws a new limit at each step, so long runs are rare. i never passes 18, well
    // inside the 24 bytes.
    for (int i = 8; i < 8 + static_cast<int>(rng() % 12); ++i) rec[i] = static_cast<uint8_t>(rng());
    rec[22] = 0x10;
    b.insert(b.end(), rec, rec + sizeof rec);
  }
  // 43,690 records fill 1,048,560 bytes, so the last record keeps only its first 16.
  b.resize(kSize);
  return b;
}

const Bytes& Data(int kind) {
  // Both sets are built together on the first call and then kept, so every benchmark works on the
  // same bytes.
  static const Bytes text = TextData(), binary = BinaryData();
  return kind == 0 ? text : binary;
}

void Label(benchmark::State& state, int kind, size_t compressed) {
  state.SetLabel(kind == 0 ? "text" : "binary");
  // Throughput counts original bytes in both directions, so packing and unpacking rates can be
  // compared. A packed size of 262,144 gives a ratio of 0.25.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kSize);
  state.counters["ratio"] = static_cast<double>(compressed) / kSize;
}

void BM_Implode(benchmark::State& state) {
  int kind = static_cast<int>(state.range(0));
  UINT dict = static_cast<UINT>(state.range(1));
  Bytes out;
  for (auto _ : state) {
    DclImplodeVector(Data(kind).data(), kSize, dict, &out);
    benchmark::DoNotOptimize(out.data());
  }
  Label(state, kind, out.size());
}

void BM_Explode(benchmark::State& state) {
  int kind = static_cast<int>(state.range(0));
  UINT dict = static_cast<UINT>(state.range(1));
  Bytes packed, out;
  // Packed once before the loop, so only the unpacking is timed.
  DclImplodeVector(Data(kind).data(), kSize, dict, &packed);
  Bytes dst(kSize);
  for (auto _ : state) {
    size_t produced = 0;
    DclExplodeMemory(packed.data(), packed.size(), dst.data(), dst.size(), &produced);
    benchmark::DoNotOptimize(dst.data());
  }
  Label(state, kind, packed.size());
}

void BM_Deflate(benchmark::State& state) {
  int kind = static_cast<int>(state.range(0));
  // compressBound gives zlib's worst-case size, so the output fits even if the data does not
  // shrink.
  Bytes out(compressBound(kSize));
  uLongf n = 0;
  for (auto _ : state) {
    // compress2 takes the room available in n and leaves the packed length there, so n must be set
    // again each time.
    n = out.size();
    compress2(out.data(), &n, Data(kind).data(), kSize, Z_DEFAULT_COMPRESSION);
    benchmark::DoNotOptimize(out.data());
  }
  Label(state, kind, n);
}

void BM_Inflate(benchmark::State& state) {
  int kind = static_cast<int>(state.range(0));
  Bytes packed(compressBound(kSize));
  uLongf packed_size = packed.size();
  compress2(packed.data(), &packed_size, Data(kind).data(), kSize, Z_DEFAULT_COMPRESSION);
  Bytes dst(kSize);
  for (auto _ : state) {
    // Reset in each iteration for the same reason: uncompress replaces the capacity with the
    // length it produced.
    uLongf n = dst.size();
    uncompress(dst.data(), &n, packed.data(), packed_size);
    benchmark::DoNotOptimize(dst.data());
  }
  Label(state, kind, packed_size);
}

// Four runs: text (0) and binary (1), each with dictionaries of 1,024 and 4,096 bytes.
BENCHMARK(BM_Implode)->ArgsProduct({{0, 1}, {1024, 4096}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Explode)->ArgsProduct({{0, 1}, {1024, 4096}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Deflate)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Inflate)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

}  // namespace
