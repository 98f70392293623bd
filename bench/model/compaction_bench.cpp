// Compacting an item heap segment before a save: 5,000 items with data
// blocks, every other block freed.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "model/item_common.h"
#include "model/item_heap.h"
#include "model/outline.h"
#include "model/segments.h"
#include "model/unit_heap.h"
#include "tests/model/support/tree_builder.h"

namespace {

// Times ItemHeapCompact on a segment full of holes. Compaction uses up the fragmentation it is
// given, so each iteration builds a fresh outline and frees it again, both with the timer paused.
constexpr int kItems = 5000;

WORD BuildFragmented() {
  OutlCreate(0, TRUE, FALSE);
  HITEM root = modeltest::Root();
  WORD desc = HITEM_SEG(root);
  std::vector<HITEM> items;
  HITEM prev = 0;
  for (int i = 0; i < kItems; ++i) {
    prev = modeltest::AppendAfter(root, prev, itype::SetStmt);
    BYTE* base = OutlSegSelector(desc);
    // Lengths cycle from 8 to 24 bytes, so the freed holes differ in size: i = 16 gives 24, i = 17
    // gives 8 again.
    WORD len = static_cast<WORD>(8 + i % 17);
    WORD block = UnitHeapAlloc(desc, len, base);
    BYTE* rec = ItemPtr(prev);
    // A record with f1Short clear has a data block, found through Attr and AttrLength; the flag is
    // set again once the block is freed.
    rec[irec::Flags1] &= static_cast<BYTE>(~irec::f1Short);
    tarn::put16(rec + irec::Attr, block);
    tarn::put16(rec + irec::AttrLength, len);
    items.push_back(prev);
  }
  BYTE* base = OutlSegSelector(desc);
  // Freeing the even items leaves 2,500 holes between live blocks.
  for (size_t i = 0; i < items.size(); i += 2) {
    BYTE* rec = ItemPtr(items[i]);
    UnitHeapFree(base, tarn::get16(rec + irec::Attr));
    rec[irec::Flags1] |= irec::f1Short;
    rec[irec::Attr] = 0;
  }
  return desc;
}

void BM_CompactSegment(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    WORD desc = BuildFragmented();
    BYTE* base = OutlSegSelector(desc);
    state.ResumeTiming();
    benchmark::DoNotOptimize(ItemHeapCompact(base, desc));
    state.PauseTiming();
    OutlFreeAll();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_CompactSegment)->Unit(benchmark::kMillisecond);

}  // namespace
