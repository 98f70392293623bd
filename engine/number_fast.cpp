#include "engine/number_fast.h"

#include <cstring>

namespace {
constexpr BYTE kZeroHead = 0x80;
constexpr BYTE kPositiveBase = 0xC1;  // head of a positive value: 0xC1 + exponent
constexpr BYTE kNegativeBase = 0x3E;  // of a negative one: 0x3E - exponent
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
  int digits = 2 * (count - 1);
  if ((b[1 + count - 1]) == 0) return false;  // trailing zero digits are never stored
  int64_t v = 0;
  for (int i = 0; i < digits; ++i) {
    BYTE byte = b[2 + i / 2];
    int d = (i & 1) ? (byte & 0x0F) : (byte >> 4);
    if (d > 9 || (i == 0 && d == 0)) return false;
    if (i <= exp) v = v * 10 + d;
    else if (d != 0) return false;  // a fraction
  }
  for (int i = digits; i <= exp; ++i) v *= 10;
  for (int i = 1 + count; i < NUMBER_SIZE; ++i)
    if (b[i]) return false;
  *out = negative ? -v : v;
  return true;
}

void NumFastWrite(NUMBER* n, int64_t v) {
  std::memset(n->b, 0, NUMBER_SIZE);
  if (v == 0) {
    n->b[0] = 1;
    n->b[1] = kZeroHead;
    return;
  }
  bool negative = v < 0;
  uint64_t m = negative ? static_cast<uint64_t>(-v) : static_cast<uint64_t>(v);
  char d[20];
  int len = 0;
  for (uint64_t r = m; r; r /= 10) d[len++] = static_cast<char>(r % 10);  // least significant first
  int exp = len - 1;
  int first = 0;
  while (d[first] == 0) ++first;  // trailing zeros of the value are not stored
  int k = len - first;
  for (int i = 0; i < k; ++i) {
    int digit = d[len - 1 - i];
    n->b[2 + i / 2] |= static_cast<BYTE>((i & 1) ? digit : digit << 4);
  }
  n->b[0] = static_cast<BYTE>(1 + (k + 1) / 2);
  n->b[1] = static_cast<BYTE>(negative ? kNegativeBase - exp : kPositiveBase + exp);
}
