// The heap blocks that an item's property record refers to.
#pragma once

#include "model/item.h"

// Appends {block, 0} (two words each) for every variable slot of the item's
// property record whose block lies in min..max (min 0 means 1, max 0xFFFF
// means 0xFFFE) and answers how many were appended.
WORD ItemListFieldBlocks(HITEM item, BYTE* list, WORD min, WORD max);
// Replaces each slot's block number by its partner in a table of {old, new}
// word pairs, searched in order; a number without partner stays.
void ItemRemapFieldBlocks(HITEM item, const BYTE* pairs, WORD count);
