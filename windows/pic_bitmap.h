// Pictures from bitmap, icon and cursor files: device-independent bitmaps
// (.BMP with its file header, .DIB without) kept as a bitmap record and
// drawn stretched, transparent or embossed through a device-bitmap cache;
// icon and cursor files turned into icon and cursor handles.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/kernel/wintypes.h"

// The bitmap record: a moveable, zero-filled global block whose handle is
// the picture handle of a bitmap content.
struct PicBitmap {
  WORD palette;       // logical palette from the colour table, or 0
  WORD image;         // packed image: 40-byte info header, colour table, bits
  DWORD imageSize;
  WORD info;          // info header and colour table only; may be the image block
  DWORD infoSize;
  WORD cachedBitmap;  // device bitmap the last draw built, or 0
  WORD cacheEnabled;  // 1 after a successful load
  // What the cached bitmap was built for.
  SHORT keySrc[4];    // source x, y, width, height
  WORD keyWidth, keyHeight;
  DWORD keyTransparent;  // transparent colour + 1; 0 = built without a brush
  DWORD keyBrushColour;  // brush colour + 1
  DWORD keyBrushOrigin;
  WORD keyEmbossed;
  WORD keyBrushStyle;
};
constexpr DWORD kPicBitmapRecordBytes = 50;
static_assert(sizeof(PicBitmap) <= kPicBitmapRecordBytes, "the record fits its block");

// Size of a bitmap file's own header ("BM", size, reserved, bits offset).
constexpr DWORD kBmpFileHeaderBytes = 14;

// Reads a bitmap's headers from where it starts in the file: the file
// header when there is one, the info header (a 12-byte core header becomes
// a 40-byte one) and the colour table. Leaves the file at the bits. Answers
// the block with the info header and colour table (0 on failure), its size
// in *infoSize and the bits' size in *imageSize.
HGLOBAL PicDibReadInfo(HFILE file, DWORD* imageSize, DWORD* infoSize = nullptr);
// The packed image of a bitmap file, its size in *size; 0 on failure.
HGLOBAL PicDibReadFile(LPCSTR fileName, DWORD* size);

// A bitmap record from a file, or from a file image in memory (with or
// without the file header; the caller's bytes are not changed). 0 on failure.
HGLOBAL PicBitmapFromFile(LPCSTR fileName);
HGLOBAL PicBitmapFromMemory(FARADDR image);
// Frees the record with its cached bitmap, palette and blocks.
void PicBitmapFree(HGLOBAL record);
// Bytes of the record's picture as a bitmap file; 0 without an image.
DWORD PicBitmapGetSize(HGLOBAL record);
// Writes the bitmap file image into the buffer when it holds all of it and
// answers its size; 0 otherwise.
DWORD PicBitmapGetBytes(HGLOBAL record, FARADDR buffer, DWORD bufferSize);
BOOL PicBitmapGetInfo(HGLOBAL record, BITMAPINFOHEADER* out);
// The record's palette (still the record's: the caller does not delete it).
HPALETTE PicBitmapGetPalette(HGLOBAL record);
// 0 deletes the cached bitmap and stops caching; 1 caches again.
void PicBitmapSetCache(HGLOBAL record, BOOL enable);

// Draws the record's source rectangle into the destination rectangle. The
// transparent colour applies only with a background brush; embossing only
// when asked for on a colour display.
BOOL PicBitmapDraw(HDC dc, int x, int y, int width, int height, HGLOBAL record, int srcX, int srcY, int srcWidth,
                   int srcHeight, DWORD rop, HPALETTE palette, COLORREF transparent, HBRUSH brush, BOOL emboss,
                   BOOL colourDisplay);
// Frees the transparency masks that bitmap draws share.
void PicFreeTransparencyMasks();

// Icons and cursors from their files or file images: the image that best
// fits the display. The loaders answer 0 for a file of the other kind,
// except that the cursor loaders take an icon file and say so in *isIcon.
HICON PicLoadIconFile(HINSTANCE instance, LPCSTR fileName, int* width, int* height);
HICON PicLoadIconFromMemory(HINSTANCE instance, FARADDR image, int* width, int* height);
HCURSOR PicLoadCursorFile(HINSTANCE instance, LPCSTR fileName, BOOL* isIcon, int* width, int* height);
HCURSOR PicLoadIconCursorFromMemory(HINSTANCE instance, FARADDR image, BOOL* isIcon, int* width, int* height);
