// Conversions between Numbers and C integers, doubles and plain text.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>

#include "platform/numlib/decimal.h"

using numlib::Dec;
using numlib::Decoded;
using numlib::u128;

namespace {

// The decoded value of n for a conversion to C; NUM_OK only for a value.
int valueOf(const NUMBER* n, Dec* d) {
  // NULL and invalid get separate statuses; the conversions return them before writing to their
  // output.
  switch (numlib::decode(n, d)) {
    case Decoded::Null: return NUM_ERR_NULL;
    case Decoded::Invalid: return NUM_ERR_INVALID;
    case Decoded::Value: return NUM_OK;
  }
  return NUM_ERR_INVALID;
}

// The integer part of d, towards zero, when |part| < 2^64 (else false).
bool integerPart(const Dec& d, uint64_t* mag) {
  u128 v = d.coef;
  if (d.exp >= 0) {
    // Keeps the multiplication inside 128 bits. A value of 20 digits may still exceed 2^64, which
    // the shift test below catches.
    if (v != 0 && numlib::digitsOf(v) + d.exp > 20) return false;  // 10^20 > 2^64
    v *= numlib::pow10u(d.exp);
  } else {
    // 10^38 is the largest power of ten in 128 bits; dividing a 22-digit coefficient by more
    // leaves 0 anyway. 12345e-2 gives 123.
    v = -d.exp > 38 ? 0 : v / numlib::pow10u(-d.exp);
  }
  if (v >> 64) return false;
  *mag = static_cast<uint64_t>(v);
  return true;
}

// The integer part (towards zero) of a value of at most sixteen digits
// before the point and eight digit bytes, read straight from its bytes;
// false for anything else, which the general reading takes.
bool smallIntegerPart(const NUMBER* n, bool* neg, uint64_t* mag) {
  const BYTE* b = n->b;
  const int count = b[0] & NUM_COUNT_MASK;
  const BYTE marks = b[0] & NUM_MARK_MASK;
  if ((marks != 0 && marks != NUM_MARK_DATE_ONLY && marks != NUM_MARK_TIME_ONLY) || count == 0 || count > 9 ||
      !numlib::tailClear(b, count))
    return false;
  const BYTE head = b[1];
  if (count == 1) {
    *neg = false;
    *mag = 0;
    return head == 0x80;
  }
  if (head == 0x80 || head == 0x7F || b[count] == 0 || (b[2] >> 4) == 0) return false;
  const uint64_t x = numlib::loadBigEndian(b + 2);  // the tail is clear: nothing past the digits
  if (!numlib::decimalNibbles(x)) return false;
  *neg = head < 0x80;
  const int e = *neg ? 0x3E - head : head - 0xC1;
  if (e > 15) return false;
  *mag = e < 0 ? 0 : numlib::fromNibbles(x >> (4 * (15 - e)));
  return true;
}

int toSigned(const NUMBER* n, int64_t lo, int64_t hi, int64_t* out) {
  Dec d;
  uint64_t mag;
  if (!smallIntegerPart(n, &d.neg, &mag)) {
    int st = valueOf(n, &d);
    if (st != NUM_OK) return st;
    if (!integerPart(d, &mag)) return NUM_ERR_RANGE;
  }
  if (d.neg) {
    if (mag > static_cast<uint64_t>(-(lo + 1)) + 1) return NUM_ERR_RANGE;
    *out = mag == 0 ? 0 : -static_cast<int64_t>(mag - 1) - 1;
  } else {
    if (mag > static_cast<uint64_t>(hi)) return NUM_ERR_RANGE;
    *out = static_cast<int64_t>(mag);
  }
  return NUM_OK;
}

int toUnsigned(const NUMBER* n, uint64_t hi, uint64_t* out) {
  Dec d;
  uint64_t mag;
  if (!smallIntegerPart(n, &d.neg, &mag)) {
    int st = valueOf(n, &d);
    if (st != NUM_OK) return st;
    if (!integerPart(d, &mag)) return NUM_ERR_RANGE;
  }
  if (d.neg && mag != 0) return NUM_ERR_RANGE;
  if (mag > hi) return NUM_ERR_RANGE;
  *out = mag;
  return NUM_OK;
}

// Drops the sign of zero, so that zero keeps its one encoding.
int fromMagnitude(NUMBER* n, bool neg, uint64_t mag) { return numlib::encodeWhole(n, neg && mag != 0, 0, mag); }

// "d.ddddE+x" scientific text of a value, for strtod.
std::string sciText(const Dec& d) {
  std::string s = numlib::coefDigits(d.coef);
  // The point goes after the first digit, so the exponent grows by the digits behind it: 12345e-2
  // becomes 1.2345e2.
  int e = d.exp + static_cast<int>(s.size()) - 1;
  std::string r = d.neg ? "-" : "";
  r += s[0];
  if (s.size() > 1) {
    r += '.';
    r.append(s, 1, std::string::npos);
  }
  r += 'e';
  r += std::to_string(e);
  return r;
}

// A double with few decimal places (a price, a count) is n / 10^k for the
// smallest such k: those digits are its shortest round trip, found without
// formatting. Below 2^50 no second n / 10^k gives the same double.
bool fewPlaces(NUMBER* out, double v) {
  static constexpr double kScale[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
  constexpr double kLimit = 1125899906842624.0;  // 2^50
  double a = std::fabs(v);
  for (int k = 0; k < 9; ++k) {
    double s = a * kScale[k];
    // A larger k makes s larger still, so no later step could pass.
    if (s >= kLimit) return false;
    // Whole below 2^50: the truncated value converts back exactly.
    uint64_t m = static_cast<uint64_t>(s);
    // Both tests are needed: s must be whole, and since the product may have been rounded,
    // dividing must restore a exactly. 12.5 fails at k = 0 and passes at k = 1 as 125 with
    // exponent -1.
    if (static_cast<double>(m) != s || static_cast<double>(m) / kScale[k] != a) continue;
    return numlib::encodeWhole(out, std::signbit(v) && m != 0, -k, m) == NUM_OK;
  }
  return false;
}

// "-d.ddde-x" of at most 19 digits, as to_chars writes a double, read
// straight into its value; false for anything else.
bool scientificWhole(NUMBER* out, const char* p, const char* end) {
  const bool neg = *p == '-';
  if (neg) ++p;
  uint64_t w = 0;
  int digits = 0;
  for (; p < end && *p != 'e'; ++p) {
    if (*p == '.') continue;
    if (*p < '0' || *p > '9' || ++digits > 19) return false;
    w = w * 10 + static_cast<unsigned>(*p - '0');
  }
  if (digits == 0 || p == end || ++p == end) return false;
  const bool eneg = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  int e = 0;
  for (; p < end; ++p) {
    if (*p < '0' || *p > '9' || e > 10000) return false;
    e = e * 10 + (*p - '0');
  }
  return numlib::encodeWhole(out, neg && w != 0, (eneg ? -e : e) - (digits - 1), w) == NUM_OK;
}

template <typename F>
int fromFloating(NUMBER* n, F v) {
  if (!std::isfinite(v)) {
    NumSetNull(n);
    return NUM_ERR_RANGE;
  }
  if constexpr (std::is_same_v<F, double>)
    if (fewPlaces(n, v)) return NUM_OK;
  char buf[128];
  auto res = std::to_chars(buf, buf + sizeof buf - 1, v, std::chars_format::scientific);  // shortest round trip
  *res.ptr = 0;
  if (scientificWhole(n, buf, res.ptr)) return NUM_OK;
  Dec d;
  int used = numlib::parseDecimal(buf, static_cast<int>(res.ptr - buf), &d, true);
  if (used <= 0) {
    NumSetNull(n);
    return NUM_ERR_RANGE;
  }
  int st = numlib::encode(n, d);
  if (st != NUM_OK) NumSetNull(n);
  return st;
}

}  // namespace

// Goes through decimal text so that strtod converts coefficient and exponent together, instead of
// scaling a rounded double by a power of ten.
int NumToDouble(const NUMBER* n, double* out) {
  Dec d;
  int st = valueOf(n, &d);
  if (st != NUM_OK) return st;
  *out = std::strtod(sciText(d).c_str(), nullptr);
  return NUM_OK;
}

int NumToExtended(const NUMBER* n, long double* out) {
  Dec d;
  int st = valueOf(n, &d);
  if (st != NUM_OK) return st;
  *out = std::strtold(sciText(d).c_str(), nullptr);
  return NUM_OK;
}

// toSigned has checked the 32-bit limits, so the narrowing cast loses nothing; on failure *out
// keeps its value.
int NumToLong(const NUMBER* n, int32_t* out) {
  int64_t v;
  int st = toSigned(n, INT32_MIN, INT32_MAX, &v);
  if (st == NUM_OK) *out = static_cast<int32_t>(v);
  return st;
}

int NumToShort(const NUMBER* n, int16_t* out) {
  int64_t v;
  int st = toSigned(n, INT16_MIN, INT16_MAX, &v);
  if (st == NUM_OK) *out = static_cast<int16_t>(v);
  return st;
}

int NumToInt64(const NUMBER* n, int64_t* out) { return toSigned(n, INT64_MIN, INT64_MAX, out); }

int NumToULong(const NUMBER* n, uint32_t* out) {
  uint64_t v;
  int st = toUnsigned(n, UINT32_MAX, &v);
  if (st == NUM_OK) *out = static_cast<uint32_t>(v);
  return st;
}

int NumToUShort(const NUMBER* n, uint16_t* out) {
  uint64_t v;
  int st = toUnsigned(n, UINT16_MAX, &v);
  if (st == NUM_OK) *out = static_cast<uint16_t>(v);
  return st;
}

int NumFromDouble(NUMBER* n, double v) { return fromFloating(n, v); }
int NumFromExtended(NUMBER* n, long double v) { return fromFloating(n, v); }

int NumFromInt64(NUMBER* n, int64_t v) {
  // Adding 1 before negating keeps INT64_MIN in range: it gives 2^63 - 1, and the last 1 is added
  // unsigned.
  uint64_t mag = v < 0 ? static_cast<uint64_t>(-(v + 1)) + 1 : static_cast<uint64_t>(v);
  return fromMagnitude(n, v < 0, mag);
}
int NumFromLong(NUMBER* n, int32_t v) { return NumFromInt64(n, v); }
int NumFromShort(NUMBER* n, int16_t v) { return NumFromInt64(n, v); }
int NumFromULong(NUMBER* n, uint32_t v) { return fromMagnitude(n, false, v); }
int NumFromUShort(NUMBER* n, uint16_t v) { return fromMagnitude(n, false, v); }

// text must be a terminated string. n is NULL after any failure, including digits beyond the
// exponent range.
int NumFromText(NUMBER* n, const char* text) {
  int len = static_cast<int>(std::strlen(text));
  int i = 0;
  while (i < len && (text[i] == ' ' || text[i] == '\t')) ++i;
  Dec d;
  int used = numlib::parseDecimal(text + i, len - i, &d, true);
  if (used <= 0) {
    NumSetNull(n);
    return NUM_ERR_SYNTAX;
  }
  int j = i + used;
  while (j < len && (text[j] == ' ' || text[j] == '\t')) ++j;
  // Only blanks may follow the number: "12 3" stops at the 3 and is a syntax error.
  if (j != len) {
    NumSetNull(n);
    return NUM_ERR_SYNTAX;
  }
  int st = numlib::encode(n, d);
  if (st != NUM_OK) NumSetNull(n);
  return st;
}

namespace numlib {

// Plain text of a decoded value (see NumToText).
std::string plainText(const Dec& d) {
  if (d.coef == 0) return "0";
  std::string s = coefDigits(d.coef);
  int nd = static_cast<int>(s.size());
  // Exponent of the first digit, which picks the form: 1e21 is written out with 22 digits, 1e22
  // becomes "1E+22".
  int lead = d.exp + nd - 1;
  std::string r = d.neg ? "-" : "";
  if (lead >= NUM_PRECISION || lead < -10) {
    // Strip trailing zeros of the mantissa.
    while (s.size() > 1 && s.back() == '0') s.pop_back();
    r += s[0];
    if (s.size() > 1) {
      r += '.';
      r.append(s, 1, std::string::npos);
    }
    char e[16];
    std::snprintf(e, sizeof e, "E%c%02d", lead < 0 ? '-' : '+', lead < 0 ? -lead : lead);
    return r + e;
  }
  if (d.exp >= 0) return r + s + std::string(static_cast<size_t>(d.exp), '0');
  // Digits before the point. 12345e-2 has 3 and splits into "123.45"; 5e-3 has -2, so two zeros go
  // between the point and the 5: "0.005".
  int intDigits = nd + d.exp;
  if (intDigits > 0) return r + s.substr(0, intDigits) + "." + s.substr(intDigits);
  return r + "0." + std::string(static_cast<size_t>(-intDigits), '0') + s;
}

}  // namespace numlib

int NumToText(const NUMBER* n, char* buf, int size) {
  if (size <= 0) return -1;
  Dec d;
  std::string s;
  Decoded k = numlib::decode(n, &d);
  if (k == Decoded::Invalid) return -1;
  if (k == Decoded::Value) s = numlib::plainText(d);
  // The terminator needs a byte as well: "123.45" takes a buffer of 7. On -1 the buffer is left as
  // it was.
  if (static_cast<int>(s.size()) >= size) return -1;
  std::memcpy(buf, s.c_str(), s.size() + 1);
  return static_cast<int>(s.size());
}
