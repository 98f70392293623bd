/*
 * Cuts, replaces, repeats and converts strings. Helpers first build the result as a std::string,
 * or find it as a Piece of the source, and the public routines then hand it over: the plain and B
 * forms through LibStrGive with a count, the X forms as a new handle. In a single-byte code page
 * parts are found by arithmetic on the length; in a multi-byte one the Txt routines do the work.
 * Null sources count as empty, and negative positions and counts as 0.
 */
#include "builtins/strings.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "builtins/lent_text.h"
#include "builtins/str_result.h"
#include "platform/numlib/text.h"

namespace {

using TextFn = int (*)(const char*, char*, int);

// What a library call writes into a buffer of size bytes.
template <class F>
std::string Written(size_t size, F call) {
  // An oversized request gives the empty string before any memory is taken.
  if (size > kLibMaxStringBytes + 1) return std::string();
  // One byte more than size leaves room for the terminator, and call is told the full buffer size.
  std::vector<char> buf(size + 1);
  int n = call(buf.data(), static_cast<int>(buf.size()));
  // The length comes from the call's answer; zero or a negative answer gives the empty string.
  return std::string(buf.data(), n > 0 ? static_cast<size_t>(n) : 0);
}

size_t Len(LPCSTR s) { return s ? std::strlen(s) : 0; }
LPCSTR Or(LPCSTR s) { return s ? s : ""; }
int Clamp(LONG v) { return v < 0 ? 0 : static_cast<int>(v); }

LONG Chars(const std::string& s) { return TxtLength(s.c_str()); }
LONG Bytes(const std::string& s) { return static_cast<LONG>(s.size()); }

// Where characters [pos, pos + n) lie, cut to the text's end: in a
// single-byte code page found from the text's length alone, else by a walk
// over the characters up to them.
struct Piece {
  // Both are in bytes, even when the request was in characters: after one double-byte character,
  // the next one has from = 2.
  DWORD from = 0, bytes = 0;
};
Piece Span(LibText& t, LONG pos, LONG n) {
  DWORD p = static_cast<DWORD>(Clamp(pos)), k = static_cast<DWORD>(Clamp(n));
  if (!TxtIsMultiByte()) {
    // For "abcdef", position 4 and count 5 give from = 4 and an end cut from 9 to 6, so 2 bytes. A
    // position past the end gives 0 bytes. Neither clamped value exceeds the largest LONG, so from
    // + k cannot wrap a DWORD.
    DWORD from = t.Within(p);
    return {from, t.Within(from + k) - from};
  }
  int bytes = 0;
  const char* b = TxtMidSpan(t.data(), static_cast<int>(p), static_cast<int>(k), &bytes);
  return {static_cast<DWORD>(b - t.data()), static_cast<DWORD>(bytes)};
}
// The last n characters.
Piece Tail(LibText& t, LONG n) {
  if (TxtIsMultiByte()) {
    // Only the size of this copy is used: the last characters end where the text ends, so their
    // start is the length less that size.
    std::string r = Written(t.Length(), [&](char* out, int size) { return TxtRight(t.data(), Clamp(n), out, size); });
    DWORD length = t.Length();
    return {length - static_cast<DWORD>(r.size()), static_cast<DWORD>(r.size())};
  }
  DWORD length = t.Length(), take = std::min(length, static_cast<DWORD>(Clamp(n)));
  // The same limit as in Written, applied to the whole source and not just to the tail, so both
  // branches treat an overlong source alike.
  if (t.Longer(kLibMaxStringBytes + 1)) return {};
  return {length - take, take};
}
std::string Text(LibText& t, Piece p) {
  // Limits the piece, not the source: a short part of a very long text still passes here.
  if (p.bytes > kLibMaxStringBytes) return std::string();
  return std::string(t.data() + p.from, p.bytes);
}
std::string Left(LPCSTR s, LONG n) {
  LibText t(s);
  return Text(t, Span(t, 0, n));
}
std::string Right(LPCSTR s, LONG n) {
  LibText t(s);
  return Text(t, Tail(t, n));
}
std::string Mid(LPCSTR s, LONG pos, LONG n) {
  LibText t(s);
  return Text(t, Span(t, pos, n));
}
std::string Replace(LPCSTR s, LONG pos, LONG n, LPCSTR with) {
  // Room for the case where nothing is removed: "abc" with "xy" inserted needs 5 bytes.
  return Written(Len(s) + Len(with),
                 [&](char* out, int size) { return TxtReplace(Or(s), Clamp(pos), Clamp(n), Or(with), out, size); });
}
// The result may take up to factor times the source's bytes; with the default of 1 it gets no room
// to grow.
std::string Whole(LPCSTR s, TextFn fn, size_t factor = 1) {
  return Written(Len(s) * factor, [&](char* out, int size) { return fn(Or(s), out, size); });
}
std::string Repeat(LPCSTR s, LONG n) {
  size_t len = Len(s);
  // Checked before reserving: 1000 bytes repeated 100001 times would pass the limit and gives the
  // empty string.
  if (n <= 0 || !len || len * static_cast<size_t>(n) > kLibMaxStringBytes) return std::string();
  std::string r;
  r.reserve(len * static_cast<size_t>(n));
  for (LONG i = 0; i < n; ++i) r.append(s, len);
  return r;
}
// The case is changed in a private copy, so the source stays untouched. The copy's length is fixed
// beforehand, so inPlace has to keep the byte count.
std::string Cased(LPCSTR s, char* (*inPlace)(char*)) {
  std::string r = Or(s);
  inPlace(r.data());
  return r;
}

}  // namespace

LONG TevStrLength(LPCSTR text) {
  // Characters must be counted by a walk here; otherwise the byte length is already the answer.
  if (TxtIsMultiByte()) return TxtLength(Or(text));
  return static_cast<LONG>(LibText(text).Length());
}
LONG TevStringLengthB(LPCSTR text, HSTRING*) { return static_cast<LONG>(LibText(text).Length()); }

LONG TevStrLeft(LPCSTR source, LONG n, HSTRING* out) {
  std::string r = Left(source, n);
  // The count is taken from the result, not from n: asking for 10 characters of "abc" answers 3.
  return LibStrGive(out, r, Chars(r));
}
HSTRING TevStrLeftX(LPCSTR source, LONG n) {
  LibText t(source);
  Piece p = Span(t, 0, n);
  // The piece goes straight to LibText, with no std::string in between, so the size check in Text
  // does not apply to it.
  return t.Part(p.from, p.bytes);
}

LONG TevStrRight(LPCSTR source, LONG n, HSTRING* out) {
  std::string r = Right(source, n);
  return LibStrGive(out, r, Chars(r));
}
HSTRING TevStrRightX(LPCSTR source, LONG n) {
  LibText t(source);
  Piece p = Tail(t, n);
  return t.Part(p.from, p.bytes);
}

LONG TevStrMid(LPCSTR source, LONG position, LONG length, HSTRING* out) {
  std::string r = Mid(source, position, length);
  return LibStrGive(out, r, Chars(r));
}
HSTRING TevStrMidX(LPCSTR source, LONG position, LONG length) {
  LibText t(source);
  Piece p = Span(t, position, length);
  return t.Part(p.from, p.bytes);
}

LONG TevStrReplace(LPCSTR source, LONG position, LONG length, LPCSTR with, HSTRING* out) {
  std::string r = Replace(source, position, length, with);
  return LibStrGive(out, r, Chars(r));
}
HSTRING TevStrReplaceX(LPCSTR source, LONG position, LONG length, LPCSTR with) {
  return LibStrGiveX(Replace(source, position, length, with));
}

LONG TevStrRepeat(LPCSTR source, LONG n, HSTRING* out) {
  std::string r = Repeat(source, n);
  // The byte count equals the character count in a single-byte code page, which saves walking a
  // possibly long result.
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

// In a single-byte code page bytes are characters: the byte forms take
// their part as the character forms do, without a walk of the text.
LONG TevStrLeftB(LPCSTR source, LONG n, HSTRING* out) {
  if (!TxtIsMultiByte()) {
    LibText t(source);
    // Span does not limit the source, so the check that Written makes on the other path is
    // repeated here; without it the two paths would differ for an overlong source.
    std::string r = t.Longer(kLibMaxStringBytes + 1) ? std::string() : Text(t, Span(t, 0, n));
    return LibStrGive(out, r, Bytes(r));
  }
  std::string r = Written(Len(source), [&](char* o, int size) { return TxtLeftB(Or(source), Clamp(n), o, size); });
  return LibStrGive(out, r, Bytes(r));
}
LONG TevStrRightB(LPCSTR source, LONG n, HSTRING* out) {
  if (!TxtIsMultiByte()) {
    LibText t(source);
    // Tail checks the source's length itself, so no separate test is needed as in TevStrLeftB.
    std::string r = Text(t, Tail(t, n));
    return LibStrGive(out, r, Bytes(r));
  }
  std::string r = Written(Len(source), [&](char* o, int size) { return TxtRightB(Or(source), Clamp(n), o, size); });
  return LibStrGive(out, r, Bytes(r));
}
LONG TevStrMidB(LPCSTR source, LONG position, LONG length, HSTRING* out) {
  if (!TxtIsMultiByte()) {
    LibText t(source);
    std::string r = t.Longer(kLibMaxStringBytes + 1) ? std::string() : Text(t, Span(t, position, length));
    return LibStrGive(out, r, Bytes(r));
  }
  std::string r = Written(Len(source), [&](char* o, int size) {
    return TxtMidB(Or(source), Clamp(position), Clamp(length), o, size);
  });
  return LibStrGive(out, r, Bytes(r));
}
LONG TevStrReplaceB(LPCSTR source, LONG position, LONG length, LPCSTR with, HSTRING* out) {
  // Position and length count bytes here, and both kinds of code page take this one path.
  std::string r = Written(Len(source) + Len(with), [&](char* o, int size) {
    return TxtReplaceB(Or(source), Clamp(position), Clamp(length), Or(with), o, size);
  });
  return LibStrGive(out, r, Bytes(r));
}

LONG TevStrFull(LPCSTR source, HSTRING* out) {
  // Twice the room, since a one-byte character can become a two-byte one: "abc" may need 6 bytes.
  std::string r = Whole(source, TxtFullWidth, 2);
  return LibStrGive(out, r, Chars(r));
}
LONG TevStrHalf(LPCSTR source, HSTRING* out) {
  std::string r = Whole(source, TxtHalfWidth);
  return LibStrGive(out, r, Chars(r));
}
