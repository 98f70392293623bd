// The named blob store of an outline: reference-counted entries, named by
// the path of the file their data came from or unnamed, whose data lies in
// data segments of the outline; and the item pictures that refer to them.
#pragma once

#include "platform/kernel/wintypes.h"

// Compacts the store and its shared data segments before a save.
void BlobPrepareSave(WORD index);
// Drops the data of named entries before a save with detached strings.
BOOL ItemPicturesSavePrep(WORD index);
