// Upkeep of item heap segments: the block-move routine that vacates a range
// of the block area for record-area growth, the reference table of the
// blocks that item records refer to, and compaction before a save.
#pragma once

#include "platform/kernel/wintypes.h"

BOOL ItemHeapMoveBlocks(BYTE*& base, WORD first, WORD last, WORD descriptor);
BOOL ItemHeapCompact(BYTE*& base, WORD descriptor);
// A locked table of `count` entries {block, second word} sorted by block,
// in a global block returned through `table`; null when it cannot be had.
// With owners the second word is the unit of the referring record.
BYTE* ItemHeapCollectRefs(BYTE* base, WORD descriptor, WORD& count, HGLOBAL& table, WORD low, WORD high,
                          BOOL withOwners);
void ItemHeapFreeRefs(HGLOBAL table);
WORD RefTableLookup(const BYTE* table, WORD count, WORD block, BOOL sorted);
