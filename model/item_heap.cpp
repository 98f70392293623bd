/*
 * Finds the blocks that the item records of a heap segment refer to, has blocks moved, and
 * rewrites the references to match. The range move and the compaction start from the same
 * collection pass, which keeps only references to the start of a block in use. A record names
 * blocks by unit number in its Attr word and its property fields, so both places have to be
 * remapped after a move.
 */
#include "model/item_heap.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "model/heap_layout.h"
#include "model/item_common.h"
#include "model/memory.h"
#include "model/outline_state.h"
#include "model/property_fields.h"
#include "model/type_info.h"
#include "model/unit_heap.h"

using namespace heap;

namespace {

constexpr DWORD kTablePrefix = 4;

// Only objects keep property records (and items turned into comments keep
// theirs), so only their records can refer to further blocks.
bool MayHoldPropertyRecord(const BYTE* rec) {
  WORD type = tarn::get16(rec + irec::Type);
  return type == itype::Remark || type == itype::TextItem || (ItemTypeIsValid(type) && ItemTypeHasPropertyRecord(type));
}

// The Attr of a link record holds the handle of the real item, so treating it as a block reference
// would corrupt that handle.
bool Skipped(const BYTE* rec) { return rec[irec::Flags1] & (irec::f1Free | irec::f1Short | irec::f1Link); }

// Calls f(unit) for each item record of the segment.
template <class F>
void ForEachRecord(const BYTE* base, F f) {
  // The segment header stands in for the record before the first one; a next unit of 0 ends the
  // walk.
  for (WORD u = UnitHeapNextRecord(base, kSegHeaderUnit, kSegHeaderBytes); u;
       u = UnitHeapNextRecord(base, u, irec::kBytes))
    f(u);
}


}  // namespace

namespace {

// The references of the heap's item records to blocks in [low, high], each
// {block, second word} as block | second << 16, sorted by block (stable).
// Only references to blocks in use at a block start of this heap count:
// anything else an item record holds is not a block to move.
std::vector<DWORD> CollectRefs(BYTE* base, WORD desc, WORD low, WORD high, BOOL withOwners) {
  DWORD limit = LastWholeUnit(std::min(GlobalSize(W(base, hhHandle)), kMaxSegment));
  std::vector<bool> inUse(limit + 1, false);
  // Marks the start unit of blocks in use. A size of 0 would keep the walk in place forever, and
  // one past the limit would leave the bitmap, so either ends it.
  for (DWORD u = W(base, hhBlockStart); u < limit && !IsEndMarker(base, u);) {
    WORD s = BlockSize(base, u);
    if (s == 0 || u + s > limit) break;
    if (!BlockFree(base, u) && !(u % kTileUnits == 0 && s == 1)) inUse[u] = true;
    u += s;
  }
  auto used = [&](WORD b) { return b < inUse.size() && inUse[b]; };
  std::vector<DWORD> refs;
  BYTE fields[4 * 100];  // far more than any property record has
  ForEachRecord(base, [&](WORD u) {
    const BYTE* rec = base + kUnit * u;
    if (Skipped(rec)) return;
    // With owners, record unit 10 referring to block 0x0120 gives 0x000A0120; without them the
    // upper half is 0.
    DWORD owner = withOwners ? DWORD{u} << 16 : 0;
    WORD block = tarn::get16(rec + irec::Attr);
    if (block >= low && block <= high && used(block)) refs.push_back(block | owner);
    if (!MayHoldPropertyRecord(rec)) return;
    WORD added = ItemListFieldBlocks(MAKEHITEM(desc, u), fields, low, high);
    for (WORD i = 0; i < added; ++i) {
      WORD b = tarn::get16(fields + 4 * i);
      if (used(b)) refs.push_back(b | owner);
    }
  });
  // Only the low word is compared, so entries for the same block keep the order in which their
  // records were visited.
  if (!std::is_sorted(refs.begin(), refs.end(), [](DWORD a, DWORD b) { return (a & 0xFFFF) < (b & 0xFFFF); }))
    std::stable_sort(refs.begin(), refs.end(), [](DWORD a, DWORD b) { return (a & 0xFFFF) < (b & 0xFFFF); });
  return refs;
}

}  // namespace

BYTE* ItemHeapCollectRefs(BYTE* base, WORD desc, WORD& count, HGLOBAL& handle, WORD low, WORD high,
                          BOOL withOwners) {
  count = 0;
  std::vector<DWORD> refs = CollectRefs(base, desc, low, high, withOwners);
  // Room for at least one entry is requested, so an empty result still gives a table and null
  // means that the allocation failed. The block stays locked until ItemHeapFreeRefs.
  handle = MemGlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kTablePrefix + 4 * std::max<DWORD>(refs.size(), 1));
  if (!handle) return nullptr;
  BYTE* t = static_cast<BYTE*>(GlobalLock(handle));
  BYTE* entries = t + kTablePrefix;
  for (size_t i = 0; i < refs.size(); ++i) tarn::put32(entries + 4 * i, refs[i]);
  tarn::put32(t, static_cast<DWORD>(refs.size()));
  count = static_cast<WORD>(refs.size());
  return entries;
}

void ItemHeapFreeRefs(HGLOBAL table) {
  if (!table) return;
  GlobalUnlock(table);
  GlobalFree(table);
}

WORD RefTableLookup(const BYTE* table, WORD count, WORD block, BOOL sorted) {
  if (!sorted) {
    for (WORD i = 0; i < count; ++i)
      if (tarn::get16(table + 4 * i) == block) return tarn::get16(table + 4 * i + 2);
    return 0;
  }
  // These are signed because hi becomes -1 for an empty table or a block below the first entry.
  int lo = 0, hi = count - 1;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    WORD b = tarn::get16(table + 4 * mid);
    if (b == block) return tarn::get16(table + 4 * mid + 2);
    if (b < block) lo = mid + 1;
    else hi = mid - 1;
  }
  return 0;
}

BOOL ItemHeapMoveBlocks(BYTE*& base, WORD first, WORD last, WORD desc) {
  // Entries are grouped by owner so that each owner's references are
  // rewritten together.
  std::vector<DWORD> entries = CollectRefs(base, desc, first, last, TRUE);
  if (entries.empty()) return FALSE;
  std::stable_sort(entries.begin(), entries.end(), [](DWORD a, DWORD b) { return (a >> 16) < (b >> 16); });
  BOOL firstMoved = FALSE;
  size_t i = 0;
  while (i < entries.size()) {
    WORD owner = static_cast<WORD>(entries[i] >> 16);
    size_t j = i;
    std::vector<BYTE> pairs;
    while (j < entries.size() && static_cast<WORD>(entries[j] >> 16) == owner) {
      WORD old = static_cast<WORD>(entries[j]);
      WORD blk = old;
      BOOL moved = UnitHeapMoveBlock(desc, blk, base);
      // The result reports the first entry in owner order only, not whether every block moved.
      if (j == 0) firstMoved = moved;
      BYTE pair[4];
      tarn::put16(pair, old);
      tarn::put16(pair + 2, blk);
      pairs.insert(pairs.end(), pair, pair + 4);
      ++j;
    }
    // Computed after the owner's moves, since each of them gets base by reference and may replace
    // it.
    BYTE* rec = base + kUnit * owner;
    WORD attr = tarn::get16(rec + irec::Attr);
    bool attrInRun = false;
    for (size_t k = 0; k < pairs.size(); k += 4) {
      if (tarn::get16(&pairs[k]) == attr) {
        tarn::put16(rec + irec::Attr, tarn::get16(&pairs[k + 2]));
        attrInRun = true;
        break;
      }
    }
    // A lone pair that matched Attr leaves nothing to remap. Otherwise at least one collected
    // reference may sit in the property fields.
    if (!(attrInRun && pairs.size() == 4))
      ItemRemapFieldBlocks(MAKEHITEM(desc, owner), pairs.data(), static_cast<WORD>(pairs.size() / 4));
    i = j;
  }
  return firstMoved;
}

// Without a gap there is nothing to move and the result is TRUE. FALSE means that the reference
// table could not be allocated, in which case no block has been moved.
BOOL ItemHeapCompact(BYTE*& base, WORD desc) {
  WORD rp = W(base, hhRecordPtr);
  WORD bs = W(base, hhBlockStart);
  DWORD gap = 0;
  if (rp < bs) {
    gap = rp;
  } else {
    DWORD limit = LastWholeUnit(std::min(GlobalSize(W(base, hhHandle)), kMaxSegment));
    for (DWORD u = bs; u <= limit && !IsEndMarker(base, u);) {
      WORD s = BlockSize(base, u);
      if (s == 0) break;
      bool endsAtTile = (u + s) % kTileUnits == 0;
      if (BlockFree(base, u) && !(s <= 4 && endsAtTile)) {
        gap = u;
        break;
      }
      u += s;
    }
  }
  if (!gap) return TRUE;
  WORD count = 0;
  HGLOBAL th = 0;
  // The gap is above 0 here, so an Attr of 0 stays out of the table. The second words start at 0
  // and receive the new positions during the compaction.
  BYTE* t = ItemHeapCollectRefs(base, desc, count, th, static_cast<WORD>(gap), 0xFFFE, FALSE);
  if (!t) return FALSE;
  UnitHeapCompact(desc, base, count, t);
  // Entries that stayed in place map to themselves.
  for (WORD i = 0; i < count; ++i)
    if (!tarn::get16(t + 4 * i + 2)) tarn::put16(t + 4 * i + 2, tarn::get16(t + 4 * i));
  ForEachRecord(base, [&](WORD u) {
    BYTE* rec = base + kUnit * u;
    if (Skipped(rec)) return;
    // The lookup gives 0 for a block that is not in the table, and Attr then keeps its value.
    if (WORD moved = RefTableLookup(t, count, tarn::get16(rec + irec::Attr), TRUE))
      tarn::put16(rec + irec::Attr, moved);
    if (MayHoldPropertyRecord(rec)) ItemRemapFieldBlocks(MAKEHITEM(desc, u), t, count);
  });
  ItemHeapFreeRefs(th);
  return TRUE;
}
