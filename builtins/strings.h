// Parts of strings, case, blanks and repetition, by characters (which on a
// multi-byte system step over double-byte characters) and by bytes.
//
// The plain forms put the result into the receive String and answer its
// character count (the B forms: its byte count); the X forms answer the
// new string. A result that cannot be made leaves the empty string and 0.
#pragma once

#include "model/string_handles.h"

LONG TevStrLength(LPCSTR text);
// The receive String of the language's signature is left as it is.
LONG TevStringLengthB(LPCSTR text, HSTRING* unused);

LONG TevStrLeft(LPCSTR source, LONG n, HSTRING* out);
HSTRING TevStrLeftX(LPCSTR source, LONG n);
LONG TevStrRight(LPCSTR source, LONG n, HSTRING* out);
HSTRING TevStrRightX(LPCSTR source, LONG n);
LONG TevStrMid(LPCSTR source, LONG position, LONG length, HSTRING* out);
HSTRING TevStrMidX(LPCSTR source, LONG position, LONG length);
LONG TevStrReplace(LPCSTR source, LONG position, LONG length, LPCSTR with, HSTRING* out);
HSTRING TevStrReplaceX(LPCSTR source, LONG position, LONG length, LPCSTR with);
LONG TevStrRepeat(LPCSTR source, LONG n, HSTRING* out);
HSTRING TevStrRepeatX(LPCSTR source, LONG n);
LONG TevStrTrim(LPCSTR source, HSTRING* out);
HSTRING TevStrTrimX(LPCSTR source);
LONG TevStrProper(LPCSTR source, HSTRING* out);
HSTRING TevStrProperX(LPCSTR source);
LONG TevStrUpper(LPCSTR source, HSTRING* out);
HSTRING TevStrUpperX(LPCSTR source);
LONG TevStrLower(LPCSTR source, HSTRING* out);
HSTRING TevStrLowerX(LPCSTR source);

LONG TevStrLeftB(LPCSTR source, LONG n, HSTRING* out);
LONG TevStrRightB(LPCSTR source, LONG n, HSTRING* out);
LONG TevStrMidB(LPCSTR source, LONG position, LONG length, HSTRING* out);
LONG TevStrReplaceB(LPCSTR source, LONG position, LONG length, LPCSTR with, HSTRING* out);
LONG TevStrFull(LPCSTR source, HSTRING* out);
LONG TevStrHalf(LPCSTR source, HSTRING* out);

// The most bytes a string built here may hold: a larger repetition is a
// failure, not an attempt to allocate whatever it asks.
constexpr DWORD kLibMaxStringBytes = 100000000;
