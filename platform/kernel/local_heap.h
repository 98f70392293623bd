// Local heaps: a heap inside the first 64 KB of a global block (a segment),
// laid out as docs/local-heap.md defines. The layout is a file format: a
// segment written out and read back into another block is a working heap
// with the same handles.
//
// Handles are 16-bit offsets into the segment, always even: a fixed block's
// handle is its data offset (a multiple of 4), a moveable block's handle
// (2 modulo 4) addresses a handle-table entry whose first word is the data
// offset. Every call takes the segment as a handle or a selector of the
// global block; the Windows-named forms without a segment work on the
// current heap, which is the program's own data segment unless
// LocalHeapSelect chose another.
//
// Native pointers into a heap stay valid until the segment's memory moves:
// LocalInit may move it once (to keep room to grow to 64 KB in place), and
// a heap that must grow its segment beyond that room moves it.
#pragma once

#include "platform/kernel/wintypes.h"


#define LMEM_FIXED 0x0000
#define LMEM_MOVEABLE 0x0002
#define LMEM_NOCOMPACT 0x0010
#define LMEM_NODISCARD 0x0020
#define LMEM_ZEROINIT 0x0040
#define LMEM_MODIFY 0x0080
#define LMEM_DISCARDABLE 0x0F00
#define LHND (LMEM_MOVEABLE | LMEM_ZEROINIT)
#define LPTR (LMEM_FIXED | LMEM_ZEROINIT)
#define NONZEROLHND LMEM_MOVEABLE
#define NONZEROLPTR LMEM_FIXED

// LocalFlags results.
#define LMEM_DISCARDED 0x4000
#define LMEM_LOCKCOUNT 0x00FF
#define LMEM_INVALID_HANDLE 0x8000

// Makes a heap over bytes [start, end) of the segment; end 0 (or past the
// segment) means the segment's end. Offsets below 16 are raised to 16: the
// first 16 bytes belong to the segment's owner, except word 6, which LocalInit
// sets to the offset of the heap header. A heap whose segment is moveable and
// which runs to the segment's end grows the segment (GlobalReAlloc) when it is
// full, up to 64 KB.
BOOL LocalInit(UINT seg, UINT start, UINT end);
// TRUE when the segment holds a consistent heap (header, block chain,
// free list and handle tables all agree). Heap calls never access memory
// outside the segment, whatever its bytes hold.
BOOL LocalHeapCheck(UINT seg);

// Heap calls on a named segment.
HLOCAL LocalAllocIn(UINT seg, UINT flags, UINT bytes);
HLOCAL LocalReAllocIn(UINT seg, HLOCAL mem, UINT bytes, UINT flags);
HLOCAL LocalFreeIn(UINT seg, HLOCAL mem);  // 0 when freed, else the handle
void* LocalLockIn(UINT seg, HLOCAL mem);
BOOL LocalUnlockIn(UINT seg, HLOCAL mem);
UINT LocalSizeIn(UINT seg, HLOCAL mem);
// The block's bytes and size in one look-up, without a lock: valid until
// the next call that allocates, frees or compacts in that heap.
void* LocalPeekIn(UINT seg, HLOCAL mem, UINT* size);
UINT LocalFlagsIn(UINT seg, HLOCAL mem);
HLOCAL LocalHandleIn(UINT seg, UINT offset);  // handle of the block whose data is at offset
UINT LocalCompactIn(UINT seg, UINT minFree);
// Locks and answers the far address (segment selector : data offset).
FARADDR LocalLockFar(UINT seg, HLOCAL mem);

// The heap that the calls below use; returns the previous one. 0 selects
// the program's own data segment.
UINT LocalHeapSelect(UINT seg);
// The selector of the current heap's segment.
UINT LocalHeapCurrent();

// Windows-named calls on the current heap.
// A new block; 0 when it cannot be had. A moveable block of 0 bytes is a
// discarded block; a fixed one of 0 bytes fails. New memory reads as zero.
HLOCAL LocalAlloc(UINT flags, UINT bytes);
// The handle (a fixed block passed LMEM_MOVEABLE may get a new one), 0 on
// failure with the block unchanged. LMEM_MODIFY changes LMEM_DISCARDABLE
// only; size 0 with LMEM_MOVEABLE discards an unlocked moveable block. A
// locked block never moves; a fixed block moves only with LMEM_MOVEABLE.
HLOCAL LocalReAlloc(HLOCAL mem, UINT bytes, UINT flags);
// 0 when freed; the handle when it cannot be (bad handle, or locked).
HLOCAL LocalFree(HLOCAL mem);
// Native pointer to the data; null for a discarded block or a bad handle.
void* LocalLock(HLOCAL mem);
// TRUE while the block stays locked after this unlock.
BOOL LocalUnlock(HLOCAL mem);
// Data bytes as asked (0 for a discarded block or a bad handle).
UINT LocalSize(HLOCAL mem);
// Moveable: LMEM_DISCARDABLE and LMEM_DISCARDED in the high byte, the lock
// count in the low byte; fixed: 0; LMEM_INVALID_HANDLE for a bad handle.
UINT LocalFlags(HLOCAL mem);
// The handle of the block whose data the pointer addresses, 0 when none.
HLOCAL LocalHandle(const void* data);
// Moves unlocked moveable blocks together and joins free space; discards
// discardable blocks when the largest free block is still below minFree.
// Answers the largest free block in bytes.
UINT LocalCompact(UINT minFree);

inline HLOCAL LocalDiscard(HLOCAL mem) { return LocalReAlloc(mem, 0, LMEM_MOVEABLE); }

namespace tarn {

// Selects a heap for a scope and restores the previous one.
class LocalHeapScope {
 public:
  explicit LocalHeapScope(UINT seg) : prev_(LocalHeapSelect(seg)) {}
  ~LocalHeapScope() { LocalHeapSelect(prev_); }
  LocalHeapScope(const LocalHeapScope&) = delete;
  LocalHeapScope& operator=(const LocalHeapScope&) = delete;

 private:
  UINT prev_;
};

}  // namespace tarn
