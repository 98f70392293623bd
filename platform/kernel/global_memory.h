// Global memory: blocks addressed by 16-bit handles, each with a selector
// (one per 64 KB tile, consecutive) that survives moves of the block.
//
// Native pointers from GlobalLock stay valid until the block moves: a block
// moves only in GlobalReAlloc (an unlocked moveable block, or any block when
// GMEM_MOVEABLE is passed) and in LocalInit or local-heap growth of a heap
// segment. Far addresses (far_address.h) stay valid across moves.
//
// Wherever a handle is expected, the block's base selector is accepted too:
// handles and selectors never take the same values.
#pragma once

#include "platform/kernel/wintypes.h"

#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_NOCOMPACT 0x0010
#define GMEM_NODISCARD 0x0020
#define GMEM_ZEROINIT 0x0040
#define GMEM_MODIFY 0x0080
#define GMEM_DISCARDABLE 0x0100
#define GMEM_NOT_BANKED 0x1000
#define GMEM_LOWER GMEM_NOT_BANKED
#define GMEM_SHARE 0x2000
#define GMEM_DDESHARE 0x2000
#define GMEM_NOTIFY 0x4000
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)

// GlobalFlags results.
#define GMEM_DISCARDED 0x4000
#define GMEM_LOCKCOUNT 0x00FF
#define GMEM_INVALID_HANDLE 0x8000

// Largest block GlobalAlloc gives (255 tiles of 64 KB).
#define GLOBAL_MAX_BLOCK 0x00FF0000UL

// A new block; 0 when it cannot be had. A moveable block of 0 bytes is a
// discarded block (a handle without memory); a fixed one of 0 bytes fails.
// New memory always reads as zero, ZEROINIT or not.
HGLOBAL GlobalAlloc(UINT flags, DWORD bytes);
// GlobalAlloc of a block whose first n bytes (n <= bytes) are copied from
// `from`, the rest zero: the memory is written once rather than zeroed and
// then filled.
HGLOBAL GlobalAllocFrom(UINT flags, DWORD bytes, const void* from, DWORD n);

// Resizes a block; the handle stays the same and is returned, 0 on failure
// (the block is then unchanged). GMEM_MODIFY changes flags only
// (GMEM_DISCARDABLE, and GMEM_MOVEABLE turns a fixed block moveable). Size 0
// with GMEM_MOVEABLE discards an unlocked moveable block. A fixed or locked
// block moves only when GMEM_MOVEABLE is passed.
HGLOBAL GlobalReAlloc(HGLOBAL mem, DWORD bytes, UINT flags);

// Native pointer to the block's first byte; null for a discarded block or a
// bad handle. Counts a lock on moveable blocks.
LPVOID GlobalLock(HGLOBAL mem);
// TRUE while the block stays locked after this unlock.
BOOL GlobalUnlock(HGLOBAL mem);
// 0 when freed; the handle itself when it cannot be (bad handle, or the
// block is locked).
HGLOBAL GlobalFree(HGLOBAL mem);
// Size in bytes as asked (0 for a discarded block or a bad handle).
DWORD GlobalSize(HGLOBAL mem);
// GMEM_DISCARDABLE, GMEM_DISCARDED, GMEM_DDESHARE in the high byte, the lock
// count in the low byte; GMEM_INVALID_HANDLE for a bad handle.
UINT GlobalFlags(HGLOBAL mem);
// From a selector (any tile's) or a handle: low word the handle, high word
// the block's base selector; 0 when none.
DWORD GlobalHandle(UINT sel);
// Discards unlocked discardable blocks when minFree is more than the largest
// free block; answers the largest block that can be allocated.
DWORD GlobalCompact(DWORD minFree);
// Pin a block in place (no move even with GMEM_MOVEABLE) without counting a
// lock in GlobalFlags.
void GlobalFix(HGLOBAL mem);
void GlobalUnfix(HGLOBAL mem);
LPVOID GlobalWire(HGLOBAL mem);  // locks and pins
BOOL GlobalUnWire(HGLOBAL mem);
// Memory is never swapped; these only check the handle.
HGLOBAL GlobalLRUNewest(HGLOBAL mem);
HGLOBAL GlobalLRUOldest(HGLOBAL mem);

inline HGLOBAL GlobalDiscard(HGLOBAL mem) { return GlobalReAlloc(mem, 0, GMEM_MOVEABLE); }
