// Picture files of push buttons, pictures and option buttons copied into
// the application at compile time, so that the run shows them without
// the files.
#pragma once

#include "model/item.h"

// Storage modes of a stored picture (the blob's type word); its 32-bit
// value is the picture kind (4 icon, 8 bitmap, 32 object).
constexpr WORD kPictureFileReference = 0, kPictureBitmapFile = 1, kPictureIconFile = 2, kPictureObjectFile = 4,
               kPictureBytes = 5;

// The item's picture file stored in the current outline when it is to be
// kept internally. FALSE after an error reported at the item.
BOOL WndStorePictureInternally(HITEM item);
// The same for every push button, picture and option button under the
// window.
BOOL CmpStoreWindowPictures(HITEM window);

// Blob marks of a compile: every entry's mark is cleared before the
// resources; what no item marked afterwards is refreshed from the file that
// names it (silently: an unnamed entry or an unreadable file keeps its data)
// and marked. Enumeration procedures of the outline's blob store.
BOOL CmpUnmarkResourceBlob(WORD index, WORD entry, WORD type);
BOOL CmpMarkResourceBlob(WORD index, WORD entry, WORD type);
