#include "platform/kernel/global_memory.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "platform/kernel/handle_table.h"
#include "platform/kernel/kernel_test_support.h"
#include "platform/kernel/memory_internal.h"

namespace tarn::kmem {

uint64_t localHeapSerial = 0;

namespace {

constexpr DWORD kTile = 0x10000;
constexpr size_t kSlots = 8192;       // selector indexes 1..8191; 0 is the null selector
constexpr DWORD kHeapRoom = 0x10000;  // a local heap grows in place up to this
// A block growing to this size or more is reallocated by the allocator,
// which remaps large memory rather than copying it and may keep its
// address; a smaller one always moves when it grows past its memory.
constexpr DWORD kRemapFrom = 0x40000;

// Blocks' memory comes from malloc, so that a block that grows can be
// extended or remapped by the allocator rather than copied.
struct FreeBytes {
  void operator()(uint8_t* p) const { std::free(p); }
};

struct Block {
  HGLOBAL handle = 0;
  WORD base = 0;  // slot index of tile 0
  WORD run = 0;   // slots held: the tiles, then reserved slots
  DWORD size = 0;
  DWORD capacity = 0;
  std::unique_ptr<uint8_t, FreeBytes> mem;
  bool moveable = false;
  bool discardable = false;
  bool share = false;
  bool discarded = false;
  int locks = 0;
  int pins = 0;
};

// Reserved slots point at their block as well, with a tile number at or above TilesFor(size), so
// others cannot take them, yet by_selector refuses them.
struct Slot {
  Block* block = nullptr;
  WORD tile = 0;
};

WORD TilesFor(DWORD size) { return size == 0 ? 1 : static_cast<WORD>((size + kTile - 1) / kTile); }

// Slots a block needs: its tiles, and one more when it ends exactly on a
// tile boundary, so that the far address just past its end never names
// another block.
WORD SlotsFor(DWORD size) { return static_cast<WORD>(size / kTile + 1); }

// Blocks of several tiles keep slots up to the next power of two, so that
// they can grow that far without moving their selectors.
WORD RunFor(WORD tiles) {
  if (tiles <= 1) return 1;
  WORD r = 1;
  while (r < tiles) r = static_cast<WORD>(r * 2);
  return r;
}

// Index 1 becomes 0x000F. The three low bits, all set, are how find tells a selector from a
// handle.
WORD SelectorOf(size_t index) { return static_cast<WORD>((index << 3) | 7); }

DWORD RoundCapacity(DWORD bytes) { return (bytes + 15) & ~DWORD{15}; }

class Arena {
 public:
  Arena() : slots_(kSlots) {}

  // Takes a handle or a base selector; the selector of a later tile gives null, since a whole
  // block is named only by its first. 0x0007 lands on slot 0, which is not given out.
  Block* find(UINT h) {
    WORD v = static_cast<WORD>(h);
    if ((v & 7) == 7) {
      const Slot& s = slots_[v >> 3];
      return s.block && s.tile == 0 ? s.block : nullptr;
    }
    return handles_.get(v);
  }

  Block* by_selector(WORD sel, WORD& tile) {
    if ((sel & 7) != 7 || (sel >> 3) == 0) return nullptr;
    const Slot& s = slots_[sel >> 3];
    if (!s.block || s.tile >= TilesFor(s.block->size)) return nullptr;
    tile = s.tile;
    return s.block;
  }

  Block* by_pointer(const void* p, DWORD& offset) {
    auto a = reinterpret_cast<uintptr_t>(p);
    // upper_bound gives the first block starting above p, so the one before it is the only
    // candidate. With a block at 0x1000 of 0x100 bytes, 0x10FF has offset 0xFF and 0x1100 is
    // outside.
    auto it = by_addr_.upper_bound(a);
    if (it == by_addr_.begin()) return nullptr;
    --it;
    Block* b = it->second;
    if (a - it->first >= b->size) return nullptr;
    offset = static_cast<DWORD>(a - it->first);
    return b;
  }

  HGLOBAL alloc(UINT flags, DWORD bytes, bool checked, const void* from = nullptr, DWORD n = 0) {
    if (bytes > GLOBAL_MAX_BLOCK) return 0;
    bool moveable = flags & GMEM_MOVEABLE;
    if (bytes == 0 && !moveable) return 0;
    if (checked && !AllocAllowed(AllocKind::GlobalAlloc, bytes)) return 0;
    WORD tiles = SlotsFor(bytes);
    WORD run = RunFor(tiles);
    size_t base = find_run(run);
    if (!base && run != tiles) base = find_run(run = tiles);
    if (!base) return 0;
    auto owned = std::make_unique<Block>();
    Block* b = owned.get();
    b->moveable = moveable;
    b->discardable = moveable && (flags & GMEM_DISCARDABLE) && !(flags & GMEM_NODISCARD);
    b->share = flags & GMEM_DDESHARE;
    HGLOBAL h = handles_.add(std::move(owned));
    if (!h) return 0;
    b->handle = h;
    if (bytes && !move_memory(b, bytes, RoundCapacity(bytes), from, n)) {
      handles_.remove(h);
      return 0;
    }
    b->discarded = bytes == 0;
    take_run(b, base, run);
    return h;
  }

  HGLOBAL realloc(UINT hmem, DWORD bytes, UINT flags) {
    Block* b = find(hmem);
    if (!b) return 0;
    if (flags & GMEM_MODIFY) {
      if ((flags & GMEM_MOVEABLE) && !b->moveable) b->moveable = true;
      b->discardable = b->moveable && (flags & GMEM_DISCARDABLE) && !(flags & GMEM_NODISCARD);
      return b->handle;
    }
    if (bytes == 0) {
      if (!(flags & GMEM_MOVEABLE) || !b->moveable || b->locks || b->pins) return 0;
      discard(b);
      return b->handle;
    }
    if (bytes > GLOBAL_MAX_BLOCK) return 0;
    // A local heap in the block may see its memory move or its end change.
    LocalBlocksMayMove();
    DWORD old_size = b->discarded ? 0 : b->size;
    if (bytes > old_size && !AllocAllowed(AllocKind::GlobalGrow, bytes)) return 0;

    // Memory first: decide whether the block may move and must.
    bool may_move = b->pins == 0 && (b->discarded || (b->moveable && b->locks == 0) ||
                                     (flags & GMEM_MOVEABLE));
    bool must_move = b->discarded || bytes > b->capacity;
    if (must_move && !may_move) return 0;

    // Selectors: the tiles must stay consecutive.
    WORD tiles = SlotsFor(bytes);
    size_t base = b->base;
    WORD run = b->run;
    if (tiles > b->run && !plan_growth(b, tiles, base, run)) return 0;

    if (must_move && bytes >= kRemapFrom && !b->discarded && bytes > b->size && !move_on_realloc_) {
      if (!grow_memory(b, bytes, RoundCapacity(bytes))) return 0;
    } else if (must_move || (may_move && move_on_realloc_)) {
      DWORD cap = bytes > b->capacity ? RoundCapacity(bytes) : b->capacity;
      if (!move_memory(b, bytes, cap)) return 0;
    } else if (bytes > b->size) {
      std::memset(b->mem.get() + b->size, 0, bytes - b->size);
      b->size = bytes;
    } else {
      b->size = bytes;
    }
    b->discarded = false;
    if (base != b->base || run != b->run) {
      give_run(b);
      take_run(b, base, run);
    } else if (run > RunFor(tiles)) {
      // A block that shrank gives back the slots it no longer reserves.
      WORD keep = RunFor(tiles);
      for (size_t i = b->base + keep; i < b->base + b->run; ++i) slots_[i] = Slot{};
      b->run = keep;
    }
    return b->handle;
  }

  // Answers 0 when the block is gone, and the handle itself when it is unknown, locked or pinned.
  HGLOBAL free(UINT hmem) {
    Block* b = find(hmem);
    if (!b) return static_cast<HGLOBAL>(hmem);
    if (b->locks || b->pins) return b->handle;
    give_run(b);
    drop_memory(b);
    handles_.remove(b->handle);
    return 0;
  }

  // Keeps the handle and the first slot of the run, so the base selector stays the block's name
  // and a reallocation can fill it again.
  void discard(Block* b) {
    drop_memory(b);
    b->size = 0;
    b->capacity = 0;
    b->discarded = true;
    WORD keep = 1;
    for (size_t i = b->base + keep; i < size_t(b->base) + b->run; ++i) slots_[i] = Slot{};
    b->run = keep;
  }

  // Only a demand above GLOBAL_MAX_BLOCK discards anything. The victims are collected first so
  // that no block changes while the table is being walked.
  void compact(DWORD min_free) {
    if (min_free <= GLOBAL_MAX_BLOCK) return;
    std::vector<Block*> victims;
    handles_.for_each([&](uint16_t, Block& b) {
      if (b.discardable && !b.discarded && b.locks == 0 && b.pins == 0) victims.push_back(&b);
    });
    for (Block* b : victims) discard(b);
  }

  void move_unlocked() {
    std::vector<Block*> movers;
    handles_.for_each([&](uint16_t, Block& b) {
      if (b.moveable && !b.discarded && b.locks == 0 && b.pins == 0) movers.push_back(&b);
    });
    for (Block* b : movers) move_memory(b, b->size, b->capacity);  // a block short of memory stays
  }

  // Raises the capacity to 64 KB and leaves the size alone, so that later growth by
  // grow_heap_segment needs no move.
  bool reserve_heap_room(Block* b) {
    if (b->discarded || b->capacity >= kHeapRoom) return !b->discarded;
    if (b->pins) return false;
    return move_memory(b, b->size, kHeapRoom);
  }

  bool grow_heap_segment(Block* b, DWORD bytes) {
    if (b->discarded || !b->moveable || b->pins || bytes > kHeapRoom) return false;
    if (bytes <= b->size) return true;
    LocalBlocksMayMove();
    if (bytes > b->capacity && !move_memory(b, b->size, kHeapRoom)) return false;
    std::memset(b->mem.get() + b->size, 0, bytes - b->size);
    b->size = bytes;
    return true;
  }

  int count() const {
    int n = 0;
    handles_.for_each([&](uint16_t, const Block&) { ++n; });
    return n;
  }

  // The map and the slots hold bare pointers to the table's blocks, so all three are emptied
  // together.
  void reset() {
    LocalBlocksMayMove();
    handles_.clear();
    by_addr_.clear();
    slots_.assign(kSlots, Slot{});
    cursor_ = 1;
    move_on_realloc_ = false;
  }

  bool move_on_realloc_ = false;

 private:
  // A free run of n slots, searched from where the last search ended so that
  // a freed selector is given out again as late as possible.
  size_t find_run(WORD n) {
    auto scan = [&](size_t from, size_t to) -> size_t {
      size_t i = from;
      while (i < to && i + n <= kSlots) {
        size_t j = 0;
        while (j < n && !slots_[i + j].block) ++j;
        if (j == n) return i;
        i += j + 1;
      }
      return 0;
    };
    size_t i = scan(cursor_, kSlots);
    // Only the start is limited by cursor_; a run found here may reach beyond it.
    if (!i) i = scan(1, cursor_);
    if (i) cursor_ = i + n < kSlots ? i + n : 1;
    return i;
  }

  bool slots_free(size_t from, size_t to) const {
    if (to > kSlots) return false;
    for (size_t i = from; i < to; ++i)
      if (slots_[i].block) return false;
    return true;
  }

  // Where a block's run goes when it needs more tiles than it holds: on
  // after its own slots when they are free, else to a new run.
  bool plan_growth(Block* b, WORD tiles, size_t& base, WORD& run) {
    size_t end = size_t(b->base) + b->run;
    for (WORD want : {RunFor(tiles), tiles}) {
      if (slots_free(end, size_t(b->base) + want)) {
        base = b->base;
        run = want;
        return true;
      }
    }
    // b still holds its old slots during this search, so the new run cannot overlap them.
    for (WORD want : {RunFor(tiles), tiles}) {
      if (size_t nb = find_run(want)) {
        base = nb;
        run = want;
        return true;
      }
    }
    return false;
  }

  void take_run(Block* b, size_t base, WORD run) {
    b->base = static_cast<WORD>(base);
    b->run = run;
    for (WORD t = 0; t < run; ++t) slots_[base + t] = Slot{b, t};
  }

  void give_run(Block* b) {
    for (size_t i = b->base; i < size_t(b->base) + b->run; ++i)
      if (slots_[i].block == b) slots_[i] = Slot{};
  }

  // Gives a block new memory of cap bytes, zero up to `bytes`, holding the
  // first min(old size, bytes) bytes of its old memory. False, with the
  // block unchanged, when the machine has none to give.
  // A block without memory yet takes its first n bytes from `from`.
  bool move_memory(Block* b, DWORD bytes, DWORD cap, const void* from = nullptr, DWORD n = 0) {
    std::unique_ptr<uint8_t, FreeBytes> fresh(static_cast<uint8_t*>(std::malloc(cap ? cap : 1)));
    if (!fresh) return false;
    DWORD keep = b->mem ? (b->size < bytes ? b->size : bytes) : 0;
    if (keep) std::memcpy(fresh.get(), b->mem.get(), keep);
    if (!b->mem && from && n) std::memcpy(fresh.get(), from, keep = n < bytes ? n : bytes);
    std::memset(fresh.get() + keep, 0, bytes - keep);
    drop_memory(b);
    b->mem = std::move(fresh);
    b->size = bytes;
    b->capacity = cap;
    by_addr_[reinterpret_cast<uintptr_t>(b->mem.get())] = b;
    return true;
  }

  // Grows a block's memory to cap bytes, zero from its old size up to
  // `bytes`: the allocator remaps large memory where it can, so its pages
  // are neither copied nor faulted in again. False, with the block
  // unchanged, when the machine has none to give.
  bool grow_memory(Block* b, DWORD bytes, DWORD cap) {
    const uintptr_t was = reinterpret_cast<uintptr_t>(b->mem.get());
    auto* fresh = static_cast<uint8_t*>(std::realloc(b->mem.get(), cap));
    if (!fresh) return false;
    (void)b->mem.release();
    b->mem.reset(fresh);
    if (reinterpret_cast<uintptr_t>(fresh) != was) {
      by_addr_.erase(was);
      by_addr_[reinterpret_cast<uintptr_t>(fresh)] = b;
    }
    std::memset(fresh + b->size, 0, bytes - b->size);
    b->size = bytes;
    b->capacity = cap;
    return true;
  }

  void drop_memory(Block* b) {
    if (b->mem) {
      by_addr_.erase(reinterpret_cast<uintptr_t>(b->mem.get()));
      LocalBlocksMayMove();
    }
    b->mem.reset();
  }

  HandleTable<Block> handles_{4, 4};
  std::vector<Slot> slots_;
  size_t cursor_ = 1;
  std::map<uintptr_t, Block*> by_addr_;
};

// Never destroyed, so that blocks may still be freed while the program's
// other statics are torn down.
Arena& arena() {
  static Arena* a = new Arena;
  return *a;
}

struct FailState {
  int ok_left = -1;  // allocations still allowed before failing starts; -1 = off
  int fail_left = 0;  // failures still to give; -1 = without end
  AllocFailHook hook;
  int failed = 0;
};

FailState& fail_state() {
  static FailState* f = new FailState;
  return *f;
}

void fill(Segment& out, Block* b) {
  out.handle = b->handle;
  out.sel = SelectorOf(b->base);
  out.mem = b->discarded ? nullptr : b->mem.get();
  out.size = b->discarded ? 0 : b->size;
  out.moveable = b->moveable;
}

}  // namespace

// Asks the hook first; a refusal from it does not use up the counters. With 2 successes and 1
// failure set, the first two calls pass, the third is refused and later ones pass again.
bool AllocAllowed(AllocKind kind, DWORD bytes) {
  FailState& f = fail_state();
  bool fail = false;
  if (f.hook && f.hook(kind, bytes)) fail = true;
  if (!fail && f.ok_left >= 0) {
    if (f.ok_left > 0) {
      --f.ok_left;
    } else if (f.fail_left != 0) {
      if (f.fail_left > 0) --f.fail_left;
      fail = true;
    }
  }
  if (fail) ++f.failed;
  return !fail;
}

bool SegmentGet(UINT seg, Segment& out) {
  Block* b = arena().find(seg);
  if (!b) return false;
  fill(out, b);
  return true;
}

bool SelectorLookup(WORD sel, Segment& out, WORD& tile) {
  Block* b = arena().by_selector(sel, tile);
  if (!b) return false;
  fill(out, b);
  return true;
}

// start and len are added in 64 bits, so the sum cannot wrap round the limit. A length of 0
// exactly at the end is accepted and gives a pointer that must not be read.
void* SelectorBytes(WORD sel, DWORD offset, DWORD len) {
  WORD tile = 0;
  Block* b = arena().by_selector(sel, tile);
  if (!b || b->discarded || !b->mem) return nullptr;
  uint64_t start = uint64_t(tile) * kTile + offset;
  if (start + len > b->size) return nullptr;
  return b->mem.get() + start;
}

bool PointerLookup(const void* p, Segment& out, DWORD& offset) {
  Block* b = arena().by_pointer(p, offset);
  if (!b) return false;
  fill(out, b);
  return true;
}

HGLOBAL GlobalAllocUnchecked(UINT flags, DWORD bytes) { return arena().alloc(flags, bytes, false); }

bool SegmentLock(UINT seg) { return GlobalLock(static_cast<HGLOBAL>(seg)) != nullptr; }

bool SegmentReserveHeapRoom(UINT seg) {
  Block* b = arena().find(seg);
  return b && arena().reserve_heap_room(b);
}

bool SegmentGrow(UINT seg, DWORD bytes) {
  Block* b = arena().find(seg);
  return b && arena().grow_heap_segment(b, bytes);
}

}  // namespace tarn::kmem

using tarn::kmem::arena;

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes) { return arena().alloc(flags, bytes, true); }

HGLOBAL GlobalAllocFrom(UINT flags, DWORD bytes, const void* from, DWORD n) {
  return arena().alloc(flags, bytes, true, from, n);
}

HGLOBAL GlobalReAlloc(HGLOBAL mem, DWORD bytes, UINT flags) { return arena().realloc(mem, bytes, flags); }

LPVOID GlobalLock(HGLOBAL mem) {
  auto* b = arena().find(mem);
  if (!b || b->discarded) return nullptr;
  if (b->moveable) ++b->locks;
  return b->mem.get();
}

BOOL GlobalUnlock(HGLOBAL mem) {
  auto* b = arena().find(mem);
  if (!b || !b->moveable) return FALSE;
  if (b->locks > 0) --b->locks;
  return b->locks > 0;
}

HGLOBAL GlobalFree(HGLOBAL mem) { return arena().free(mem); }

DWORD GlobalSize(HGLOBAL mem) {
  auto* b = arena().find(mem);
  return b && !b->discarded ? b->size : 0;
}

UINT GlobalFlags(HGLOBAL mem) {
  auto* b = arena().find(mem);
  if (!b) return GMEM_INVALID_HANDLE;
  // The low byte holds the lock count, which stops at 0xFF so as not to spill into the flag bits.
  UINT f = b->locks > 0xFF ? 0xFF : static_cast<UINT>(b->locks);
  if (b->discardable) f |= GMEM_DISCARDABLE;
  if (b->discarded) f |= GMEM_DISCARDED;
  if (b->share) f |= GMEM_DDESHARE;
  return f;
}

// Accepts a handle or the selector of any tile; answers the handle in the low word and the base
// selector in the high word.
DWORD GlobalHandle(UINT sel) {
  WORD tile = 0;
  auto* b = arena().find(sel);
  if (!b) b = arena().by_selector(static_cast<WORD>(sel), tile);
  if (!b) return 0;
  return static_cast<DWORD>(MAKELONG(b->handle, tarn::kmem::SelectorOf(b->base)));
}

DWORD GlobalCompact(DWORD minFree) {
  arena().compact(minFree);
  return GLOBAL_MAX_BLOCK;
}

void GlobalFix(HGLOBAL mem) {
  if (auto* b = arena().find(mem)) ++b->pins;
}

void GlobalUnfix(HGLOBAL mem) {
  auto* b = arena().find(mem);
  if (b && b->pins > 0) --b->pins;
}

// Locks and pins together, so that not even GMEM_MOVEABLE moves the block; GlobalUnWire undoes one
// of each.
LPVOID GlobalWire(HGLOBAL mem) {
  LPVOID p = GlobalLock(mem);
  if (p) GlobalFix(mem);
  return p;
}

BOOL GlobalUnWire(HGLOBAL mem) {
  auto* b = arena().find(mem);
  if (!b || b->pins == 0) return FALSE;
  GlobalUnfix(mem);
  GlobalUnlock(mem);
  return TRUE;
}

HGLOBAL GlobalLRUNewest(HGLOBAL mem) { return arena().find(mem) ? mem : 0; }
HGLOBAL GlobalLRUOldest(HGLOBAL mem) { return arena().find(mem) ? mem : 0; }

namespace tarn {

// Lets the next `after` requests pass and then refuses `count` of them; a count of -1 refuses
// without end, and a negative `after` is taken as 0.
void KernelFailAllocations(int after, int count) {
  auto& f = kmem::fail_state();
  f.ok_left = after < 0 ? 0 : after;
  f.fail_left = count;
}

void KernelStopFailingAllocations() {
  auto& f = kmem::fail_state();
  f.ok_left = -1;
  f.fail_left = 0;
}

void KernelSetAllocFailHook(AllocFailHook hook) { kmem::fail_state().hook = std::move(hook); }

int KernelFailedAllocations() { return kmem::fail_state().failed; }

void KernelMoveOnReAlloc(bool on) { arena().move_on_realloc_ = on; }

void KernelMoveUnlockedBlocks() { arena().move_unlocked(); }

int KernelGlobalBlockCount() { return arena().count(); }

void KernelMemoryReset() {
  kmem::LocalHeapsReset();
  arena().reset();
  kmem::fail_state() = kmem::FailState{};
}

}  // namespace tarn
