#include "engine/number_fast.h"

#include <cstring>

namespace {
constexpr BYTE kZeroHead = 0x80;
constexpr BYTE kPositiveBase = 0xC1;  // head of a positive value: 0xC1 + exponent
constexpr BYTE kNegativeBase = 0x3E;  // of a negative one: 0x3E - exponent
}  // namespace

namespace {

constexpr int64_t kPow10[] = {1,
                              10,
                              100,
                              1000,
                              10000,
                              100000,
                              1000000,
                              10000000,
                              100000000,
                              1000000000,
                              10000000000,
                              100000000000,
                              1000000000000,
                              10000000000000,
                              100000000000000};

// A digit byte's value 0..99, or 0xFF when a nibble is above 9.
struct PairTable {
  BYTE v[256];
  constexpr PairTable() : v() {
    for (int b = 0; b < 256; ++b) v[b] = (b >> 4) > 9 || (b & 15) > 9 ? 0xFF : static_cast<BYTE>((b >> 4) * 10 + (b & 15));
  }
};
constexpr PairTable kPairs;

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
  int digits = 2 * bytes;
  // The last digit byte is never 0, so digits past the units in it or in
  // an earlier byte make a fraction.
  if (digits - 2 > exp) return false;
  if (b[1 + bytes] == 0 || (b[2] >> 4) == 0) return false;
  int64_t v = 0;
  for (int i = 0; i < bytes; ++i) {
    BYTE pair = kPairs.v[b[2 + i]];
    if (pair == 0xFF) return false;
    v = v * 100 + pair;
  }
  int shift = exp + 1 - digits;  // -1 .. 14
  if (shift < 0) {
    if (v % 10) return false;  // a fraction
    v /= 10;
  } else {
    v *= kPow10[shift];
  }
  if (!TailIsZero(b, count)) return false;
  *out = negative ? -v : v;
  return true;
}

namespace {

void Write(NUMBER* n, int64_t v) {
  std::memset(n->b, 0, NUMBER_SIZE);
  if (v == 0) {
    n->b[0] = 1;
    n->b[1] = kZeroHead;
    return;
  }
  bool negative = v < 0;
  uint64_t m = negative ? static_cast<uint64_t>(-v) : static_cast<uint64_t>(v);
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
