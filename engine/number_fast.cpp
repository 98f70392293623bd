#include "engine/number_fast.h"

#include <cstring>

namespace {
constexpr BYTE kZeroHead = 0x80;
constexpr BYTE kPositiveBase = 0xC1;  // head of a positive value: 0xC1 + exponent
constexpr BYTE kNegativeBase = 0x3E;  // of a negative one: 0x3E - exponent
}  // namespace

namespace {

// Bytes count+1 .. 12 of the Number are all 0.
bool TailIsZero(const BYTE* b, int count) {
  if (count >= NUMBER_SIZE - 1) return true;
  uint64_t high;  // bytes 5 .. 12
  std::memcpy(&high, b + 5, 8);
  if (count >= 4) return (high >> (8 * (count - 4))) == 0;
  uint64_t low;  // bytes 0 .. 7
  std::memcpy(&low, b, 8);
  return high == 0 && (low >> (8 * (count + 1))) == 0;
}

}  // namespace

namespace {

uint64_t LoadBigEndian(const BYTE* p) {
  uint64_t x;
  std::memcpy(&x, p, 8);
  return __builtin_bswap64(x);
}

// Sixteen decimal nibbles, most significant first, as their value.
inline __attribute__((always_inline)) uint64_t FromNibbles(uint64_t x) {
  x = (x & 0x0F0F0F0F0F0F0F0FULL) + ((x >> 4) & 0x0F0F0F0F0F0F0F0FULL) * 10;
  x = (x & 0x00FF00FF00FF00FFULL) + ((x >> 8) & 0x00FF00FF00FF00FFULL) * 100;
  x = (x & 0x0000FFFF0000FFFFULL) + ((x >> 16) & 0x0000FFFF0000FFFFULL) * 10000;
  return (x & 0xFFFFFFFFULL) + (x >> 32) * 100000000ULL;
}

}  // namespace

bool NumFastRead(const NUMBER* n, int64_t* out) {
  const BYTE* b = n->b;
  int count = b[0] & 0x0F;
  if (count == 0 || count > NUM_MAX_DIGIT_BYTES) return false;
  BYTE head = b[1];
  if (count == 1) {
    if (head != kZeroHead) return false;
    *out = 0;
    return true;
  }
  bool negative = head < kZeroHead;
  int exp = negative ? kNegativeBase - head : head - kPositiveBase;
  if (head == kZeroHead || head == 0x7F || exp < 0 || exp > 14) return false;
  int bytes = count - 1;
  // Fifteen digits take at most eight bytes; the last digit byte is never
  // 0 and the first digit never 0.
  if (bytes > 8 || b[1 + bytes] == 0 || (b[2] >> 4) == 0) return false;
  if (!TailIsZero(b, count)) return false;
  // The digits as nibbles from the most significant; those past the units
  // must be 0, else the value has a fraction.
  uint64_t x = LoadBigEndian(b + 2);
  int drop = 4 * (15 - exp);
  if (x & ((1ULL << drop) - 1)) return false;
  x >>= drop;
  if (((x >> 3) & ((x >> 2) | (x >> 1)) & 0x1111111111111111ULL) != 0) return false;  // a nibble above 9
  int64_t v = static_cast<int64_t>(FromNibbles(x));
  *out = negative ? -v : v;
  return true;
}

namespace {

// x < 10^8 as eight decimal nibbles, the units lowest: the halves, their
// hundreds and their tens split apart in every lane at once.
inline uint64_t Bcd8(uint32_t x) {
  uint64_t v = (x % 10000) | uint64_t(x / 10000) << 32;  // two lanes below 10,000
  uint64_t q = ((v * 5243) >> 19) & 0x0000007F0000007FULL;  // each lane / 100
  v = (v - q * 100) | q << 16;                            // four lanes below 100
  q = ((v * 103) >> 10) & 0x000F000F000F000FULL;          // each lane / 10
  v = (v - q * 10) | q << 8;                              // eight digits, a byte each
  v = (v | v >> 4) & 0x00FF00FF00FF00FFULL;
  v = (v | v >> 8) & 0x0000FFFF0000FFFFULL;
  return (v | v >> 16) & 0xFFFFFFFFULL;
}

void Write(NUMBER* n, int64_t v) {
  std::memset(n->b, 0, NUMBER_SIZE);
  if (v == 0) {
    n->b[0] = 1;
    n->b[1] = kZeroHead;
    return;
  }
  bool negative = v < 0;
  uint64_t m = negative ? static_cast<uint64_t>(-v) : static_cast<uint64_t>(v);
  if (m < 10000000000000000ULL) {
    // Up to sixteen digits as nibbles in one word, moved to the top: the
    // digit bytes in order, the zeros behind them dropped.
    uint64_t bcd = m < 100000000 ? Bcd8(static_cast<uint32_t>(m))
                                 : Bcd8(static_cast<uint32_t>(m % 100000000)) | Bcd8(static_cast<uint32_t>(m / 100000000)) << 32;
    int len = (64 - __builtin_clzll(bcd) + 3) / 4;
    uint64_t top = bcd << (64 - 4 * len);
    int significant = 16 - __builtin_ctzll(top) / 4;
    uint64_t be = __builtin_bswap64(top);
    std::memcpy(n->b + 2, &be, 8);
    n->b[0] = static_cast<BYTE>(1 + (significant + 1) / 2);
    n->b[1] = static_cast<BYTE>(negative ? kNegativeBase - (len - 1) : kPositiveBase + (len - 1));
    return;
  }
  // Digit pairs, least significant first; trailing zeros of the value are
  // not stored.
  BYTE pairs[10];
  int count = 0;
  for (uint64_t r = m; r; r /= 100) pairs[count++] = static_cast<BYTE>(r % 100);
  int len = 2 * count - (pairs[count - 1] < 10 ? 1 : 0);  // decimal digits
  int exp = len - 1;
  // The digits from the most significant, as packed nibbles: with an odd
  // length the top pair holds one digit and the rest shift by a nibble.
  BYTE* out = n->b + 2;
  int bytes = 0;
  if (len & 1) {
    BYTE carry = static_cast<BYTE>(pairs[count - 1] << 4);
    for (int i = count - 2; i >= 0; --i) {
      BYTE p = pairs[i];
      out[bytes++] = static_cast<BYTE>(carry | p / 10);
      carry = static_cast<BYTE>((p % 10) << 4);
    }
    out[bytes++] = carry;
  } else {
    for (int i = count - 1; i >= 0; --i) out[bytes++] = static_cast<BYTE>((pairs[i] / 10) << 4 | pairs[i] % 10);
  }
  while (out[bytes - 1] == 0) --bytes;
  n->b[0] = static_cast<BYTE>(1 + bytes);
  n->b[1] = static_cast<BYTE>(negative ? kNegativeBase - exp : kPositiveBase + exp);
}

// Counters, flags and small results: written from ready encodings.
constexpr int kSmall = 256;
struct SmallNumbers {
  NUMBER n[kSmall];
  SmallNumbers() {
    for (int v = 0; v < kSmall; ++v) Write(&n[v], v);
  }
};

}  // namespace

void NumFastWrite(NUMBER* n, int64_t v) {
  if (v >= 0 && v < kSmall) {
    static const SmallNumbers small;
    *n = small.n[v];
    return;
  }
  Write(n, v);
}

namespace {

using numfast::Raise;

}  // namespace

bool NumScaledRead(const NUMBER* n, int64_t* m, int* scale) {
  const BYTE* b = n->b;
  if (b[0] & 0xF0) return false;
  int count = b[0];
  if (count == 0 || count > NUM_MAX_DIGIT_BYTES) return false;
  BYTE head = b[1];
  if (count == 1) {
    if (head != kZeroHead || !TailIsZero(b, 1)) return false;
    *m = 0;
    *scale = 0;
    return true;
  }
  if (head == kZeroHead || head == 0x7F) return false;
  bool negative = head < kZeroHead;
  int exp = negative ? kNegativeBase - head : head - kPositiveBase;
  int bytes = count - 1;
  if (bytes > 8 || b[1 + bytes] == 0 || (b[2] >> 4) == 0 || !TailIsZero(b, count)) return false;
  uint64_t x = LoadBigEndian(b + 2);
  if (((x >> 3) & ((x >> 2) | (x >> 1)) & 0x1111111111111111ULL) != 0) return false;  // a nibble above 9
  int digits = 2 * bytes - ((b[1 + bytes] & 0x0F) == 0 ? 1 : 0);
  int64_t d = static_cast<int64_t>(FromNibbles(x >> (4 * (16 - digits))));
  int s = digits - 1 - exp;  // places after the point
  if (s > kNumScaledMaxScale) return false;
  if (s < 0) {
    if (!Raise(d, -s, &d)) return false;
    s = 0;
  }
  *m = negative ? -d : d;
  *scale = s;
  return true;
}

void NumScaledWrite(NUMBER* n, int64_t m, int scale) {
  while (scale > 0 && m % 10 == 0) {
    m /= 10;
    --scale;
  }
  Write(n, m);
  if (m == 0 || scale == 0) return;
  // Write gave the whole value's exponent: the point moves left by scale.
  bool negative = n->b[1] < kZeroHead;
  n->b[1] = static_cast<BYTE>(negative ? n->b[1] + scale : n->b[1] - scale);
}

namespace {

template <class Op>
bool Binary(const NUMBER* a, const NUMBER* b, NUMBER* r, Op op) {
  int64_t x, y, z;
  int sx, sy, sz;
  if (!NumScaledRead(a, &x, &sx) || !NumScaledRead(b, &y, &sy) || !op(x, sx, y, sy, &z, &sz)) return false;
  NumScaledWrite(r, z, sz);
  return true;
}

}  // namespace

bool NumScaledAdd(NUMBER* r, const NUMBER* a, const NUMBER* b) { return Binary(a, b, r, NumScaledSum); }
bool NumScaledSubtract(NUMBER* r, const NUMBER* a, const NUMBER* b) { return Binary(a, b, r, NumScaledDifference); }
bool NumScaledMultiply(NUMBER* r, const NUMBER* a, const NUMBER* b) { return Binary(a, b, r, NumScaledProduct); }
