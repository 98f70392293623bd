// Kernel-private view of global blocks, shared by the global allocator, far
// addresses and local heaps. Not for use outside platform/kernel.
#pragma once

#include <cstdint>

#include "platform/kernel/kernel_test_support.h"
#include "platform/kernel/wintypes.h"

namespace tarn::kmem {

// A live block's memory as a heap sees it.
struct Segment {
  HGLOBAL handle = 0;
  WORD sel = 0;          // base selector
  uint8_t* mem = nullptr;  // null for a discarded block
  DWORD size = 0;
  bool moveable = false;
};

// The block named by a handle or base selector; false when none.
bool SegmentGet(UINT seg, Segment& out);
// The block that a selector belongs to and its tile; false when the
// selector is not one of a live block's tiles (reserved slots included).
bool SelectorLookup(WORD sel, Segment& out, WORD& tile);
// The bytes at offset in the selector's tile when len of them lie in its
// live block; null otherwise (FarResolve's lookup, without the copy).
void* SelectorBytes(WORD sel, DWORD offset, DWORD len);
// The block that holds a native pointer and the pointer's offset in it.
bool PointerLookup(const void* p, Segment& out, DWORD& offset);
// Counts a lock on a block (as GlobalLock); false for a bad or discarded one.
bool SegmentLock(UINT seg);

// Gives a heap segment room to grow to 64 KB without moving again; may move
// its memory now. False when it may not move (pinned) or memory is short.
bool SegmentReserveHeapRoom(UINT seg);
// Grows a heap segment (as GlobalReAlloc with GMEM_MOVEABLE would, without
// asking the failure settings); false when it cannot.
bool SegmentGrow(UINT seg, DWORD bytes);

// GlobalAlloc without asking the failure settings (the kernel's own blocks).
HGLOBAL GlobalAllocUnchecked(UINT flags, DWORD bytes);

// Asks the failure settings whether an allocation may go ahead.
bool AllocAllowed(AllocKind kind, DWORD bytes);

// Local heaps forget their current heap (called by KernelMemoryReset).
void LocalHeapsReset();

// What LocalHeapSerial answers; moved by the heaps and by the global
// blocks under them (their memory moved, resized or freed).
extern uint64_t localHeapSerial;
inline void LocalBlocksMayMove() { ++localHeapSerial; }

}  // namespace tarn::kmem
