/*
 * Manages blocks of varying size inside one segment and names them by handles that stay the same
 * when blocks move. A handle is the offset of a slot in the control block; the slot holds the
 * offset of the block's data, and the tag of a used block holds the slot, so each can be checked
 * against the other. Blocks lie end to end behind the control block up to one of size 0, and
 * unused slots form a chain. Init has to come first. Growing or compacting can move the segment's
 * memory, so base pointers are fetched again afterwards.
 */
#include "model/files/handle_heap.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "model/heap_layout.h"
#include "model/kernel_api.h"
#include "model/memory.h"
#include "model/outline.h"
#include "model/outline_state.h"
#include "model/segments.h"
#include "platform/kernel/bytes.h"

namespace hheap {

namespace {

using tarn::get16;
using tarn::put16;

// Offsets inside the control block, which starts with its own size word as other blocks do; the
// slots are two bytes each.
constexpr int cbSlots = 4;
constexpr int cbFreeHead = 6;
constexpr int cbFirstSlot = 10;
// The tag keeps the slot shifted left by 2: 0x3FFE becomes 0xFFF8, while 0x4000 would no longer
// fit 16 bits.
constexpr WORD kSlotLimit = 0x4000;  // slot offsets must fit the block tag
constexpr DWORD kGrowControl = 16;

WORD Control(const BYTE* base) { return get16(base + 4); }
WORD BlockSize(const BYTE* base, DWORD b) { return get16(base + b); }
// Bit 0 marks a free block; a used block's tag is a shifted slot offset, which leaves that bit
// clear.
bool IsFree(const BYTE* base, DWORD b) { return get16(base + b + 2) & 1; }

// Reallocates the segment to `size` bytes, zeroing what it gains.
bool Resize(WORD desc, DWORD size) {
  BYTE* d = outl::Descriptor(desc);
  if (!d || !OutlSegSelector(desc)) return false;
  DWORD old = OutlSegSize(desc);
  HGLOBAL h = get16(d + heap::segHandle);
  // The recorded base is dropped before the memory can move. Whichever handle is valid afterwards
  // is locked and recorded, so a failed reallocation still leaves the old segment usable.
  outl::SetLockedBase(outl::Current(), desc, nullptr);
  GlobalUnlock(h);
  HGLOBAL nh = MemGlobalReAlloc(h, size, GMEM_MOVEABLE | GMEM_ZEROINIT);
  HGLOBAL use = nh ? nh : h;
  auto* base = static_cast<BYTE*>(GlobalLock(use));
  d = outl::Descriptor(desc);
  put16(d + heap::segHandle, use);
  put16(d + heap::segSegment, use);
  outl::SetLockedBase(outl::Current(), desc, base);
  if (!nh) return false;
  if (size > old) std::memset(base + old, 0, size - old);
  OutlSegSetSize(desc, size);
  return true;
}

// The end marker's offset, merging runs of free blocks on the way.
DWORD EndOf(BYTE* base, DWORD size) {
  DWORD b = FirstBlock(base, size);
  while (b && b + 4 <= size && BlockSize(base, b)) b += BlockSize(base, b);
  return b;
}

// Absorbs the free blocks directly behind b, which must itself be free, by enlarging b's size
// word: free blocks of 20, 12 and 8 bytes become one of 40. A used block or the end marker stops
// it.
void MergeFrom(BYTE* base, DWORD size, DWORD b) {
  DWORD s = BlockSize(base, b);
  while (b + s + 4 <= size) {
    DWORD n = b + s;
    WORD ns = BlockSize(base, n);
    if (!ns || !IsFree(base, n) || n + ns > size) break;
    s += ns;
  }
  put16(base + b, static_cast<WORD>(s));
}

DWORD TotalFree(BYTE* base, DWORD size) {
  DWORD total = 0;
  for (DWORD b = FirstBlock(base, size); b && b + 4 <= size && BlockSize(base, b); b += BlockSize(base, b))
    if (IsFree(base, b)) total += BlockSize(base, b);
  return total;
}

// Enlarges the segment so that at least `want` more bytes are free at its
// end; at 64 KB compacts instead when the free blocks together suffice.
bool MakeRoom(WORD desc, DWORD want) {
  DWORD size = 0;
  BYTE* base = Base(desc, &size);
  if (!base) return false;
  DWORD end = EndOf(base, size);
  if (!end) return false;
  if (size < kMaxSegment) {
    // With end 2000 and want 100 the sum 6200 is rounded down to 6144. The old end marker then
    // becomes the header of a free block of 4140 bytes, and the new marker lies at 6140.
    DWORD grown = std::min<DWORD>(kMaxSegment, (end + 4 + want + 4096) & ~DWORD{1023});
    if (grown <= size || !Resize(desc, grown)) return false;
    base = Base(desc, &size);
    put16(base + end, static_cast<WORD>(size - 4 - end));
    put16(base + end + 2, 1);
    put16(base + size - 4, 0);
    put16(base + size - 2, 0);
    return true;
  }
  if (TotalFree(base, size) < want) return false;
  Compact(desc);
  return Resize(desc, kMaxSegment) && MakeRoom(desc, 0);
}

// Grows the control block by about c bytes; the bytes gained.
DWORD GrowControl(WORD desc, DWORD c) {
  DWORD size = 0;
  BYTE* base = Base(desc, &size);
  WORD cb = Control(base);
  DWORD oldSize = BlockSize(base, cb);
  DWORD gained = 0;
  for (int rounds = 0; gained < c && rounds < 8; ++rounds) {
    base = Base(desc, &size);
    DWORD cbSize = BlockSize(base, cb);
    DWORD nb = cb + cbSize;
    DWORD want = c - gained;
    if (nb + 4 > size) break;
    if (BlockSize(base, nb) && IsFree(base, nb)) {
      MergeFrom(base, size, nb);
      DWORD s = BlockSize(base, nb);
      DWORD take = s;
      // A rest of fewer than 4 bytes could not hold a block header, so it is taken too and the
      // gain may exceed c.
      if (s > want && s - want >= 4) {
        take = want;
        put16(base + nb + take, static_cast<WORD>(s - take));
        put16(base + nb + take + 2, 1);
      }
      put16(base + cb, static_cast<WORD>(cbSize + take));
      gained += take;
      continue;
    }
    // Find the first free block behind; move the blocks in front of it up
    // by its size, which frees the room right behind the control block.
    DWORD f = nb;
    while (f + 4 <= size && BlockSize(base, f) && !IsFree(base, f)) f += BlockSize(base, f);
    if (f + 4 > size || !BlockSize(base, f)) {
      if (!MakeRoom(desc, want)) break;
      continue;
    }
    MergeFrom(base, size, f);
    DWORD fs = BlockSize(base, f);
    // The slots are adjusted before the move, while the headers can still be read at their old
    // places. With used blocks of 20 and 12 bytes at 100 and a free one of 40 at 132, both slots
    // rise by 40 and the free block ends up at 100, where the next round takes from it.
    for (DWORD b = nb; b < f; b += BlockSize(base, b)) {
      WORD slot = static_cast<WORD>(get16(base + b + 2) >> 2);
      put16(base + slot, static_cast<WORD>(get16(base + slot) + fs));
    }
    std::memmove(base + nb + fs, base + nb, f - nb);
    put16(base + nb, static_cast<WORD>(fs));
    put16(base + nb + 2, 1);
  }
  base = Base(desc, &size);
  std::memset(base + cb + oldSize, 0, gained);
  return gained;
}

WORD TakeSlot(WORD desc) {
  DWORD size = 0;
  BYTE* base = Base(desc, &size);
  WORD cb = Control(base);
  if (!get16(base + cb + cbFreeHead)) {
    if (cb + BlockSize(base, cb) + kGrowControl > kSlotLimit) return 0;
    DWORD oldEnd = cb + BlockSize(base, cb);
    DWORD gained = GrowControl(desc, kGrowControl);
    base = Base(desc, &size);
    WORD slots = get16(base + cb + cbSlots);
    // The new words directly continue the slot array, so raising the count is enough to make them
    // valid handles; 16 bytes give 8 slots, and the highest is handed out first.
    for (DWORD s = oldEnd; s + 2 <= oldEnd + gained; s += 2) {
      put16(base + s, get16(base + cb + cbFreeHead));
      put16(base + cb + cbFreeHead, static_cast<WORD>(s));
      ++slots;
    }
    put16(base + cb + cbSlots, slots);
    if (!get16(base + cb + cbFreeHead)) return 0;
  }
  WORD slot = get16(base + cb + cbFreeHead);
  put16(base + cb + cbFreeHead, get16(base + slot));
  // A slot of 0 names no block, so the handle is rejected by BlockOf until Alloc fills it in.
  put16(base + slot, 0);
  return slot;
}

void ReturnSlot(BYTE* base, WORD slot) {
  WORD cb = Control(base);
  put16(base + slot, get16(base + cb + cbFreeHead));
  put16(base + cb + cbFreeHead, slot);
}

DWORD BlockOf(BYTE* base, DWORD size, WORD handle) {
  DWORD cb = Control(base);
  if (cb + cbFirstSlot > size) return 0;
  DWORD first = cb + cbFirstSlot, count = get16(base + cb + cbSlots);
  if (handle < first || handle >= first + 2 * count || (handle - first) % 2u || handle + 2u > size) return 0;
  DWORD data = get16(base + handle);
  // A free slot holds 0 or the offset of another slot, both of which lie below the first block's
  // data, so a handle already freed fails here.
  if (data < cb + BlockSize(base, cb) + 4 || data > size) return 0;
  DWORD b = data - 4;
  WORD s = BlockSize(base, b);
  if (s < 4 || b + s > size || IsFree(base, b) || (get16(base + b + 2) >> 2) != handle) return 0;
  return b;
}

}  // namespace

BYTE* Base(WORD desc, DWORD* size) {
  BYTE* base = OutlSegSelector(desc);
  *size = base ? std::min(OutlSegSize(desc), kMaxSegment) : 0;
  return base;
}

// Answers 0 when the segment is too small or its control offset is out of range; no real block can
// lie at 0, so the walks use it as their stop.
WORD FirstBlock(const BYTE* base, DWORD size) {
  if (size < 8) return 0;
  DWORD cb = Control(base);
  if (cb < 8 || cb + cbFirstSlot > size) return 0;
  DWORD first = cb + BlockSize(base, cb);
  return first + 4 <= size ? static_cast<WORD>(first) : 0;
}

// The segment must have room for the control block, one block header and the end marker. With
// control 16 and size 1024 the only slot is at 26, a free block of 992 bytes starts at 28 and the
// end marker is at 1020.
void Init(WORD desc, WORD control) {
  DWORD size = 0;
  BYTE* base = Base(desc, &size);
  put16(base + 0, 0);
  put16(base + 2, 0);
  put16(base + 4, control);
  put16(base + 6, 1);
  std::memset(base + control, 0, 12);
  put16(base + control, 12);
  put16(base + control + cbSlots, 1);
  put16(base + control + cbFreeHead, static_cast<WORD>(control + cbFirstSlot));
  DWORD first = control + 12u;
  put16(base + first, static_cast<WORD>(size - 4 - first));
  put16(base + first + 2, 1);
  put16(base + size - 4, 0);
  put16(base + size - 2, 0);
}

WORD Alloc(WORD desc, DWORD n) {
  if (n >= kMaxData) return 0;
  // Header included and rounded up to even: 5 bytes of data need 10, and 0 bytes still get a block
  // of 4 with a handle of its own.
  DWORD need = (n + 4 + 1) & ~DWORD{1};
  // The slot comes first because getting one may enlarge the control block, which moves blocks and
  // would spoil a place already chosen.
  WORD slot = TakeSlot(desc);
  if (!slot) return 0;
  for (int tries = 0; tries < 4; ++tries) {
    DWORD size = 0;
    BYTE* base = Base(desc, &size);
    for (DWORD b = FirstBlock(base, size); b && b + 4 <= size && BlockSize(base, b); b += BlockSize(base, b)) {
      if (!IsFree(base, b)) continue;
      MergeFrom(base, size, b);
      DWORD s = BlockSize(base, b);
      if (s < need) continue;
      if (s - need >= 4) {
        put16(base + b + need, static_cast<WORD>(s - need));
        put16(base + b + need + 2, 1);
        s = need;
      }
      put16(base + b, static_cast<WORD>(s));
      put16(base + b + 2, static_cast<WORD>(slot << 2));
      std::memset(base + b + 4, 0, s - 4);
      put16(base + slot, static_cast<WORD>(b + 4));
      return slot;
    }
    // The scan is repeated after the segment has grown, since its base and size may have changed.
    if (!MakeRoom(desc, need)) break;
  }
  DWORD size = 0;
  ReturnSlot(Base(desc, &size), slot);
  return 0;
}

void Free(WORD desc, WORD handle) {
  DWORD size = 0;
  BYTE* base = Base(desc, &size);
  if (!base) return;
  DWORD b = BlockOf(base, size, handle);
  if (!b) return;
  // The data stays as it is, and joining with free neighbours is left to later calls that look for
  // room. A second Free of the same handle does nothing.
  put16(base + b + 2, 1);
  ReturnSlot(base, handle);
}

// The pointer holds only until the next Alloc or Compact on this segment, as either may move the
// block; keep the handle instead.
BYTE* Ptr(WORD desc, WORD handle) {
  DWORD size = 0;
  BYTE* base = Base(desc, &size);
  if (!base) return nullptr;
  DWORD b = BlockOf(base, size, handle);
  return b ? base + b + 4 : nullptr;
}

// May exceed the size asked for, through rounding or an absorbed rest: 5 bytes report at least 6.
// An unknown handle and an empty block both answer 0.
DWORD Size(WORD desc, WORD handle) {
  DWORD size = 0;
  BYTE* base = Base(desc, &size);
  DWORD b = base ? BlockOf(base, size, handle) : 0;
  return b ? BlockSize(base, b) - 4u : 0;
}

bool Check(WORD desc, const char** why) {
  auto fail = [&](const char* what) {
    *why = what;
    return false;
  };
  DWORD size = 0;
  BYTE* base = Base(desc, &size);
  if (!base) return fail("cannot be read");
  DWORD cb = Control(base);
  if (size < 8 || cb < 8 || cb + cbFirstSlot > size) return fail("has no control block");
  DWORD cbSize = BlockSize(base, cb), count = get16(base + cb + cbSlots);
  if (cbSize < cbFirstSlot || cb + cbSize > size || cbFirstSlot + 2 * count > cbSize)
    return fail("has a control block larger than its segment");
  std::vector<bool> taken(count, false);
  // Turns a slot offset into its index, or -1 when it is odd or outside the array; with the
  // control block at 16, slot 30 has index 2.
  auto slotIndex = [&](DWORD slot) -> long {
    if (slot < cb + cbFirstSlot || (slot - cb - cbFirstSlot) % 2) return -1;
    DWORD i = (slot - cb - cbFirstSlot) / 2;
    return i < count ? static_cast<long>(i) : -1;
  };
  for (DWORD b = cb + cbSize;;) {
    if (b + 4 > size) return fail("has no end block");
    DWORD s = BlockSize(base, b);
    if (!s) break;
    if (s < 4 || (s & 1) || b + s > size) return fail("has a block that leaves its segment");
    if (!IsFree(base, b)) {
      long i = slotIndex(get16(base + b + 2) >> 2);
      // The index is tested first, so the slot is read only when it lies inside the control block.
      // The taken flags catch two blocks that claim one slot.
      if (i < 0 || taken[static_cast<size_t>(i)] || get16(base + (get16(base + b + 2) >> 2)) != b + 4)
        return fail("has a block whose handle does not name it");
      taken[static_cast<size_t>(i)] = true;
    }
    b += s;
  }
  DWORD n = 0;
  // Marking free slots in the same array exposes a slot that is both free and in use, and also
  // ends a chain that runs in a circle.
  for (DWORD slot = get16(base + cb + cbFreeHead); slot; slot = get16(base + slot)) {
    long i = slotIndex(slot);
    if (i < 0 || taken[static_cast<size_t>(i)] || ++n > count) return fail("has a broken chain of free handles");
    taken[static_cast<size_t>(i)] = true;
  }
  return true;
}

// Slides the used blocks down over the free ones and updates their slots, so handles stay valid
// while pointers do not. Used 20 at 28, free 12 at 48 and used 16 at 60 leave the second block at
// 48 and the end marker at 64.
void Compact(WORD desc) {
  DWORD size = 0;
  BYTE* base = Base(desc, &size);
  if (!base) return;
  DWORD dst = FirstBlock(base, size);
  if (!dst) return;
  const DWORD slots = dst;  // the handle slots lie before the first block
  for (DWORD b = dst; b + 4 <= size && BlockSize(base, b);) {
    // Read before the move, which may overwrite this header.
    WORD s = BlockSize(base, b);
    if (b + s > size) break;
    if (!IsFree(base, b)) {
      WORD slot = static_cast<WORD>(get16(base + b + 2) >> 2);
      if (dst != b) std::memmove(base + dst, base + b, s);
      // A damaged back-reference names no slot: nothing outside is written.
      if (static_cast<DWORD>(slot) + 2 <= slots) put16(base + slot, static_cast<WORD>(dst + 4));
      dst += s;
    }
    b += s;
  }
  if (dst + 4 > size) return;
  put16(base + dst, 0);
  put16(base + dst + 2, 0);
  // If shrinking fails the heap is still whole, because the end marker is already in place.
  if (dst + 4 < size) Resize(desc, dst + 4);
}

}  // namespace hheap
