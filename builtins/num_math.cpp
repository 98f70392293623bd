/*
 * Computes the numeric built-ins in two ways. Trigonometric, logarithmic and power functions
 * convert to double, call the C library and convert back, all through ThroughDouble. Absolute
 * value, minimum, maximum, remainder, rounding and truncation stay in decimal arithmetic, so no
 * digits are lost to a double. Truncated is the shared core of truncation, the remainder's slow
 * path and the digit-fit test. Failed conversions and most failed steps end as a NULL result
 * rather than an error code.
 */
#include "builtins/num_math.h"

#include <cmath>

#include "builtins/num_values.h"
#include "engine/number_fast.h"

namespace {

constexpr double kPi = 3.141592653589793;

using Unary = double (*)(double);
using Binary = double (*)(double, double);

// Exactly one of f1 and f2 is given, and f2 decides: without it the second operand is neither
// converted nor checked, which is why the one-argument form may pass a null address for b.
BYTE* ThroughDouble(const BYTE* a, const BYTE* b, BYTE* result, Unary f1, Binary f2) {
  NUMBER x = LibNumberAt(a), y = LibNumberAt(b);
  double dx = 0, dy = 0;
  if (NumToDouble(&x, &dx) != NUM_OK || (f2 && NumToDouble(&y, &dy) != NUM_OK)) return LibNullResult(result);
  NUMBER r;
  if (NumFromDouble(&r, f2 ? f2(dx, dy) : f1(dx)) != NUM_OK) NumSetNull(&r);
  return LibNumberResult(result, r);
}
BYTE* Through(const BYTE* n, BYTE* result, Unary f) { return ThroughDouble(n, nullptr, result, f, nullptr); }
BYTE* Through(const BYTE* a, const BYTE* b, BYTE* result, Binary f) { return ThroughDouble(a, b, result, nullptr, f); }

NUMBER Small(int v) {
  NUMBER n;
  NumFromLong(&n, v);
  return n;
}

// The digits before the decimal point of |n|: 0 below 1.
int IntegerDigits(const NUMBER& n) {
  if (NumIsNull(&n) || NumIsZero(&n)) return 0;
  BYTE head = n.b[1];
  // The two halves of the head byte's range count in opposite directions: 0xC3 gives exponent 2
  // and so three digits, and 0x3C gives the same three. A negative exponent means a value below 1.
  int exponent = head > 0x80 ? head - 0xC1 : 0x3E - head;
  return exponent < 0 ? 0 : exponent + 1;
}

// n cut as TevNumberTruncate cuts it; NULL when it cannot be.
NUMBER Truncated(NUMBER n, LONG precision, LONG scale) {
  if (NumIsNull(&n) || precision < 0 || scale < 0) {
    NumSetNull(&n);
    return n;
  }
  // Capping both at 1000 keeps the narrowing to int and the differences below within range.
  int p = precision > 1000 ? 1000 : static_cast<int>(precision);
  int s = scale > 1000 ? 1000 : static_cast<int>(scale);
  int d = IntegerDigits(n);
  if (p == 0) {
    NumTruncate(&n, 0, s);
  } else if (p >= d) {
    // 123.456 with precision 5 and scale 3 has d = 3, which leaves room for 2 decimals, so the
    // scale drops to 2 and the result is 123.45.
    NumTruncate(&n, p, s < p - d ? s : p - d);
  } else if (NumShift(&n, p - d) != NUM_OK || NumTruncate(&n, 0, 0) != NUM_OK || NumShift(&n, d - p) != NUM_OK) {
    // Reached when a shift or the cut failed. When they succeed, 12345.6 with precision 3 is
    // shifted by -2 to 123.456, cut to 123 and shifted back to 12300.
    NumSetNull(&n);
  }
  return n;
}

}  // namespace

BYTE* TevNumberAbs(const BYTE* n, BYTE* result) {
  // Exactly: a double would lose the digits beyond its sixteenth.
  NUMBER x = LibNumberAt(n);
  NUMBER zero = Small(0);
  if (!NumIsNull(&x) && NumCompare(&x, &zero) < 0) NumNegate(&x);
  return LibNumberResult(result, x);
}
BYTE* TevNumberSin(const BYTE* n, BYTE* result) { return Through(n, result, std::sin); }
BYTE* TevNumberCos(const BYTE* n, BYTE* result) { return Through(n, result, std::cos); }
BYTE* TevNumberTan(const BYTE* n, BYTE* result) { return Through(n, result, std::tan); }
BYTE* TevNumberArcSin(const BYTE* n, BYTE* result) { return Through(n, result, std::asin); }
BYTE* TevNumberArcCos(const BYTE* n, BYTE* result) { return Through(n, result, std::acos); }
BYTE* TevNumberArcTan(const BYTE* n, BYTE* result) { return Through(n, result, std::atan); }
BYTE* TevNumberArcTan2(const BYTE* a, const BYTE* b, BYTE* result) { return Through(a, b, result, std::atan2); }
BYTE* TevNumberSinH(const BYTE* n, BYTE* result) { return Through(n, result, std::sinh); }
BYTE* TevNumberCosH(const BYTE* n, BYTE* result) { return Through(n, result, std::cosh); }
BYTE* TevNumberTanH(const BYTE* n, BYTE* result) { return Through(n, result, std::tanh); }
BYTE* TevNumberLog(const BYTE* n, BYTE* result) { return Through(n, result, std::log); }
BYTE* TevNumberLogBase10(const BYTE* n, BYTE* result) { return Through(n, result, std::log10); }
BYTE* TevNumberExponent(const BYTE* n, BYTE* result) { return Through(n, result, std::exp); }
BYTE* TevNumberSqrt(const BYTE* n, BYTE* result) { return Through(n, result, std::sqrt); }
BYTE* TevNumberPower(const BYTE* a, const BYTE* b, BYTE* result) { return Through(a, b, result, std::pow); }
BYTE* TevNumberHypot(const BYTE* a, const BYTE* b, BYTE* result) { return Through(a, b, result, std::hypot); }
// Multiplies the argument by pi instead of answering the bare constant: 2 gives about 6.283185.
BYTE* TevNumberPi(const BYTE* n, BYTE* result) {
  return Through(n, result, [](double x) { return x * kPi; });
}

BYTE* TevNumberMin(const BYTE* a, const BYTE* b, BYTE* result) {
  NUMBER x = LibNumberAt(a), y = LibNumberAt(b);
  if (NumIsNull(&x) || NumIsNull(&y)) return LibNullResult(result);
  return LibNumberResult(result, NumCompare(&x, &y) < 0 ? x : y);
}

BYTE* TevNumberMax(const BYTE* a, const BYTE* b, BYTE* result) {
  NUMBER x = LibNumberAt(a), y = LibNumberAt(b);
  if (NumIsNull(&x) || NumIsNull(&y)) return LibNullResult(result);
  return LibNumberResult(result, NumCompare(&x, &y) > 0 ? x : y);
}

BYTE* TevNumberMod(const BYTE* a, const BYTE* b, BYTE* result) {
  NUMBER x = LibNumberAt(a), y = LibNumberAt(b), t, r;
  // Whole values of up to 15 digits: the quotient is exact, so the
  // remainder is the machine's, with the dividend's sign.
  int64_t wx, wy;
  // A zero divisor must not reach the machine's remainder, so it falls through to NumDivide.
  if (NumFastRead(&x, &wx) && NumFastRead(&y, &wy) && wy != 0) {
    NumFastWrite(&r, wx % wy);
    return LibNumberResult(result, r);
  }
  if (NumDivide(&t, &x, &y) != NUM_OK) return LibNullResult(result);
  // Precision 22 and scale 0 leave the whole part of the quotient: for 7.5 and 2 it is 3.75 cut to
  // 3, and 7.5 - 2 * 3 gives 1.5.
  t = Truncated(t, 22, 0);
  if (NumMultiply(&r, &y, &t) != NUM_OK || NumSubtract(&r, &x, &r) != NUM_OK) NumSetNull(&r);
  return LibNumberResult(result, r);
}

// Answers false for a wrong argument count or a zero divisor and leaves *out unset, so the caller
// must look at the answer first. -7 and 3 give -1.
bool LibNumberModWhole(const int64_t* args, int count, int64_t* out) {
  if (count != 2 || args[1] == 0) return false;
  *out = args[0] % args[1];
  return true;
}

BYTE* TevNumberRound(const BYTE* n, BYTE* result) {
  // Exactly, as the double form would for the values a double holds.
  NUMBER x = LibNumberAt(n);
  if (NumIsNull(&x)) return LibNullResult(result);
  NUMBER whole = x, one = Small(1), half, gap;
  NumFromText(&half, "0.5");
  NumTruncate(&whole, 0, 0);
  NUMBER ceiling = whole;
  // Truncation goes towards zero, so only a positive value with a fraction needs the extra one:
  // 2.3 gives ceiling 3, while -2.7 already has its ceiling in -2.
  if (NumCompare(&x, &whole) > 0) NumAdd(&ceiling, &whole, &one);
  NumSubtract(&gap, &ceiling, &x);
  // A gap of exactly one half takes the ceiling: 2.5 gives 3 and -2.5 gives -2. With 2.3 the gap
  // is 0.7, so the floor, 2, is answered.
  if (NumCompare(&gap, &half) <= 0) return LibNumberResult(result, ceiling);
  NUMBER floor;
  NumSubtract(&floor, &ceiling, &one);
  return LibNumberResult(result, floor);
}

BYTE* TevNumberTruncate(const BYTE* n, const BYTE* precision, const BYTE* scale, BYTE* result) {
  LONG p = -1, s = -1;
  if (!LibNumberToLong(precision, &p) || !LibNumberToLong(scale, &s)) return LibNullResult(result);
  return LibNumberResult(result, Truncated(LibNumberAt(n), p, s));
}

BOOL LibNumberFitsDigits(const BYTE* n, LONG precision, LONG scale) {
  NUMBER x = LibNumberAt(n);
  if (NumIsNull(&x) || precision < 0 || scale < 0) return FALSE;
  // Needed besides the comparison below: 12300 cut to precision 3 is 12300 again and would pass as
  // fitting, though it has five integer digits.
  if (precision > 0 && IntegerDigits(x) > precision) return FALSE;
  NUMBER t = Truncated(x, precision, scale);
  return !NumIsNull(&t) && NumCompare(&t, &x) == 0;
}
