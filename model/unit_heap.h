// The unit heap: one movable global block of at most 256 KB counted in
// 4-byte units, with a record area (fixed-size records without headers)
// below a block area (blocks with a one-word header). Operations that can
// move the heap take its base by reference and update it.
//
// A descriptor argument names the heap's segment descriptor in the current
// outline, whose size, handle and base follow the heap when it grows; 0
// stands for a heap that no descriptor describes.
#pragma once

#include "platform/kernel/wintypes.h"

BYTE* UnitHeapCreate(UINT flags, DWORD size, DWORD moveRoutine);
WORD UnitHeapAllocRecord(WORD descriptor, WORD bytes, BYTE*& base);
WORD UnitHeapAlloc(WORD descriptor, WORD bytes, BYTE*& base);
WORD UnitHeapRealloc(WORD descriptor, WORD bytes, WORD block, BYTE*& base);
void UnitHeapFree(BYTE* base, WORD block);
BOOL UnitHeapMoveBlock(WORD descriptor, WORD& block, BYTE*& base);
void UnitHeapReset(BYTE* base);
DWORD UnitHeapUsedSize(const BYTE* base);
WORD UnitHeapNextRecord(const BYTE* base, WORD unit, WORD bytes);
void UnitHeapFormatTail(BYTE* base, DWORD size);
// refTable: count entries of two words {old block, new block}, sorted by
// old block; the new block of each entry that moves is filled in.
void UnitHeapCompact(WORD descriptor, BYTE*& base, WORD refCount, BYTE* refTable);
void UnitHeapTrim(WORD descriptor, BYTE*& base);
// Frees the heap's memory block.
void UnitHeapDestroy(BYTE* base);

BYTE* UnitHeapUnitAddr(BYTE* base, WORD unit);
BYTE* UnitHeapDataAddr(BYTE* base, WORD unit);
// Bytes of data a block carries (4n - 2 for n units); 0 for 0 and 0xFFFF.
WORD UnitHeapBlockDataSize(const BYTE* base, WORD block);
// Bytes of data that may lie at a unit: a block's data size, or, for data
// kept in the record area without a block header (images that cannot be
// edited), the room up to the record pointer within the unit's tile; 0
// for 0, 0xFFFF and the heap and segment headers.
WORD UnitHeapDataRoom(const BYTE* base, WORD unit);

// While non-zero (only during a block-move routine) the blocks below this
// unit are not handed out.
extern WORD unitHeapProtectedBound;
