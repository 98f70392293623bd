// Reading an item's data records out of its attribute block.
#pragma once

#include "model/item.h"

constexpr BYTE kKindHitem = 19;
constexpr BYTE kKindResourceId = 21;

// The data of the item's record of a data kind (behind the kind byte and,
// for variable kinds, the length word) and its length; null for a null
// item, kind 0 or no such record. Valid until the next allocation in the
// item's segment.
BYTE* ItemFindAttr(HITEM item, BYTE kind, WORD* len);

// Stores (adds or replaces) the item's record of a data kind; kind 0
// replaces the whole attribute block. FALSE for a null item, a fixed-size
// kind given another length, or a block that cannot grow (after the error
// box 2112; the old data stays).
BOOL ItemStoreAttr(HITEM item, BYTE kind, LPCVOID data, WORD len);
// Writes a property: into the field of the item's property record when its
// type keeps properties there and propType is not its own type, else into
// the item's own records.
BOOL ItemSetAttr(HITEM item, WORD propType, BYTE kind, LPCVOID data, WORD len);
// Removes the item's record of a kind in the given outline.
void ItemRemoveAttr(WORD outline, HITEM item, BYTE kind);
