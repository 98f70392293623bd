// Array elements stored and read per second: a fixed Number array walked
// end to end, and a dynamic one growing as it is filled.
#include <benchmark/benchmark.h>

#include "engine/arrays.h"
#include "platform/numlib/number.h"

namespace {

void BM_FixedArrayPutGet(benchmark::State& state) {
  const LONG n = 10000;
  WORD id = ArrCreate(13, 0, n - 1, ARR_NUMBER, 0);
  NUMBER v;
  NumFromText(&v, "12.5");
  BYTE out[13];
  for (auto _ : state) {
    for (LONG i = 0; i < n; ++i) {
      ArrPutElement(13, v.b, i, id);
      WORD len = 13;
      ArrGetElement(&len, out, i, id);
    }
    benchmark::DoNotOptimize(out);
  }
  state.SetItemsProcessed(state.iterations() * n * 2);
  ArrFree(id);
}
BENCHMARK(BM_FixedArrayPutGet);

void BM_DynamicArrayFill(benchmark::State& state) {
  const LONG n = 10000;
  NUMBER v;
  NumFromText(&v, "7");
  for (auto _ : state) {
    WORD id = ArrCreate(13, 0, kArrDynamic, ARR_NUMBER, 0);
    for (LONG i = 0; i < n; ++i) ArrPutElement(13, v.b, i, id);
    ArrFree(id);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_DynamicArrayFill);

}  // namespace
