/*
 * Turns far addresses into block offsets and native pointers, and back, by asking the global
 * memory arena which block and tile a selector names. FarCheck and FarResolve test a whole range
 * against the block's size, while FarAdd and FarDiff are plain arithmetic that looks nothing up.
 * What the arithmetic yields is therefore checked only when it is resolved.
 */
#include "platform/kernel/far_address.h"

#include "platform/kernel/global_memory.h"
#include "platform/kernel/memory_internal.h"

using tarn::kmem::Segment;

FarStatus FarCheck(FARADDR addr, DWORD len) {
  Segment s;
  WORD tile = 0;
  if (!tarn::kmem::SelectorLookup(SELECTOROF(addr), s, tile)) return FAR_BAD_SELECTOR;
  if (!s.mem) return FAR_DISCARDED;
  // Widened to 64 bits so that start plus len cannot wrap: tile 1 with offset 0x10 starts at
  // 0x10010.
  uint64_t start = uint64_t(tile) * FAR_TILE_SIZE + OFFSETOF(addr);
  if (start + len > s.size) return FAR_PAST_LIMIT;
  return FAR_OK;
}

void* FarResolve(FARADDR addr, DWORD len) { return tarn::kmem::SelectorBytes(SELECTOROF(addr), OFFSETOF(addr), len); }

FARADDR FarAddrOf(HGLOBAL mem, DWORD offset) {
  Segment s;
  if (!tarn::kmem::SegmentGet(mem, s) || !s.mem || offset > s.size) return 0;
  return MAKEFARADDR(static_cast<WORD>(s.sel + (offset >> 16) * FAR_TILE_INCR), LOWORD(offset));
}

// The lock taken here stays with the caller, who pairs it with GlobalUnlock.
FARADDR GlobalLockFar(HGLOBAL mem) {
  if (!GlobalLock(mem)) return 0;
  return FarAddrOf(mem, 0);
}

FARADDR FarAddrFromPtr(const void* p) {
  Segment s;
  DWORD offset = 0;
  if (!tarn::kmem::PointerLookup(p, s, offset)) return 0;
  return MAKEFARADDR(static_cast<WORD>(s.sel + (offset >> 16) * FAR_TILE_INCR), LOWORD(offset));
}

FARADDR FarAdd(FARADDR addr, LONG delta) {
  int64_t t = int64_t(OFFSETOF(addr)) + delta;
  // Rounds down for negative sums too: offset 0x0010 with delta -0x20 gives t = -0x10 and carry
  // -1, so the selector drops by 8 and the offset becomes 0xFFF0.
  int64_t carry = t >= 0 ? t / FAR_TILE_SIZE : -((-t + FAR_TILE_SIZE - 1) / FAR_TILE_SIZE);
  WORD sel = static_cast<WORD>(SELECTOROF(addr) + carry * FAR_TILE_INCR);
  WORD off = static_cast<WORD>(t - carry * int64_t(FAR_TILE_SIZE));
  return MAKEFARADDR(sel, off);
}

LONG FarDiff(FARADDR a, FARADDR b) {
  int64_t tiles = int64_t(SELECTOROF(a) >> FAR_TILE_SHIFT) - int64_t(SELECTOROF(b) >> FAR_TILE_SHIFT);
  return static_cast<LONG>(tiles * FAR_TILE_SIZE + OFFSETOF(a) - OFFSETOF(b));
}

WORD FarSelectorOf(HGLOBAL mem) {
  Segment s;
  return tarn::kmem::SegmentGet(mem, s) ? s.sel : 0;
}

WORD FarBaseSelector(WORD sel) {
  Segment s;
  WORD tile = 0;
  return tarn::kmem::SelectorLookup(sel, s, tile) ? s.sel : 0;
}

LONG FarBlockOffset(FARADDR addr) {
  Segment s;
  WORD tile = 0;
  if (!tarn::kmem::SelectorLookup(SELECTOROF(addr), s, tile)) return -1;
  return static_cast<LONG>(tile * FAR_TILE_SIZE + OFFSETOF(addr));
}

DWORD FarLimit(WORD sel) {
  Segment s;
  WORD tile = 0;
  if (!tarn::kmem::SelectorLookup(sel, s, tile)) return 0;
  return s.size - tile * FAR_TILE_SIZE;
}
