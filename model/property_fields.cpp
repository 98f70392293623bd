#include "model/property_fields.h"

#include "model/property_records.h"

// The heap's reference table and its remapping reach the blocks that a
// property record's variable slots hold.
WORD ItemListFieldBlocks(HITEM item, BYTE* list, WORD min, WORD max) { return PropListFieldBlocks(item, list, min, max); }
void ItemRemapFieldBlocks(HITEM item, const BYTE* pairs, WORD count) { PropRemapFieldBlocks(item, pairs, count); }
