// The small-integer fast path of Number arithmetic: a Number that is a
// whole value of at most 15 digits is read and written directly, giving the
// same bytes as the number library; everything else goes to the library.
#pragma once

#include <cstdint>

#include "platform/numlib/number.h"

// The value when n is a canonical whole Number of at most 15 digits.
bool NumFastRead(const NUMBER* n, int64_t* out);
// Writes v (any value but INT64_MIN) in the library's one encoding.
void NumFastWrite(NUMBER* n, int64_t v);

// Numbers with few decimal digits: m × 10^-scale, |m| < 10^18 and 0 ≤ scale
// ≤ kNumScaledMaxScale, exact in 64 bits. Sums, differences and products of
// such values are exact while they fit, so they equal the library's
// results (which round only past 22 digits); what does not fit answers
// false and goes to the library.
constexpr int kNumScaledMaxScale = 18;
constexpr int64_t kNumScaledLimit = 999999999999999999;
// The value when n is a Number (no date or time marks) of that form.
bool NumScaledRead(const NUMBER* n, int64_t* m, int* scale);
// m × 10^-scale (|m| ≤ kNumScaledLimit, 0 ≤ scale ≤ 2 × kNumScaledMaxScale)
// in the library's one encoding.
void NumScaledWrite(NUMBER* n, int64_t m, int scale);
// The same on values already in the form (x × 10^-sx and y × 10^-sy):
// false when the result does not fit, or would have more than
// 2 × kNumScaledMaxScale places.
inline bool NumScaledSum(int64_t x, int sx, int64_t y, int sy, int64_t* z, int* sz);
inline bool NumScaledDifference(int64_t x, int sx, int64_t y, int sy, int64_t* z, int* sz);
inline bool NumScaledProduct(int64_t x, int sx, int64_t y, int sy, int64_t* z, int* sz);
// r = a + b, a - b, a × b on the scaled form: false, r untouched, when an
// operand is not of the form or the result does not fit.
bool NumScaledAdd(NUMBER* r, const NUMBER* a, const NUMBER* b);
bool NumScaledSubtract(NUMBER* r, const NUMBER* a, const NUMBER* b);
bool NumScaledMultiply(NUMBER* r, const NUMBER* a, const NUMBER* b);

// ---- the scaled arithmetic, inline: statements run it between their reads
// and their stores ----

namespace numfast {

constexpr int64_t kPow10[19] = {1,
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
                                100000000000000,
                                1000000000000000,
                                10000000000000000,
                                100000000000000000,
                                1000000000000000000};

inline bool Fits(int64_t m) {
  return static_cast<uint64_t>(m) + kNumScaledLimit <= static_cast<uint64_t>(2 * kNumScaledLimit);
}

// m × 10^k when it stays within the limit.
inline bool Raise(int64_t m, int k, int64_t* out) {
  return k <= 18 && !__builtin_mul_overflow(m, kPow10[k], out) && Fits(*out);
}

// x and y brought to the larger scale.
inline bool Align(int64_t* x, int* sx, int64_t* y, int* sy) {
  if (*sx < *sy) {
    if (!Raise(*x, *sy - *sx, x)) return false;
    *sx = *sy;
  } else if (*sy < *sx) {
    if (!Raise(*y, *sx - *sy, y)) return false;
    *sy = *sx;
  }
  return true;
}

}  // namespace numfast

inline bool NumScaledSum(int64_t x, int sx, int64_t y, int sy, int64_t* z, int* sz) {
  if (!numfast::Align(&x, &sx, &y, &sy) || __builtin_add_overflow(x, y, z) || !numfast::Fits(*z)) return false;
  *sz = sx;
  return true;
}

inline bool NumScaledDifference(int64_t x, int sx, int64_t y, int sy, int64_t* z, int* sz) {
  if (!numfast::Align(&x, &sx, &y, &sy) || __builtin_sub_overflow(x, y, z) || !numfast::Fits(*z)) return false;
  *sz = sx;
  return true;
}

inline bool NumScaledProduct(int64_t x, int sx, int64_t y, int sy, int64_t* z, int* sz) {
  if (sx + sy > 2 * kNumScaledMaxScale || __builtin_mul_overflow(x, y, z) || !numfast::Fits(*z)) return false;
  *sz = sx + sy;
  return true;
}
