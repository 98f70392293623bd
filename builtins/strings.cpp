#include "builtins/strings.h"

#include <cstring>
#include <string>
#include <vector>

#include "builtins/str_result.h"
#include "platform/numlib/text.h"

namespace {

using TextFn = int (*)(const char*, char*, int);

// What a library call writes into a buffer of size bytes.
template <class F>
std::string Written(size_t size, F call) {
  if (size > kLibMaxStringBytes + 1) return std::string();
  std::vector<char> buf(size + 1);
  int n = call(buf.data(), static_cast<int>(buf.size()));
  return std::string(buf.data(), n > 0 ? static_cast<size_t>(n) : 0);
}

size_t Len(LPCSTR s) { return s ? std::strlen(s) : 0; }
LPCSTR Or(LPCSTR s) { return s ? s : ""; }
int Clamp(LONG v) { return v < 0 ? 0 : static_cast<int>(v); }

LONG Chars(const std::string& s) { return TxtLength(s.c_str()); }
LONG Bytes(const std::string& s) { return static_cast<LONG>(s.size()); }

// Characters [pos, pos + n): only the bytes up to them are read.
std::string Span(LPCSTR s, LONG pos, LONG n) {
  int bytes = 0;
  const char* b = TxtMidSpan(Or(s), Clamp(pos), Clamp(n), &bytes);
  if (static_cast<DWORD>(bytes) > kLibMaxStringBytes) return std::string();
  return std::string(b, static_cast<size_t>(bytes));
}
std::string Left(LPCSTR s, LONG n) { return Span(s, 0, n); }
std::string Right(LPCSTR s, LONG n) {
  return Written(Len(s), [&](char* out, int size) { return TxtRight(Or(s), Clamp(n), out, size); });
}
std::string Mid(LPCSTR s, LONG pos, LONG n) { return Span(s, pos, n); }
std::string Replace(LPCSTR s, LONG pos, LONG n, LPCSTR with) {
  return Written(Len(s) + Len(with),
                 [&](char* out, int size) { return TxtReplace(Or(s), Clamp(pos), Clamp(n), Or(with), out, size); });
}
std::string Whole(LPCSTR s, TextFn fn, size_t factor = 1) {
  return Written(Len(s) * factor, [&](char* out, int size) { return fn(Or(s), out, size); });
}
std::string Repeat(LPCSTR s, LONG n) {
  size_t len = Len(s);
  if (n <= 0 || !len || len * static_cast<size_t>(n) > kLibMaxStringBytes) return std::string();
  std::string r;
  r.reserve(len * static_cast<size_t>(n));
  for (LONG i = 0; i < n; ++i) r.append(s, len);
  return r;
}
std::string Cased(LPCSTR s, char* (*inPlace)(char*)) {
  std::string r = Or(s);
  inPlace(r.data());
  return r;
}

}  // namespace

LONG TevStrLength(LPCSTR text) { return TxtLength(Or(text)); }
LONG TevStringLengthB(LPCSTR text, HSTRING*) { return static_cast<LONG>(Len(text)); }

LONG TevStrLeft(LPCSTR source, LONG n, HSTRING* out) {
  std::string r = Left(source, n);
  return LibStrGive(out, r, Chars(r));
}
HSTRING TevStrLeftX(LPCSTR source, LONG n) { return LibStrGiveX(Left(source, n)); }

LONG TevStrRight(LPCSTR source, LONG n, HSTRING* out) {
  std::string r = Right(source, n);
  return LibStrGive(out, r, Chars(r));
}
HSTRING TevStrRightX(LPCSTR source, LONG n) { return LibStrGiveX(Right(source, n)); }

LONG TevStrMid(LPCSTR source, LONG position, LONG length, HSTRING* out) {
  std::string r = Mid(source, position, length);
  return LibStrGive(out, r, Chars(r));
}
HSTRING TevStrMidX(LPCSTR source, LONG position, LONG length) { return LibStrGiveX(Mid(source, position, length)); }

LONG TevStrReplace(LPCSTR source, LONG position, LONG length, LPCSTR with, HSTRING* out) {
  std::string r = Replace(source, position, length, with);
  return LibStrGive(out, r, Chars(r));
}
HSTRING TevStrReplaceX(LPCSTR source, LONG position, LONG length, LPCSTR with) {
  return LibStrGiveX(Replace(source, position, length, with));
}

LONG TevStrRepeat(LPCSTR source, LONG n, HSTRING* out) {
  std::string r = Repeat(source, n);
  return LibStrGive(out, r, TxtIsMultiByte() ? Chars(r) : Bytes(r));
}
HSTRING TevStrRepeatX(LPCSTR source, LONG n) { return LibStrGiveX(Repeat(source, n)); }

LONG TevStrTrim(LPCSTR source, HSTRING* out) {
  std::string r = Whole(source, TxtTrim);
  return LibStrGive(out, r, Chars(r));
}
HSTRING TevStrTrimX(LPCSTR source) { return LibStrGiveX(Whole(source, TxtTrim)); }

LONG TevStrProper(LPCSTR source, HSTRING* out) {
  std::string r = Whole(source, TxtProper);
  return LibStrGive(out, r, Chars(r));
}
HSTRING TevStrProperX(LPCSTR source) { return LibStrGiveX(Whole(source, TxtProper)); }

LONG TevStrUpper(LPCSTR source, HSTRING* out) {
  std::string r = Cased(source, TxtUpperInPlace);
  return LibStrGive(out, r, Chars(r));
}
HSTRING TevStrUpperX(LPCSTR source) { return LibStrGiveX(Cased(source, TxtUpperInPlace)); }

LONG TevStrLower(LPCSTR source, HSTRING* out) {
  std::string r = Cased(source, TxtLowerInPlace);
  return LibStrGive(out, r, Chars(r));
}
HSTRING TevStrLowerX(LPCSTR source) { return LibStrGiveX(Cased(source, TxtLowerInPlace)); }

LONG TevStrLeftB(LPCSTR source, LONG n, HSTRING* out) {
  std::string r = Written(Len(source), [&](char* o, int size) { return TxtLeftB(Or(source), Clamp(n), o, size); });
  return LibStrGive(out, r, Bytes(r));
}
LONG TevStrRightB(LPCSTR source, LONG n, HSTRING* out) {
  std::string r = Written(Len(source), [&](char* o, int size) { return TxtRightB(Or(source), Clamp(n), o, size); });
  return LibStrGive(out, r, Bytes(r));
}
LONG TevStrMidB(LPCSTR source, LONG position, LONG length, HSTRING* out) {
  std::string r = Written(Len(source), [&](char* o, int size) {
    return TxtMidB(Or(source), Clamp(position), Clamp(length), o, size);
  });
  return LibStrGive(out, r, Bytes(r));
}
LONG TevStrReplaceB(LPCSTR source, LONG position, LONG length, LPCSTR with, HSTRING* out) {
  std::string r = Written(Len(source) + Len(with), [&](char* o, int size) {
    return TxtReplaceB(Or(source), Clamp(position), Clamp(length), Or(with), o, size);
  });
  return LibStrGive(out, r, Bytes(r));
}

LONG TevStrFull(LPCSTR source, HSTRING* out) {
  std::string r = Whole(source, TxtFullWidth, 2);
  return LibStrGive(out, r, Chars(r));
}
LONG TevStrHalf(LPCSTR source, HSTRING* out) {
  std::string r = Whole(source, TxtHalfWidth);
  return LibStrGive(out, r, Chars(r));
}
