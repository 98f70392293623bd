/*
 * Runs a heap inside one movable global block: records without headers are handed out upward from
 * the heap header, and blocks with a size word follow from the block start to an end marker. A
 * block request tries the free chain, then Coalesce, then more memory. A record request without
 * room pushes the block start up, absorbing or moving what lies there. Unit numbers survive a move
 * of the memory; addresses taken from base before an allocation do not.
 */
#include "model/unit_heap.h"

#include <algorithm>
#include <cstring>

#include "model/heap_layout.h"
#include "model/item_heap.h"
#include "model/memory.h"
#include "model/outline_state.h"

using namespace heap;

WORD unitHeapProtectedBound = 0;

namespace {

void FormatTailFrom(BYTE* b, DWORD size, DWORD known);

WORD RecordPtr(const BYTE* b) { return W(b, hhRecordPtr); }
WORD BlockStart(const BYTE* b) { return W(b, hhBlockStart); }
WORD ChainHead(const BYTE* b) { return W(b, hhFreeChain); }
void SetChainHead(BYTE* b, WORD v) { PutW(b, hhFreeChain, v); }

// The marker's size word is zero, so walks have to test for the marker before they take a zero
// size as damage.
void PutEndMarker(BYTE* b, DWORD unit) {
  PutUnitWord(b, unit, 0);
  tarn::put16(UnitAddr(b, unit) + 2, kEndMark);
}
// A marker is a used block of one unit, so merging stops at it and no free run crosses a tile
// boundary.
void PutTileMarker(BYTE* b, DWORD unit) {
  PutUnitWord(b, unit, 1);
  tarn::put16(UnitAddr(b, unit) + 2, static_cast<WORD>(unit / kTileUnits));
}
void PutFree(BYTE* b, DWORD unit, DWORD size) { PutUnitWord(b, unit, static_cast<WORD>(size | kFreeBit)); }

bool BelowBound(DWORD unit) { return unitHeapProtectedBound && unit < unitHeapProtectedBound; }

HGLOBAL HeapHandle(const BYTE* b) { return W(b, hhHandle); }

// Size of the heap as its descriptor records it (the memory block's size
// for a heap without descriptor).
DWORD HeapSize(WORD desc, const BYTE* b) {
  if (BYTE* d = outl::Descriptor(desc)) return tarn::get32(d + segAlloc);
  return std::min(GlobalSize(HeapHandle(b)), kMaxSegment);
}

DWORD ActualSize(const BYTE* b) { return std::min(GlobalSize(HeapHandle(b)), kMaxSegment); }

// Walks the blocks from the block start to the end marker; 0 when the
// chain of block sizes is broken.
DWORD FindEndMarker(const BYTE* b, DWORD limit) {
  DWORD u = BlockStart(b);
  for (DWORD steps = 0; steps < 65521; ++steps) {
    if (u == 0 || u > limit || u > 0xFFFF) return 0;
    if (IsEndMarker(b, u)) return u;
    WORD s = BlockSize(b, u);
    if (s == 0) return 0;
    u += s;
  }
  return 0;
}

// Lays free blocks over [from, to), each tile boundary unit on the way a
// tile marker; the blocks are not chained.
void LayFree(BYTE* b, DWORD from, DWORD to) {
  // With T for kTileUnits, from = T - 10 and to = T + 5 give a free block of 10 units, the marker
  // at T and a free block of 4 units at T + 1.
  DWORD u = from;
  while (u < to) {
    if (u % kTileUnits == 0 && u != 0) {
      PutTileMarker(b, u);
      ++u;
      continue;
    }
    DWORD tileEnd = (u / kTileUnits + 1) * kTileUnits;
    DWORD end = std::min(tileEnd, to);
    PutFree(b, u, end - u);
    u = end;
  }
}

// Points the descriptor and the heap header at a reallocated block.
void Rehome(WORD desc, BYTE*& base, HGLOBAL h) {
  base = static_cast<BYTE*>(GlobalLock(h));
  PutW(base, hhHandle, h);
  if (BYTE* d = outl::Descriptor(desc)) {
    tarn::put32(d + segAlloc, std::min(GlobalSize(h), kMaxSegment));
    tarn::put16(d + segHandle, h);
    tarn::put16(d + segSegment, h);
    outl::SetLockedBase(outl::Current(), desc, base);
  }
}

// Reallocates the heap's block to `size` bytes; false leaves it as it was.
bool Resize(WORD desc, BYTE*& base, DWORD size) {
  // Handle and flags come out of the heap itself, so they are read while it is still locked.
  HGLOBAL h = HeapHandle(base);
  UINT flags = W(base, hhFlags);
  if (BYTE* d = outl::Descriptor(desc)) {
    tarn::put16(d + segSegment, 0);
    outl::SetLockedBase(outl::Current(), desc, nullptr);
  }
  GlobalUnlock(h);
  HGLOBAL nh = 0;
  try {
    nh = MemGlobalReAlloc(h, size, static_cast<UINT>(flags | GMEM_MOVEABLE));
  } catch (...) {
    Rehome(desc, base, h);  // leaving for the main loop: the heap stays usable
    throw;
  }
  // A refused resize locks the old handle again, which may yield another address, so callers go on
  // with base and not with a copy of it.
  Rehome(desc, base, nh ? nh : h);
  return nh != 0;
}

// Coalescing pass: merges neighbouring free blocks and rebuilds the chain
// in ascending order. Returns the end marker's unit.
DWORD Coalesce(BYTE* b) {
  DWORD limit = LastWholeUnit(ActualSize(b));
  DWORD u = BlockStart(b);
  // tailAt is the address of the last link written, at first the chain head in the header;
  // appending there gives ascending order without a special case for the first block.
  BYTE* tailAt = b + hhFreeChain;
  tarn::put16(tailAt, 0);
  while (u <= limit && !IsEndMarker(b, u)) {
    WORD s = BlockSize(b, u);
    if (s == 0 || u + s > limit) break;  // a broken chain ends the walk
    if (!BlockFree(b, u)) {
      u += s;
      continue;
    }
    DWORD run = s;
    while (u + run <= limit && BlockFree(b, u + run) && u + run + BlockSize(b, u + run) <= limit)
      run += BlockSize(b, u + run);
    PutFree(b, u, run);
    DWORD start = u;
    if (BelowBound(u)) {
      // Only the part from the bound up is chained. A run from 100 to 149 with bound 120 becomes
      // 20 unchained units at 100 and 30 chained units at 120. With fewer than two units above the
      // bound, the whole run stays unchained.
      DWORD bound = unitHeapProtectedBound;
      if (u + run > bound + 1) {
        PutFree(b, u, bound - u);
        PutFree(b, bound, u + run - bound);
        start = bound;
      } else {
        start = 0;
      }
    }
    if (start) {
      SetChainNext(b, start, 0);
      tarn::put16(tailAt, static_cast<WORD>(start));
      tailAt = UnitAddr(b, start) + 2;
    }
    u += run;
  }
  return u;
}

WORD FirstFit(BYTE* b, WORD n) {
  // link is the address of the word that leads to blk, in the header or in an earlier block, so
  // unlinking or replacing blk takes one write.
  BYTE* link = b + hhFreeChain;
  DWORD limit = LastWholeUnit(ActualSize(b));
  WORD blk = tarn::get16(link);
  for (DWORD guard = 0; blk && guard < 70000; ++guard, blk = tarn::get16(link)) {
    if (blk > limit || !BlockFree(b, blk)) {  // a stale chain: drop the rest
      tarn::put16(link, 0);
      return 0;
    }
    DWORD s = BlockSize(b, blk);
    if (s == 0 || blk + s > limit) {
      tarn::put16(link, 0);
      return 0;
    }
    if (BelowBound(blk)) {
      DWORD bound = unitHeapProtectedBound;
      if (blk + s > bound + 1u) {
        WORD next = ChainNext(b, blk);
        PutFree(b, blk, bound - blk);
        PutFree(b, bound, blk + s - bound);
        SetChainNext(b, bound, next);
        tarn::put16(link, static_cast<WORD>(bound));
      } else {
        link = UnitAddr(b, blk) + 2;
      }
      continue;
    }
    // UnitHeapFree leaves some free blocks out of the chain, so a block that is too small first
    // takes in the free blocks behind it. A link to such a neighbour must skip it, as it stops
    // being a block.
    while (s < n && blk + s <= limit && BlockFree(b, blk + s) && blk + s + BlockSize(b, blk + s) <= limit) {
      DWORD nb = blk + s;
      if (ChainNext(b, blk) == nb) SetChainNext(b, blk, ChainNext(b, nb));
      s += BlockSize(b, nb);
      PutFree(b, blk, s);
    }
    if (s == n) {
      PutUnitWord(b, blk, n);
      tarn::put16(link, ChainNext(b, blk));
      return blk;
    }
    // The low end is handed out and the rest takes its place in the chain: 3 units from 10 at unit
    // 40 leave 7 at 43. Even a rest of one unit holds the size word and the link.
    if (s > n) {
      DWORD rem = blk + n;
      PutFree(b, rem, s - n);
      SetChainNext(b, rem, ChainNext(b, blk));
      PutUnitWord(b, blk, n);
      tarn::put16(link, static_cast<WORD>(rem));
      return blk;
    }
    link = UnitAddr(b, blk) + 2;
  }
  return 0;
}

void CallMoveRoutine(WORD desc, BYTE*& base, WORD first, WORD last) {
  if (tarn::get32(base + hhMoveRoutine) == kItemMoveRoutine) ItemHeapMoveBlocks(base, first, last, desc);
}

// Moves the block start up by about `need` units; false when the record
// area cannot grow.
bool GrowRecordArea(WORD desc, BYTE*& base, DWORD need) {
  DWORD bs = BlockStart(base);
  if (bs + need > 65535) return false;
  DWORD size = HeapSize(desc, base);
  DWORD tenth = (size / 10 + 3) / kUnit;
  // The area grows by what it holds, and by at least a dozen records, so
  // that a segment filling up one record at a time moves its blocks a
  // logarithmic number of times, and a small one once or twice.
  constexpr DWORD kLeastStep = 64;
  DWORD held = RecordPtr(base) > kFirstItemUnit ? RecordPtr(base) - kFirstItemUnit : 0;
  // An 8192-byte heap gives a tenth of 205 units. With 30 units held and a gap of 2, a small
  // request makes step 205 and m 203. The step is capped at 250 units, except when need is larger
  // than wanted.
  DWORD wanted = std::max({tenth, held, kLeastStep});
  DWORD step = wanted < need ? need : std::min<DWORD>(wanted, 250);
  DWORD gap = bs - RecordPtr(base);
  DWORD m = gap >= step ? need : step - gap;
  m = std::min<DWORD>(m, kMaxBlockUnits);
  if (m == 0) m = 1;
  // The blocks at the start are about to be reshaped, so the chain is dropped; the next
  // UnitHeapAlloc finds it empty and rebuilds it with Coalesce.
  SetChainHead(base, 0);
  DWORD v = bs;
  // With no block yet, allocating and freeing one creates free space at the start; 4 * m bytes
  // take m + 1 units. The start itself has not moved, so the caller's loop comes back for the free
  // branch.
  if (IsEndMarker(base, v)) {
    WORD blk = UnitHeapAlloc(desc, static_cast<WORD>(std::min<DWORD>(4 * m, 4 * kMaxBlockUnits - 2)), base);
    if (!blk) return false;
    UnitHeapFree(base, blk);
    return true;
  }
  WORD s = BlockSize(base, v);
  if (BlockFree(base, v)) {
    // At least one unit has to remain for the free block's header; otherwise the whole block goes
    // to the record area. That may be less than m, and the caller then asks again.
    if (s >= m + 1) {
      PutFree(base, v + m, s - m);
      PutW(base, hhBlockStart, static_cast<WORD>(v + m));
    } else {
      PutW(base, hhBlockStart, static_cast<WORD>(v + s));
    }
    return true;
  }
  if (v % kTileUnits == 0 && s == 1) {  // tile marker
    PutW(base, hhBlockStart, static_cast<WORD>(v + 1));
    return true;
  }
  if (tarn::get32(base + hhMoveRoutine) == kNoMoveRoutine) return false;
  if (v + m < 0xFFFF) {
    // The bound keeps allocations made by the move routine out of the units being cleared, and the
    // destructor lifts it even when an allocation throws.
    struct Bound {
      explicit Bound(DWORD at) { unitHeapProtectedBound = static_cast<WORD>(at); }
      ~Bound() { unitHeapProtectedBound = 0; }
    } bound(v + m);
    CallMoveRoutine(desc, base, static_cast<WORD>(v), static_cast<WORD>(v + m - 1));
  }
  // A block still in use here was not moved. On success only free space lies at the start, and it
  // is the next call that raises it.
  if (!BlockFree(base, v)) return false;
  Coalesce(base);
  SetChainHead(base, 0);
  return true;
}

}  // namespace

// Both pointers start at unit 4, right behind the 16-byte header. The end marker has to stand
// before the tail is formatted, because the formatting looks for it. The memory stays locked until
// UnitHeapDestroy or a resize unlocks it.
BYTE* UnitHeapCreate(UINT flags, DWORD size, DWORD moveRoutine) {
  size = std::clamp(size, kMinSegment, kMaxSegment);
  HGLOBAL h = MemGlobalAlloc(flags, size);
  if (!h) return nullptr;
  BYTE* b = static_cast<BYTE*>(GlobalLock(h));
  if (!b) {
    GlobalFree(h);
    return nullptr;
  }
  std::memset(b, 0, 16);
  PutW(b, hhFlags, static_cast<WORD>(flags));
  PutW(b, hhTile, 0);
  tarn::put32(b + hhMoveRoutine, moveRoutine);
  PutW(b, hhRecordPtr, 4);
  PutW(b, hhBlockStart, 4);
  PutW(b, hhFreeChain, 0);
  PutW(b, hhHandle, h);
  PutEndMarker(b, 4);
  UnitHeapFormatTail(b, ActualSize(b));
  return b;
}

void UnitHeapDestroy(BYTE* base) {
  if (!base) return;
  HGLOBAL h = HeapHandle(base);
  GlobalUnlock(h);
  GlobalFree(h);
}

void UnitHeapFormatTail(BYTE* b, DWORD size) { FormatTailFrom(b, size, 0); }

namespace {

// Formats the tail; `known` is the end marker's unit when the caller has
// just walked to it (0: walk to find it).
void FormatTailFrom(BYTE* b, DWORD size, DWORD known) {
  size = std::min(size, kMaxSegment);
  DWORD last = LastWholeUnit(size);
  DWORD e = known && known <= last && IsEndMarker(b, known) ? known : FindEndMarker(b, last);
  if (e == 0 || e > last) return;  // nothing to lay out (or a broken chain)
  // Within one tile, a marker at 10 and a last unit of 99 leave the marker at 99 and one free
  // block of 89 units at 10. Coalesce chains it later.
  PutEndMarker(b, last);
  if (e == last) return;
  if (e % kTileUnits == 0 && e + 2 <= last) {
    PutTileMarker(b, e);
    ++e;
  }
  LayFree(b, e, last);
}

}  // namespace

WORD UnitHeapAllocRecord(WORD desc, WORD bytes, BYTE*& base) {
  if (bytes == 0) return RecordPtr(base);
  DWORD u = (bytes + 3u) / kUnit;
  bool retried = false;
  for (;;) {
    DWORD rp = RecordPtr(base);
    DWORD bs = BlockStart(base);
    // A record must not cross a tile boundary, so the pointer skips to the boundary, whose first
    // unit then takes the tile marker. With T for kTileUnits, 3 units at T - 1 end up at T + 1.
    if (bs >= rp && bs - rp >= u && rp / kTileUnits != (rp + u - 1) / kTileUnits) {
      rp = (rp / kTileUnits + 1) * kTileUnits;
      if (rp > 0xFFFF) rp = 0xFFFF;
      PutW(base, hhRecordPtr, static_cast<WORD>(rp));
    }
    if (rp % kTileUnits == 0 && bs > rp) {
      PutTileMarker(base, rp);
      ++rp;
      PutW(base, hhRecordPtr, static_cast<WORD>(rp));
    }
    if (bs >= rp && bs - rp >= u) {
      PutW(base, hhRecordPtr, static_cast<WORD>(rp + u));
      return static_cast<WORD>(rp);
    }
    DWORD missing = bs >= rp ? u - (bs - rp) : u;
    if (!GrowRecordArea(desc, base, missing)) {
      if (retried) return 0;
      retried = true;
    }
  }
}

WORD UnitHeapAlloc(WORD desc, WORD bytes, BYTE*& base) {
  if (bytes == 0) return kEmptyBlock;
  // Rounds up the data plus the two header bytes: 6 bytes take 2 units, 7 bytes take 3.
  DWORD n = (bytes + 5u) / kUnit;
  if (n > kMaxBlockUnits) return 0;
  for (int round = 0; round < 64; ++round) {
    if (ChainHead(base))
      if (WORD r = FirstFit(base, static_cast<WORD>(n))) return r;
    DWORD e = Coalesce(base);
    if (WORD r = FirstFit(base, static_cast<WORD>(n))) return r;
    DWORD actual = ActualSize(base);
    DWORD tail = actual > kUnit * e ? actual - kUnit * e : 0;
    // With 100 bytes or more behind the end marker, as can happen after UnitHeapReset, the memory
    // is not enlarged; the tail is only laid out as free blocks.
    if (tail < 100) {
      DWORD size = HeapSize(desc, base);
      if (size >= kMaxSegment) return 0;
      // Doubling up to 2 KB a step: a segment filled a block at a time is
      // moved a logarithmic number of times.
      DWORD grow = std::max<DWORD>(std::min<DWORD>(size, 2048), kUnit * n);
      if (size + grow > kMaxSegment) grow = kMaxSegment - size;
      if (size + grow > actual && !Resize(desc, base, size + grow)) return 0;
      actual = ActualSize(base);
    }
    // e is a unit number and so still holds after Resize has moved the memory.
    FormatTailFrom(base, actual, e);
  }
  return 0;
}

void UnitHeapFree(BYTE* base, WORD block) {
  // Data in the record area (images that cannot be edited) are no block.
  if (block == 0 || block == kEmptyBlock || block < BlockStart(base)) return;
  PutUnitWord(base, block, UnitWord(base, block) | kFreeBit);
  WORD head = ChainHead(base);
  // Only a block below the head can be put in front and keep the order ascending. The others wait
  // unchained for Coalesce or for the merge in FirstFit.
  if ((head == 0 || block < head) && !BelowBound(block)) {
    SetChainNext(base, block, head);
    SetChainHead(base, block);
  }
}

WORD UnitHeapRealloc(WORD desc, WORD bytes, WORD block, BYTE*& base) {
  DWORD n = (bytes + 5u) / kUnit;
  bool real = block != 0 && block != kEmptyBlock && block >= BlockStart(base);
  DWORD old = real ? BlockSize(base, block) : 0;
  // Data in the record area move to a block of their own and stay behind.
  DWORD kept = real ? 0 : UnitHeapDataRoom(base, block);
  if (real && n == old) return block;
  // The cut-off tail becomes a block of its own and is freed: 10 units at 200 cut to 4 leave 6
  // free at 204. Zero bytes still keep one unit.
  if (real && n < old && !BelowBound(block)) {
    PutUnitWord(base, block, static_cast<WORD>(n));
    PutUnitWord(base, block + n, static_cast<WORD>(old - n));
    UnitHeapFree(base, static_cast<WORD>(block + n));
    return block;
  }
  WORD nb = UnitHeapAlloc(desc, bytes, base);
  // Without memory the old block serves if it is large enough; otherwise 0 is returned and the old
  // block stays allocated.
  if (!nb) return (real && kUnit * old - 2 >= bytes) ? block : 0;
  if (nb == kEmptyBlock) {
    UnitHeapFree(base, block);
    return nb;
  }
  DWORD oldData = real ? kUnit * old - 2 : kept;
  DWORD copy = std::min<DWORD>(oldData, bytes);
  BYTE* dst = UnitAddr(base, nb) + 2;
  if (copy) std::memmove(dst, UnitHeapDataAddr(base, block), copy);
  std::memset(dst + copy, 0, kUnit * BlockSize(base, nb) - 2 - copy);
  // Freed only after the copy, since the chain link is written over the first two data bytes.
  if (real) UnitHeapFree(base, block);
  return nb;
}

BOOL UnitHeapMoveBlock(WORD desc, WORD& block, BYTE*& base) {
  DWORD limit = LastWholeUnit(ActualSize(base));
  if (block < BlockStart(base) || block >= limit) return FALSE;
  DWORD s = BlockSize(base, block);
  if (s == 0 || block + s > limit) return FALSE;
  WORD nb = UnitHeapAlloc(desc, static_cast<WORD>(kUnit * s - 2), base);
  if (!nb || nb == kEmptyBlock) return FALSE;
  // In a damaged heap the new block may overlap the old one.
  std::memmove(UnitAddr(base, nb) + 2, UnitAddr(base, block) + 2, kUnit * s - 2);
  UnitHeapFree(base, block);
  block = nb;
  return TRUE;
}

// Drops the blocks and the gap below them but keeps the records and the memory size.
void UnitHeapReset(BYTE* base) {
  WORD rp = RecordPtr(base);
  PutW(base, hhBlockStart, rp);
  SetChainHead(base, 0);
  PutEndMarker(base, rp);
}

DWORD UnitHeapUsedSize(const BYTE* base) {
  DWORD e = FindEndMarker(base, 0xFFFF);
  return e ? kUnit * (e + 1) : 0;
}

WORD UnitHeapNextRecord(const BYTE* base, WORD unit, WORD bytes) {
  DWORD u = (bytes + 3u) / kUnit;
  DWORD next = unit + u;
  // Follows the placing in UnitHeapAllocRecord: a record that would start on a boundary or cross
  // one lies behind the tile marker instead.
  if (next % kTileUnits == 0 || next / kTileUnits != (next + u - 1) / kTileUnits)
    next = (next + u - 1) / kTileUnits * kTileUnits + 1;
  if (next >= RecordPtr(base)) return 0;
  return static_cast<WORD>(next);
}

BYTE* UnitHeapUnitAddr(BYTE* base, WORD unit) { return UnitAddr(base, unit); }

BYTE* UnitHeapDataAddr(BYTE* base, WORD unit) {
  if (unit < BlockStart(base)) return UnitAddr(base, unit);
  return UnitAddr(base, unit) + 2;
}

WORD UnitHeapBlockDataSize(const BYTE* base, WORD block) {
  if (block == 0 || block == kEmptyBlock) return 0;
  return static_cast<WORD>(kUnit * BlockSize(base, block) - 2);
}

WORD UnitHeapDataRoom(const BYTE* base, WORD unit) {
  if (unit == 0 || unit == kEmptyBlock) return 0;
  if (unit >= BlockStart(base)) return UnitHeapBlockDataSize(base, unit);
  DWORD end = std::min<DWORD>(RecordPtr(base), (unit / kTileUnits + 1) * kTileUnits);
  if (unit < kFirstItemUnit || end <= unit) return 0;
  return static_cast<WORD>(std::min<DWORD>((end - unit) * kUnit, 0xFFFF));
}

void UnitHeapCompact(WORD desc, BYTE*& base, WORD count, BYTE* table) {
  // Free runs are filled from below. A block in the table that directly follows a run slides down;
  // otherwise the last entry that fits is fetched from above. Blocks without an entry stay in
  // place. The caller must apply the new numbers to its references.
  SetChainHead(base, 0);
  DWORD rp = RecordPtr(base);
  DWORD bs = BlockStart(base);
  if (bs > rp) {
    LayFree(base, rp, bs);
    PutW(base, hhBlockStart, static_cast<WORD>(rp));
  }
  auto oldOf = [&](WORD i) { return tarn::get16(table + 4 * i); };
  auto newOf = [&](WORD i) { return tarn::get16(table + 4 * i + 2); };
  auto setNew = [&](WORD i, DWORD v) { tarn::put16(table + 4 * i + 2, static_cast<WORD>(v)); };
  DWORD limit = LastWholeUnit(ActualSize(base));
  DWORD u = BlockStart(base);
  WORD cursor = 0;
  while (u <= limit && !IsEndMarker(base, u)) {
    WORD s0 = BlockSize(base, u);
    if (s0 == 0 || u + s0 > limit) break;
    if (!BlockFree(base, u)) {
      u += s0;
      continue;
    }
    DWORD s = s0;
    while (u + s <= limit && BlockFree(base, u + s) && u + s + BlockSize(base, u + s) <= limit)
      s += BlockSize(base, u + s);
    PutFree(base, u, s);
    DWORD next = u + s;
    while (cursor < count && oldOf(cursor) < next) ++cursor;
    if (cursor >= count) break;
    if (oldOf(cursor) == next && newOf(cursor) == 0 && !BlockFree(base, next) && BlockSize(base, next) &&
        next + BlockSize(base, next) <= limit) {
      DWORD bsz = BlockSize(base, next);
      // Source and target may overlap. A run of 10 at 100 before a block of 30 at 110 puts the
      // block at 100 and the run at 130.
      std::memmove(UnitAddr(base, u), UnitAddr(base, next), kUnit * bsz);
      PutFree(base, u + bsz, s);
      setNew(cursor, u);
      u += bsz;
      continue;
    }
    int pick = -1;
    for (int i = count - 1; i >= cursor; --i) {
      if (newOf(static_cast<WORD>(i)) != 0) continue;
      WORD ob = oldOf(static_cast<WORD>(i));
      // A reference that names no block inside the heap is left alone.
      if (ob >= limit || BlockSize(base, ob) == 0 || ob + BlockSize(base, ob) > limit) continue;
      if (BlockFree(base, ob)) continue;
      if (BlockSize(base, ob) <= s) {
        pick = i;
        break;
      }
    }
    if (pick < 0) {
      u = next;
      continue;
    }
    WORD ob = oldOf(static_cast<WORD>(pick));
    DWORD bsz = BlockSize(base, ob);
    // No overlap is possible: the block lies above the run and is no longer than it.
    std::memcpy(UnitAddr(base, u), UnitAddr(base, ob), kUnit * bsz);
    PutUnitWord(base, ob, static_cast<WORD>(bsz | kFreeBit));
    if (s > bsz) PutFree(base, u + bsz, s - bsz);
    setNew(static_cast<WORD>(pick), u);
    u += bsz;
  }
  UnitHeapTrim(desc, base);
}

void UnitHeapTrim(WORD desc, BYTE*& base) {
  DWORD limit = LastWholeUnit(ActualSize(base));
  DWORD u = BlockStart(base);
  DWORD runStart = 0;
  while (u <= limit && !IsEndMarker(base, u)) {
    WORD s = BlockSize(base, u);
    if (s == 0 || u + s > limit) return;
    // Tile markers count as idle, so that a trailing run may extend across tiles.
    bool idle = BlockFree(base, u) || (u % kTileUnits == 0 && s == 1);
    if (idle) {
      if (!runStart) runStart = u;
    } else {
      runStart = 0;
    }
    u += s;
  }
  if (!runStart) return;
  // The marker is set before the resize, so the heap ends at runStart even if the shrink is
  // refused. A run from unit 500 leaves 501 units, 2004 bytes.
  PutEndMarker(base, runStart);
  SetChainHead(base, 0);
  Resize(desc, base, (runStart + 1) * kUnit);
}
