#include "builtins/strings.h"

#include <cstring>

#include "builtins/string_buffers.h"
#include "platform/numlib/picture.h"

namespace {

// A result string with the one reference its caller takes over; the empty
// string (0) when it cannot be made.
HSTRING Result(LPCSTR text, DWORD n) {
  HSTRING h = n ? LibStrFromText(text, n) : 0;
  if (h) HstrAddRef(h);
  return h;
}

// The Number as decimal text with the given places, the default country's
// decimal separator and no thousands separator; empty for NULL.
DWORD NumberText(const BYTE* number, LONG decimals, char* out, int size) {
  NUMBER n{};
  if (number) std::memcpy(n.b, number, sizeof n.b);
  out[0] = 0;
  if (!number || NumIsNull(&n)) return 0;
  PICBLOCK pb;
  PicClear(&pb);
  pb.kind = PIC_NUMBER;
  pb.number = n;
  pb.output = out;
  pb.outSize = size;
  COUNTRYFMT country;
  CountryRecordRead(&country, CountryRecordFind(COUNTRY_DEFAULT));
  pb.useDefaults = 0;
  pb.thousandSep = 0;
  pb.decimalSep = country.decimal;
  pb.leadZero = country.leadZero;
  pb.decimals = static_cast<WORD>(decimals < 0 ? 0 : decimals > 60 ? 60 : decimals);
  pb.flags = PICF_NUMBER;
  int ok = PicFormatNumber(&pb);
  PicRelease(&pb);
  if (!ok) out[0] = 0;
  return static_cast<DWORD>(std::strlen(out));
}

// The bytes of source from position for length, clamped to the text.
DWORD Part(LPCSTR source, LONG position, LONG length, LPCSTR* start) {
  DWORD n = source ? static_cast<DWORD>(std::strlen(source)) : 0;
  *start = source;
  if (position < 0) position = 0;
  if (length <= 0 || static_cast<DWORD>(position) >= n) return 0;
  *start = source + position;
  DWORD rest = n - static_cast<DWORD>(position);
  return static_cast<DWORD>(length) < rest ? static_cast<DWORD>(length) : rest;
}

constexpr int kNumberTextBytes = 128;

}  // namespace

LONG TevNumberToStr(const BYTE* number, LONG decimals, HSTRING* out) {
  char text[kNumberTextBytes];
  DWORD n = NumberText(number, decimals, text, sizeof text);
  if (!out) return 0;
  if (!n) {
    LibStrSetText(out, "", 0);
    return 0;
  }
  return LibStrSetText(out, text, n) ? static_cast<LONG>(n) : 0;
}

HSTRING TevNumberToStrX(const BYTE* number, LONG decimals) {
  char text[kNumberTextBytes];
  DWORD n = NumberText(number, decimals, text, sizeof text);
  return Result(text, n);
}

LONG TevStrLength(LPCSTR text) { return text ? static_cast<LONG>(std::strlen(text)) : 0; }

LONG TevStrMid(LPCSTR source, LONG position, LONG length, HSTRING* out) {
  LPCSTR start;
  DWORD n = Part(source, position, length, &start);
  if (!out) return 0;
  if (!n) {
    LibStrSetText(out, "", 0);
    return 0;
  }
  return LibStrSetText(out, start, n) ? static_cast<LONG>(n) : 0;
}

HSTRING TevStrMidX(LPCSTR source, LONG position, LONG length) {
  LPCSTR start;
  DWORD n = Part(source, position, length, &start);
  return Result(start, n);
}
