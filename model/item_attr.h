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
