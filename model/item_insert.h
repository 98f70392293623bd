// Inserting items: the one operation that creates an item in an outline.
#pragma once

#include "model/item.h"

// Creates an item of the type below parent, behind after (0: the placement
// rules choose; never in front of or between the parent's leading fixed
// sections). line (may be null) receives the display line of the new item,
// or of the first line that had to be shown. atGivenPlace skips placement
// and line bookkeeping (whole subtrees being built); ownSegment forces a
// heap segment of its own. 0 on failure; a failure after the item was
// linked takes back everything the insert created.
HITEM ItemInsert(HITEM parent, HITEM after, WORD type, WORD* line, BOOL withFixedChildren, BOOL atGivenPlace,
                 BOOL ownSegment);
// Counts an item inserted at its given place (which skips line upkeep)
// into the display lines of the ancestors that show it.
void ItemCountNewLine(HITEM item);
// One child per entry of the type's fixed-children list, at the end of the
// item's children, each with its own fixed children; FALSE at the first
// failure.
BOOL ItemCreateFixedChildren(HITEM item, WORD type);
// The real record of a packed type under parent: in the segment of a
// sibling object's OnActions when that is small enough, else in a new
// segment behind an empty first record. packed tells whether packing
// applied (no enclosing window: 0 and FALSE).
HITEM ItemPlaceForClone(HITEM parent, BOOL* packed);
// Takes a record (an item or a link node) out of its parent's chain within
// its segment and clears its links; nothing is freed.
void ItemUnlinkNode(HITEM node);
// Gives back a segment of packed items once none is left in it: its only
// record, if any, is the empty first record that keeps packed items off
// unit 10, which goes with it.
void ItemFreePackedSegmentIfEmpty(WORD descriptor);
// Unlinks an item from its parent's chain and frees it with everything
// below it: records, attribute blocks, property records and segments of
// their own.
void ItemDestroyNew(HITEM item);
