// Record-area room in item heap segments, for the operations that place
// records themselves: room kept free for the records an item will need, and
// a record pointer set to an exact unit. The segment's base is passed by
// reference and updated when the heap moves; descriptor 0 stands for a heap
// that no descriptor describes. outline 0 is the current outline.
#pragma once

#include "model/item.h"

// Grows the record area by bytes without using them: the record pointer
// stays where it was. TRUE on success.
BOOL HeapSegGrowKeep(BYTE*& base, WORD descriptor, WORD bytes, WORD outline);
// Sets the record pointer to exactly unit + ceil(bytes / 4), growing the
// record area in steps of at most 16384 bytes when the pointer lies below;
// FALSE when that unit does not fit 16 bits or the area cannot grow.
BOOL HeapSegReserve(BYTE*& base, WORD descriptor, WORD unit, DWORD bytes, WORD outline);
// The handle of the record at an address inside a segment; 0 outside it.
HITEM ItemHandleFromAddress(WORD descriptor, const BYTE* base, const BYTE* address);
