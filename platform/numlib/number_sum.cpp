// Sums and differences of two values whose first digits lie at most 16
// places apart, in 128 bits: each value read as its 22 digits (the stored
// ones padded with zeros), one exact sum, one rounding to NUM_PRECISION
// digits (half to even) and the digits packed straight back. Anything else
// (NULL, zero, bytes that are no value, far-apart magnitudes, a result
// outside the exponent range) is left to the general arithmetic.
#include <cstring>

#include "platform/numlib/decimal.h"

namespace numlib {

namespace {

#define NUMLIB_INLINE inline __attribute__((always_inline))

constexpr auto kPow10 = [] {
  struct {
    u128 v[39];
  } t{};
  t.v[0] = 1;
  for (int i = 1; i < 39; ++i) t.v[i] = t.v[i - 1] * 10;
  return t;
}();

constexpr uint64_t kE6 = 1000000;
constexpr uint64_t kE16 = 10000000000000000ULL;

struct Padded {
  bool neg;
  int lead;   // exponent of the first digit
  u128 coef;  // the 22 digits: value = coef × 10^(lead - 21)
};

// A nonzero value in its one encoding (part marks allowed: sums ignore
// them).
NUMLIB_INLINE bool readPadded(const NUMBER* n, Padded* p) {
  const BYTE* b = n->b;
  const int count = b[0] & NUM_COUNT_MASK;
  const BYTE marks = b[0] & NUM_MARK_MASK;
  if (marks != 0 && marks != NUM_MARK_DATE_ONLY && marks != NUM_MARK_TIME_ONLY) return false;
  if (count < 2 || count > NUM_MAX_DIGIT_BYTES) return false;
  const BYTE head = b[1];
  if (head == 0x80 || head == 0x7F || b[count] == 0 || (b[2] >> 4) == 0) return false;
  if (!tailClear(b, count)) return false;
  const uint64_t hi = loadBigEndian(b + 2);  // digit bytes 0..7
  const uint64_t lo = uint64_t{b[10]} << 16 | uint64_t{b[11]} << 8 | b[12];  // 8..10
  if (!decimalNibbles(hi) || !decimalNibbles(lo)) return false;
  p->neg = head < 0x80;
  p->lead = p->neg ? 0x3E - head : head - 0xC1;
  p->coef = static_cast<u128>(fromNibbles(hi)) * kE6 + fromNibbles(lo);
  return true;
}

NUMLIB_INLINE int clz128(u128 x) {
  const uint64_t h = static_cast<uint64_t>(x >> 64);
  return h ? __builtin_clzll(h) : 64 + __builtin_clzll(static_cast<uint64_t>(x));
}
NUMLIB_INLINE int ctz128(u128 x) {
  const uint64_t l = static_cast<uint64_t>(x);
  return l ? __builtin_ctzll(l) : 64 + __builtin_ctzll(static_cast<uint64_t>(x >> 64));
}

// Decimal digits of x > 0: the bit length gives the count or one less.
NUMLIB_INLINE int digits128(u128 x) {
  const int t = ((128 - clz128(x)) * 1233) >> 12;
  return t + (x >= kPow10.v[t]);
}

// Rounds the exact x × 10^exp (x > 0) and writes it; false, r untouched,
// when the result leaves the exponent range.
bool store(NUMBER* r, bool neg, u128 x, int exp) {
  int nd = digits128(x);
  if (nd > NUM_PRECISION) {
    const int k = nd - NUM_PRECISION;  // at most 17: x < 2 × 10^38
    const uint64_t p = static_cast<uint64_t>(kPow10.v[k]);
    u128 q = x / p;
    const uint64_t rest = static_cast<uint64_t>(x - q * p), half = p / 2;
    if (rest > half || (rest == half && (q & 1))) ++q;
    exp += k;
    nd = NUM_PRECISION;
    if (q == kPow10.v[NUM_PRECISION]) {
      q /= 10;
      ++exp;
    }
    x = q;
  }
  const int lead = exp + nd - 1;
  if (lead > NUM_MAX_EXP || lead < NUM_MIN_EXP) return false;
  // x < 10^22 < 2^74, and 10^16 = 2^16 × 5^16: the split in 64 bits.
  const uint64_t high = static_cast<uint64_t>(x >> 16) / 152587890625ULL;
  const uint64_t low = static_cast<uint64_t>(x - static_cast<u128>(high) * kE16);
  const u128 nibbles = static_cast<u128>(packedDigits8(static_cast<uint32_t>(high))) << 64 | packedDigits16(low);
  const u128 top = nibbles << (128 - 4 * nd);  // the first digit in the top nibble
  const int significant = 32 - ctz128(top) / 4;
  const int bytes = (significant + 1) / 2;
  std::memset(r->b, 0, NUMBER_SIZE);
  const uint64_t be = __builtin_bswap64(static_cast<uint64_t>(top >> 64));
  std::memcpy(r->b + 2, &be, 8);
  const uint32_t next = static_cast<uint32_t>(top >> 40);  // digit bytes 8..10
  r->b[10] = static_cast<BYTE>(next >> 16);
  r->b[11] = static_cast<BYTE>(next >> 8);
  r->b[12] = static_cast<BYTE>(next);
  r->b[0] = static_cast<BYTE>(1 + bytes);
  r->b[1] = static_cast<BYTE>(neg ? 0x3E - lead : 0xC1 + lead);
  return true;
}

}  // namespace

bool sumNear(NUMBER* r, const NUMBER* a, const NUMBER* b, bool subtract) {
  Padded x, y;
  if (!readPadded(a, &x) || !readPadded(b, &y)) return false;
  y.neg ^= subtract;
  if (x.lead < y.lead) std::swap(x, y);
  const int apart = x.lead - y.lead;
  if (apart > 16) return false;  // 10^22 × 10^16 × 2 still fits 128 bits
  x.coef *= kPow10.v[apart];
  const int exp = y.lead - (NUM_PRECISION - 1);
  if (x.neg == y.neg) return store(r, x.neg, x.coef + y.coef, exp);
  if (x.coef == y.coef) {
    std::memset(r->b, 0, NUMBER_SIZE);
    r->b[0] = 1;
    r->b[1] = 0x80;
    return true;
  }
  if (x.coef > y.coef) return store(r, x.neg, x.coef - y.coef, exp);
  return store(r, y.neg, y.coef - x.coef, exp);
}

}  // namespace numlib

#undef NUMLIB_INLINE
