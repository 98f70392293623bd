// Text forms of hexadecimal and form-inch values, and form units in pixels.
#pragma once

#include "platform/kernel/wintypes.h"

// Text forms of values.
// "0x%08lX".
int WndFormatHex(LPSTR buffer, DWORD value);
// 1 when the text begins with "0x" and hexadecimal digits (read into out),
// else 0. Only the first 99 characters are looked at.
int WndParseHex(DWORD* out, LPCSTR text);
int WndFormatHexFar(DWORD* out, LPCSTR text);
// A form-unit value (thousandths of a form inch) as text with the inch sign.
int WndFormatInches(LPSTR buffer, LONG value);
BOOL WndParseInches(LONG* value, LPCSTR text);
// A decimal text scaled by 10^decimals; FALSE for other text or overflow.
BOOL WndParseDecimal(LONG* value, LPCSTR text, int decimals);

// Form units: 10 average character widths horizontally, 6 character
// heights vertically per form inch.
int WndUnitsToPixels(int charWidth, int charHeight, BOOL vertical, LONG value);
LONG WndPixelsToUnits(int pixels, BOOL vertical, int charWidth, int charHeight);
