// Object fonts and the face names and sizes the display and the default
// printer offer.
#pragma once

#include "model/string_handles.h"
#include "platform/user/user.h"

BOOL TevFontSet(HWND window, LPCSTR face, LONG size, LONG enhancement);
BOOL TevFontGet(HWND window, HSTRING* face, LONG* size, LONG* enhancement);
LONG TevFontGetNames(LONG flags, LONG array);
LONG TevFontGetSizes(LONG flags, LPCSTR face, LONG array);
