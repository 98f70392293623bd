// Number text and parts of strings.
#pragma once

#include "model/string_handles.h"

LONG TevNumberToStr(const BYTE* number, LONG decimals, HSTRING* out);
HSTRING TevNumberToStrX(const BYTE* number, LONG decimals);
LONG TevStrLength(LPCSTR text);
LONG TevStrMid(LPCSTR source, LONG position, LONG length, HSTRING* out);
HSTRING TevStrMidX(LPCSTR source, LONG position, LONG length);
