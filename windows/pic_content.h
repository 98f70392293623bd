// What a picture window or picture button shows: an icon or a bitmap, how
// it is fitted, its transparent colour and frames; reached only through the
// picture messages.
#pragma once

#include "model/picture_kinds.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

#define PIC_SETCONTENT 1574
#define PIC_SETFIT 1575
#define PIC_GETFIT 1576
#define PIC_GETPALETTE 1577
#define PIC_FLUSH 1578
#define PIC_SETTRANSPARENT 1579
#define PIC_GETKIND 1580
#define PIC_GETTRANSPARENT 1582
#define PIC_GETHANDLE 1583
#define PIC_DOVERB 1584
#define PIC_QUERYBOUNDS 1585
#define PIC_CANDO 1586
#define PIC_GETDATASIZE 1587
#define PIC_GETDATA 1588
#define PIC_DOCOMMAND 1589
#define PIC_SETMODIFIED 1590
#define PIC_GETMODIFIED 1591
#define PIC_GETDESCRIPTION 1592
#define PIC_SETFRAMES 1593
#define PIC_SETFRAME 1594
#define PIC_SETDISABLEDLOOK 1595

#define PIC_NO_TRANSPARENT 0x60000000L

// Fit modes.
#define PIC_FIT_SCALE 1
#define PIC_FIT_STRETCH 2
#define PIC_FIT_BEST 4

struct PicContent {
  WORD scaleWidth, scaleHeight;
  WORD fit;
  WORD kind;
  WORD handle;  // icon, or bitmap record
  WORD width;
  WORD frameHeight;
  DWORD transparent;  // colour + 1; 0 = none
  WORD frames, current;
  DWORD object;
  WORD modified;
  WORD owned;
  WORD disabledLook;  // 0 never, 1 always, 2 when the window is disabled
};

// lParam of PIC_SETCONTENT; flags: source (mask 0x803: 1 file name, 2 file
// image of size bytes, 0x800 object handle), kind (mask 0x3C), 0x100 the
// caller keeps the picture.
struct PicNewContent {
  WORD flags;
  const void* data;
  DWORD size;
};
// lParam of PIC_GETDATA.
struct PicDataBuffer {
  WORD unused;
  void* buffer;
  DWORD size;
};

// A picture read but not yet in a record.
struct PicLoaded {
  WORD kind;  // 4 icon, 8 bitmap; 16 when nothing was read
  WORD handle;
  WORD width, height;
};
// Reads an icon or bitmap from a file name (source 1) or a file image in a
// global block (source 2, read only within its block); handle 0 on failure.
PicLoaded PicLoadPicture(WORD kind, WORD source, const void* data);
void PicFreeLoaded(const PicLoaded& picture);
// Replaces what the record holds with a loaded picture, which it then owns.
BOOL PicAdoptPicture(HWND window, WORD content, const PicLoaded& picture);
// Empties the record, telling the palette owner when a bitmap went.
BOOL PicClearContent(HWND window, WORD content);

// A new empty record (fit 1 at 100 %), 0 when none can be made.
WORD PicCreateContent();
PicContent* PicGetContent(WORD content);
// Clears the content (with notice) and frees the record.
void PicDestroyContent(HWND window, WORD content);
// Answers one picture message for an existing record.
LRESULT PicContentMessage(HWND window, WORD content, UINT message, WPARAM wParam, LPARAM lParam);
// Paints the content into the rectangle.
void PicDraw(HWND window, WORD content, HDC dc, HBRUSH brush, const RECT* rect, BOOL printing, BOOL disabled);
// Fit modes of the picture fit attribute's choices (Scale, Size to Fit,
// Size for Best Fit).
WORD PicFitOfChoice(WORD choice);
