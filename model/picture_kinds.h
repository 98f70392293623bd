// The kinds of pictures that windows show and the blob store keeps, and
// the kind of a picture file by its name.
#pragma once

#include "platform/kernel/wintypes.h"

#define PIC_KIND_ICON 4
#define PIC_KIND_BITMAP 8
#define PIC_KIND_EMPTY 16
#define PIC_KIND_OBJECT 32
#define PIC_KIND_MASK 0x3C

// The picture kind of a file name by its extension: 8 bitmap, 4 icon, 32
// for the formats a picture window shows as objects, 16 not supported.
// extension (when given, 8 bytes) receives the text from the last '.' or '\'.
WORD PicFileTypeOfName(LPCSTR name, LPSTR extension, BOOL pictureWindow);
