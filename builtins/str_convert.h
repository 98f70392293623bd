// Strings to and from Numbers and Date/Times, characters and string
// handles as numbers, and the version number.
#pragma once

#include "model/string_handles.h"

// Number and Date/Time results are written into the result buffer, whose
// address is answered; NULL when the text names no value.
BYTE* TevStrToNumber(LPCSTR text, BYTE* result);
BYTE* TevStrToDate(LPCSTR text, BYTE* result);
BOOL TevStrIsValidNumber(LPCSTR text);
BOOL TevStrIsValidDateTime(LPCSTR text);
BOOL TevStrIsValidDecimal(LPCSTR text, LONG precision, LONG scale);
BOOL TevStrIsValidCurrency(LPCSTR text, LONG precision, LONG scale);

// Decimal text with the given places, the default country's decimal
// separator and no thousands separator; empty for NULL.
LONG TevNumberToStr(const BYTE* number, LONG decimals, HSTRING* out);
HSTRING TevNumberToStrX(const BYTE* number, LONG decimals);
HSTRING TevNumberToChar(const BYTE* code);
// A number that names no live string gives the empty string.
HSTRING TevNumberToHString(const BYTE* number);
LONG TevHStringToNumber(HSTRING string);
BYTE* TevNumberHigh(LONG value, BYTE* result);
BYTE* TevNumberLow(LONG value, BYTE* result);
LONG TevGetVersion();

constexpr UINT kStrVersion = 2743;  // "4.1.0"
