/*
 * Converts numbers to and from hexadecimal and form-inch text, and form units to and from pixels.
 * The inch reader only strips a closing inch sign and leaves the rest to the decimal reader,
 * asking for three decimals. Nothing is kept between calls: the character metrics that set the
 * pixel scale come from the caller.
 */
#include "model/value_units.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/kernel/strings.h"

int WndFormatHex(LPSTR buffer, DWORD value) { return wsprintf(buffer, "0x%08lX", value); }

int WndFormatHexFar(DWORD* out, LPCSTR text) { return WndParseHex(out, text); }

int WndParseHex(DWORD* out, LPCSTR text) {
  // The text is looked at through a bounded copy, whatever its length.
  char copy[100];
  lstrcpyn(copy, text ? text : "", sizeof copy);
  unsigned long v = 0;
  int n = std::sscanf(copy, "0x%lX", &v);
  if (n == 1 && out) *out = static_cast<DWORD>(v);
  return n == 1;
}

int WndFormatInches(LPSTR buffer, LONG value) {
  long long v = value;
  bool negative = v < 0;
  if (negative) v = -v;
  // At most two trailing zeros go, so one decimal stays: 1000 gives 1.0", 1250 gives 1.25". The
  // second zero is overwritten by the sign, so n is still the length.
  int n = std::sprintf(buffer, "%s%lld.%03lld", negative ? "-" : "", v / 1000, v % 1000);
  if (buffer[n - 1] == '0') buffer[--n] = 0;
  if (buffer[n - 1] == '0') {
    buffer[n - 1] = '"';
  } else {
    buffer[n++] = '"';
    buffer[n] = 0;
  }
  return n;
}

namespace {
// Before a further digit, and before each scaling by ten, the value must
// stay below these.
constexpr LONG kDigitLimit = 214748354;
constexpr LONG kScaleLimit = 214748364;
}  // namespace

BOOL WndParseDecimal(LONG* value, LPCSTR text, int decimals) {
  if (value) *value = 0;
  if (!text || !value) return FALSE;
  const char* p = text;
  bool negative = *p == '-';
  if (negative) ++p;
  LONG v = 0;
  int digits = 0, fraction = -1;
  for (; *p; ++p) {
    if (*p == '.') {
      if (fraction >= 0) return FALSE;
      fraction = 0;
      continue;
    }
    if (*p < '0' || *p > '9') return FALSE;
    // A v of at most 214748353 grows to at most 2147483539, which still fits a LONG.
    if (v >= kDigitLimit) return FALSE;
    v = v * 10 + (*p - '0');
    ++digits;
    if (fraction >= 0) ++fraction;
  }
  if (!digits) return FALSE;
  for (int f = fraction < 0 ? 0 : fraction; f < decimals; ++f) {
    if (v >= kScaleLimit) return FALSE;
    v *= 10;
  }
  // Surplus decimals are cut off, not rounded: 1.23456 with 3 decimals goes from 123456 to 1234.
  for (int f = fraction; f > decimals; --f) v /= 10;
  *value = negative ? -v : v;
  return TRUE;
}

BOOL WndParseInches(LONG* value, LPCSTR text) {
  if (value) *value = 0;
  if (!text) return FALSE;
  char copy[64];
  lstrcpyn(copy, text, sizeof copy);
  size_t n = std::strlen(copy);
  if (n && copy[n - 1] == '"') copy[n - 1] = 0;
  return WndParseDecimal(value, copy, 3);
}

int WndUnitsToPixels(int charWidth, int charHeight, BOOL vertical, LONG value) {
  long long scale = vertical ? 6LL * charHeight : 10LL * charWidth;
  // Rounds halves away from zero, as the division truncates: at width 8, 1507 units give (120560 +
  // 500) / 1000 = 121.
  long long r = value >= 0 ? 500 : -500;
  return static_cast<int>((value * scale + r) / 1000);
}

LONG WndPixelsToUnits(int pixels, BOOL vertical, int charWidth, int charHeight) {
  long long scale = vertical ? 6LL * charHeight : 10LL * charWidth;
  if (scale == 0) return 0;
  long long v = pixels * 1000LL;
  return static_cast<LONG>((v + (v >= 0 ? scale / 2 : -scale / 2)) / scale);
}
