// Contents and fit of picture windows and picture buttons.
#pragma once

#include "model/item.h"
#include "model/string_handles.h"
#include "platform/user/user.h"

#define PIC_FitSizeToFit 1
#define PIC_FitBestFit 2
#define PIC_FitScale 3

#define PIC_FormatBitmap 1
#define PIC_FormatIcon 2
#define PIC_FormatObject 3

BOOL TevPicSetFile(HWND window, LPCSTR file);
// The picture from the bytes of a String (a file image, or an object's
// bytes); a string of no bytes clears. The string is released.
BOOL TevPicSetString(HWND window, LONG format, HSTRING bytes);
// The picture of a ResBitmap or ResIcon template; format 0 takes either.
BOOL TevPicSet(HWND window, HITEM resource, LONG format);
// The picture's bytes in the asked format into the String: a bitmap asked
// for as an object gets a static object's header before it. The byte count,
// 0 (and the empty string) when the picture has none in that format.
LONG TevPicGetString(HWND window, LONG format, HSTRING* out);
BOOL TevPicClear(HWND window);
BOOL TevPicSetFit(HWND window, LONG fit, LONG xScale, LONG yScale);
