// The face names and point sizes offered by the font choosers and the
// language's font built-ins, gathered from the display and the default
// printer into global blocks: a word count, then sorted entries without
// duplicates (32-byte faces; 52-byte sizes: a word of points and the
// LOGFONT the device reported).
#pragma once

#include "platform/gdi/gdi.h"

#define FONT_GetScreen 1
#define FONT_GetPrinter 2
#define WND_FACE_BYTES 32
#define WND_SIZE_ENTRY_BYTES 52

// 0 when no name was found or memory ran out.
HGLOBAL FrmEnumFontNames(WORD flags);
// The sizes of one face; a scalable face gives the 18 standard sizes.
HGLOBAL FrmEnumFontSizes(WORD flags, LPCSTR face);
// A list of the 18 standard sizes.
HGLOBAL WndNewSizeList();
