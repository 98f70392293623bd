// Inserting and walking 100,000 items: ten windows in segments of their own
// under the root, each with 10,000 statements.
#include <benchmark/benchmark.h>

#include "model/item_insert.h"
#include "model/item_nav.h"
#include "model/outline.h"
#include "tests/model/support/tree_builder.h"

namespace {

constexpr int kWindows = 10;
constexpr int kPerWindow = 10000;

HITEM Build() {
  OutlCreate(0, TRUE, FALSE);
  HITEM root = modeltest::Root();
  HITEM window = 0;
  for (int w = 0; w < kWindows; ++w) {
    window = modeltest::AppendInOwnSegment(root, itype::FormWindow);
    HITEM prev = 0;
    for (int i = 0; i < kPerWindow; ++i) prev = modeltest::AppendAfter(window, prev, itype::SetStmt);
  }
  return root;
}

void BM_Insert100k(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(Build());
    state.PauseTiming();
    OutlFreeAll();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kWindows * (kPerWindow + 1));
}
BENCHMARK(BM_Insert100k)->Unit(benchmark::kMillisecond);

void BM_Walk100k(benchmark::State& state) {
  HITEM root = Build();
  long count = 0;
  for (auto _ : state) {
    count = 0;
    for (HITEM h = ItemNextInTree(root); h; h = ItemNextInTree(h)) ++count;
    benchmark::DoNotOptimize(count);
  }
  if (count != kWindows * (kPerWindow + 1)) state.SkipWithError("the walk missed items");
  state.SetItemsProcessed(state.iterations() * count);
  OutlFreeAll();
}
BENCHMARK(BM_Walk100k)->Unit(benchmark::kMillisecond);

// The same shape through the model's own insertion: functions in segments
// of their own, with their fixed children, and statements with their
// initial value records.
constexpr int kFunctions = 20;
constexpr int kPerFunction = 5000;  // statements carry a value block: 7 units each

void BM_ItemInsert100k(benchmark::State& state) {
  bool failed = false;
  for (auto _ : state) {
    OutlCreate(0, TRUE, FALSE);
    HITEM root = modeltest::Root();
    HITEM fn = 0;
    for (int w = 0; w < kFunctions && !failed; ++w) {
      fn = ItemInsert(root, fn, itype::IntFunName, nullptr, TRUE, TRUE, FALSE);
      HITEM prev = ItemLastChild(fn);
      for (int i = 0; i < kPerFunction && prev; ++i)
        prev = ItemInsert(fn, prev, itype::SetStmt, nullptr, FALSE, TRUE, FALSE);
      failed = !prev;
    }
    state.PauseTiming();
    OutlFreeAll();
    state.ResumeTiming();
    if (failed) break;
  }
  if (failed) state.SkipWithError("an insert failed");
  state.SetItemsProcessed(state.iterations() * kFunctions * kPerFunction);
}
BENCHMARK(BM_ItemInsert100k)->Unit(benchmark::kMillisecond);

}  // namespace
