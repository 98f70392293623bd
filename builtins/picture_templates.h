// The picture bytes that resource templates keep in the application's blob
// store, and bytes copied into a block of their own for the picture
// loaders, which read a file image only within its block.
#pragma once

#include "model/item.h"
#include "platform/kernel/wintypes.h"

// Blob types of template pictures.
constexpr WORD kTemplateBitmap = 1;
constexpr WORD kTemplateIcon = 2;
constexpr WORD kTemplateObject = 4;

// The blob of a ResBitmap, ResIcon or ResCursor item: its ResFile child's,
// else its own (where the compiler loads the file); 0 for anything else.
WORD LibTemplateBlob(HITEM resource);
// The template's picture bytes as a block of their own (the caller frees
// it), its blob type in *type and its size in *size; 0 when it has none.
HGLOBAL LibTemplatePicture(HITEM resource, WORD* type, DWORD* size);
// A moveable block holding a copy of the bytes; 0 when none can be had.
HGLOBAL LibBytesBlock(const void* bytes, DWORD size);
