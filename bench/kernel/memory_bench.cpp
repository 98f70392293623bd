// Hot paths of kernel memory: resolving far addresses (every far access of
// the run-time engine), small local blocks in a sub-heap (strings, property
// blocks), global blocks, and a Catch with and without a Throw.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/kernel/catch_throw.h"
#include "platform/kernel/far_address.h"
#include "platform/kernel/global_memory.h"
#include "platform/kernel/kernel_test_support.h"
#include "platform/kernel/local_heap.h"

namespace {

void BM_FarResolve(benchmark::State& state) {
  tarn::KernelMemoryReset();
  HGLOBAL h = GlobalAlloc(GHND, 200000);
  FARADDR a = FarAddrOf(h, 70000);
  for (auto _ : state) benchmark::DoNotOptimize(FarResolve(a, 16));
}
BENCHMARK(BM_FarResolve);

// Allocate n moveable blocks of mixed sizes in one sub-heap, then free them.
void BM_LocalAllocFree(benchmark::State& state) {
  tarn::KernelMemoryReset();
  HGLOBAL seg = GlobalAlloc(GHND, 40 + 168);
  LocalInit(seg, 40, 0);
  const int n = static_cast<int>(state.range(0));
  std::vector<HLOCAL> hs(n);
  for (auto _ : state) {
    for (int i = 0; i < n; ++i) hs[i] = LocalAllocIn(seg, LHND, 8 + (i * 37) % 120);
    for (int i = 0; i < n; i += 2) LocalFreeIn(seg, hs[i]);
    for (int i = 1; i < n; i += 2) LocalFreeIn(seg, hs[i]);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_LocalAllocFree)->Arg(16)->Arg(256);

void BM_LocalLockUnlock(benchmark::State& state) {
  tarn::KernelMemoryReset();
  HGLOBAL seg = GlobalAlloc(GHND, 40 + 168);
  LocalInit(seg, 40, 0);
  std::vector<HLOCAL> hs;
  for (int i = 0; i < 200; ++i) hs.push_back(LocalAllocIn(seg, LHND, 20));
  HLOCAL last = hs.back();
  for (auto _ : state) {
    benchmark::DoNotOptimize(LocalLockIn(seg, last));
    LocalUnlockIn(seg, last);
  }
}
BENCHMARK(BM_LocalLockUnlock);

void BM_GlobalAllocFree(benchmark::State& state) {
  tarn::KernelMemoryReset();
  for (auto _ : state) {
    HGLOBAL h = GlobalAlloc(GHND, 512);
    benchmark::DoNotOptimize(GlobalLock(h));
    GlobalUnlock(h);
    GlobalFree(h);
  }
}
BENCHMARK(BM_GlobalAllocFree);

void BM_CatchNoThrow(benchmark::State& state) {
  CATCHBUF buf;
  int x = 0;
  for (auto _ : state) benchmark::DoNotOptimize(Catch(buf, [&] { ++x; }));
}
BENCHMARK(BM_CatchNoThrow);

void BM_CatchThrow(benchmark::State& state) {
  CATCHBUF buf;
  for (auto _ : state) benchmark::DoNotOptimize(Catch(buf, [&] { Throw(buf, 3); }));
}
BENCHMARK(BM_CatchThrow);

}  // namespace
