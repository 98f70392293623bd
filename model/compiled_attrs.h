// The records a compile leaves on an item: its code, class message table
// and late-bound function table, and the offsets of its storage layout.
#pragma once

#include "model/item.h"

// Removes the compiled records of the item (current outline).
void CmpClearCompiledAttrs(HITEM item);
// The offset of an object's class data in its owner's data (its
// ClassName's VAROFFSET, set by the storage layout); FALSE and 0 when it
// has none.
BOOL CmpClassRefBaseOffset(HITEM object, WORD* offset);
