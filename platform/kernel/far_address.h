// Far addresses: selector in the high word, offset in the low word. Every
// global block has a run of consecutive selectors, FAR_TILE_INCR apart, one
// per 64 KB tile; each tile's selector reaches to the end of the block. A
// far address is resolved to a native pointer only after a check against
// its selector's limit: a freed selector or a range past the limit gives a
// clear error (null / a FarStatus), never a wild access.
#pragma once

#include "platform/kernel/wintypes.h"

// Distance between the selectors of two neighbouring 64 KB tiles.
constexpr WORD FAR_TILE_INCR = 8;
constexpr WORD FAR_TILE_SHIFT = 3;
constexpr DWORD FAR_TILE_SIZE = 0x10000;

enum FarStatus {
  FAR_OK = 0,
  FAR_BAD_SELECTOR = 1,  // no live block has this selector (null, freed, reserved)
  FAR_PAST_LIMIT = 2,    // the range reaches past the block's end
  FAR_DISCARDED = 3,     // the block is discarded: no memory behind it
};

// Checks that len bytes from addr lie inside one live block.
FarStatus FarCheck(FARADDR addr, DWORD len);
// Native pointer to len bytes at addr, or null when FarCheck fails.
void* FarResolve(FARADDR addr, DWORD len);

// The far address of byte `offset` of a block (handle or selector); offset
// may equal the size (the end). 0 for a bad handle or an offset past it.
FARADDR FarAddrOf(HGLOBAL mem, DWORD offset);
// Locks the block and answers the far address of its first byte (0 when
// the block cannot be locked).
FARADDR GlobalLockFar(HGLOBAL mem);
// The far address of a native pointer into a live block, 0 when the pointer
// lies in none.
FARADDR FarAddrFromPtr(const void* p);

// Huge-pointer arithmetic: an offset that runs past a tile continues in the
// next selector. Pure arithmetic, checked only when resolved.
FARADDR FarAdd(FARADDR addr, LONG delta);
// Byte distance a - b of two far addresses into the same block.
LONG FarDiff(FARADDR a, FARADDR b);

// The base selector of a block (handle or selector), 0 when none.
WORD FarSelectorOf(HGLOBAL mem);
// The base selector of the block that a tile selector belongs to, 0 when none.
WORD FarBaseSelector(WORD sel);
// The offset of addr from the start of its block, or -1 when the selector
// is not live.
LONG FarBlockOffset(FARADDR addr);
// Bytes addressable from the selector (from its tile to the block's end);
// 0 when the selector is not live.
DWORD FarLimit(WORD sel);
