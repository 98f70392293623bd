// What an image leaves out of the designer's data: the TEXT and
// VIRTFUNMERGED records of the items whose types carry source text.
#pragma once

#include "platform/kernel/wintypes.h"

// TRUE for the item types that lose those records in an image.
BOOL ItemTypeStrippedInImage(WORD type);
// Copies the data records of src (length bytes) to dst except TEXT and
// VIRTFUNMERGED; a record that runs past the end ends the walk and is
// copied as it stands. Answers the bytes left out.
WORD ItemDataCopyStripped(BYTE* dst, const BYTE* src, WORD length);
// In copy, a byte copy of the item heap of descriptor desc (size bytes),
// removes those records from every live item of such a type whose data
// lie in a heap block and that has no property record (whose blocks must
// stay as they are) and that keeps some other record; the freed tail of
// each block is zeroed. TRUE when anything was removed.
BOOL ItemHeapStripDesignText(WORD desc, BYTE* copy, DWORD size);
