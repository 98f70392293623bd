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
