// The unpacked form of a Number that the library computes with: sign,
// integer coefficient and power of ten. Internal to numlib.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "platform/numlib/number.h"

namespace numlib {

using u128 = unsigned __int128;

// value = (neg ? -1 : 1) * coef * 10^exp; coef == 0 is zero (neg false).
struct Dec {
  bool neg = false;
  int exp = 0;
  u128 coef = 0;
};

enum class Decoded { Null, Invalid, Value };

// Only the canonical encoding is a value; any other bytes are Invalid.
Decoded decode(const NUMBER* n, Dec* d);
// Reads bytes that may spell a value in a second way (zero digit bytes at
// the end, bytes after the counted ones); canonical tells whether they are
// the value's one encoding.
Decoded decodeBytes(const NUMBER* n, Dec* d, bool* canonical);
// Rounds a coefficient of any size to NUM_PRECISION digits and writes the
// bytes (marks go into byte 0's high nibble). NUM_ERR_OVERFLOW leaves NULL.
int encode(NUMBER* out, Dec d, BYTE marks = 0);
// encode of (neg ? -1 : 1) * w * 10^exp, for the values of most fetches and
// conversions.
int encodeWhole(NUMBER* out, bool neg, int exp, uint64_t w, BYTE marks = 0);

u128 pow10u(int k);     // 0 <= k <= 38

// Eight bytes as one word, the first byte highest.
inline uint64_t loadBigEndian(const BYTE* p) {
  uint64_t x;
  std::memcpy(&x, p, 8);
  return __builtin_bswap64(x);
}
// No nibble of x above 9.
inline bool decimalNibbles(uint64_t x) { return ((x >> 3) & ((x >> 2) | (x >> 1)) & 0x1111111111111111ULL) == 0; }
// Sixteen decimal nibbles, most significant first, as their value.
inline uint64_t fromNibbles(uint64_t x) {
  x = (x & 0x0F0F0F0F0F0F0F0FULL) + ((x >> 4) & 0x0F0F0F0F0F0F0F0FULL) * 10;
  x = (x & 0x00FF00FF00FF00FFULL) + ((x >> 8) & 0x00FF00FF00FF00FFULL) * 100;
  x = (x & 0x0000FFFF0000FFFFULL) + ((x >> 16) & 0x0000FFFF0000FFFFULL) * 10000;
  return (x & 0xFFFFFFFFULL) + (x >> 32) * 100000000ULL;
}
// Bytes count + 1 .. 12 of the value are zero.
inline bool tailClear(const BYTE* b, int count) {
  uint64_t last;  // bytes 5 .. 12, byte 5 lowest
  std::memcpy(&last, b + 5, 8);
  return count < 4 ? last == 0 && (loadBigEndian(b) << (8 * (count + 1))) == 0
                   : count >= NUMBER_SIZE - 1 || (last >> (8 * (count - 4))) == 0;
}

// v < 10^4, 10^8, 10^16 as packed decimal nibbles, most significant first.
struct DigitPairs {
  BYTE v[100];
  constexpr DigitPairs() : v() {
    for (int p = 0; p < 100; ++p) v[p] = static_cast<BYTE>((p / 10) << 4 | p % 10);
  }
};
inline constexpr DigitPairs kDigitPairs;
inline uint32_t packedDigits4(uint32_t v) { return uint32_t{kDigitPairs.v[v / 100]} << 8 | kDigitPairs.v[v % 100]; }
inline uint32_t packedDigits8(uint32_t v) { return packedDigits4(v / 10000) << 16 | packedDigits4(v % 10000); }
inline uint64_t packedDigits16(uint64_t v) {
  return uint64_t{packedDigits8(static_cast<uint32_t>(v / 100000000))} << 32 |
         packedDigits8(static_cast<uint32_t>(v % 100000000));
}
int digitsOf(u128 v);   // 1 for 0

// Decimal digits of the coefficient (no leading zeros; "0" for zero).
std::string coefDigits(u128 c);

// r = a + b (a - b when subtract) for two nonzero values whose first
// digits lie at most 16 places apart, in 128 bits; false, r untouched, for
// anything else, which sumGeneral takes. Both give the same bytes.
bool sumNear(NUMBER* r, const NUMBER* a, const NUMBER* b, bool subtract);
int sumGeneral(NUMBER* r, const NUMBER* a, const NUMBER* b, bool subtract);

// Compare two decoded values: -1, 0, 1.
int compareDec(const Dec& a, const Dec& b);

// Text <-> Dec. parseDecimal reads the plain syntax of NumFromText from
// text[0..len) and answers the characters used (0 when none).
int parseDecimal(const char* text, int len, Dec* out, bool allowExponent);

// Plain text of a value as NumToText writes it.
std::string plainText(const Dec& d);

// Round |d| to `places` digits after the point (negative: before it); half
// away from zero when halfUp, else cut towards zero.
Dec roundToPlaces(Dec d, int places, bool halfUp);

}  // namespace numlib
