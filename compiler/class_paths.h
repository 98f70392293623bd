// Where a class child object's data lies: the offsets summed along its
// chain of class child items, stored as its CLASSCHILDOFFSET pair.
#pragma once

#include "model/item.h"

// The offset of a class child object's window data within the object that
// contains it: the offsets of each new top-level window along the chain.
WORD CmpClassPathOffset(HITEM item);
// The two stored class-child offsets; FALSE when the item has none.
BOOL CmpGetItemPair(HITEM item, WORD* offset1, WORD* offset2);
// Computes and stores the pair of every class child reference below root
// (error box 3301 when one cannot be stored).
BOOL CmpStoreClassChildOffsets(HITEM root);
