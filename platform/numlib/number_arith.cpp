// Arithmetic on Numbers: exact intermediate results in 256-bit integers,
// one rounding to NUM_PRECISION digits (half to even) at the end.
#include <cstring>

#include "platform/numlib/decimal.h"

using numlib::Dec;
using numlib::Decoded;
using numlib::u128;

namespace {

// Adds, subtracts, multiplies, divides, compares and reshapes NUMBER values by decoding them to a
// Dec (sign, coefficient, exponent) and encoding the result again. The binary operations settle
// NULL and invalid input in operands, compute on U256 words and hand a magnitude to finish, which
// rounds and stores it. Sums try numlib::sumNear first and take the general path only when it
// declines. NumTruncate, NumShift and NumRound share inPlace, which keeps the mark bits of byte 0.
// NumCompare works on the bytes without decoding.
struct U256 {
  uint64_t w[4] = {0, 0, 0, 0};  // least significant first
};

U256 fromU128(u128 v) {
  U256 r;
  r.w[0] = static_cast<uint64_t>(v);
  r.w[1] = static_cast<uint64_t>(v >> 64);
  return r;
}

bool fitsU128(const U256& x) { return x.w[2] == 0 && x.w[3] == 0; }
u128 toU128(const U256& x) { return (static_cast<u128>(x.w[1]) << 64) | x.w[0]; }

// The carry out of the top word is dropped, so the product must fit 256 bits.
void mulSmall(U256& x, uint64_t m) {
  u128 carry = 0;
  for (auto& w : x.w) {
    u128 t = static_cast<u128>(w) * m + carry;
    w = static_cast<uint64_t>(t);
    carry = t >> 64;
  }
}

// Long division from the top word down, leaving the quotient in x and returning the remainder.
// Since rem < d, each cur / d fits one word.
uint64_t divSmall(U256& x, uint64_t d) {
  u128 rem = 0;
  int top = 3;
  while (top > 0 && x.w[top] == 0) --top;
  for (int i = top; i >= 0; --i) {
    u128 cur = (rem << 64) | x.w[i];
    x.w[i] = static_cast<uint64_t>(cur / d);
    rem = cur % d;
  }
  return static_cast<uint64_t>(rem);
}

// 10^19 is the largest power of ten in a uint64_t, so k = 25 multiplies by 10^19 and then by 10^6.
// A k of zero or less leaves x alone.
void mulPow10(U256& x, int k) {
  while (k > 0) {
    int s = k > 19 ? 19 : k;
    mulSmall(x, static_cast<uint64_t>(numlib::pow10u(s)));
    k -= s;
  }
}

int cmp(const U256& a, const U256& b) {
  for (int i = 3; i >= 0; --i)
    if (a.w[i] != b.w[i]) return a.w[i] < b.w[i] ? -1 : 1;
  return 0;
}

U256 add(const U256& a, const U256& b) {
  U256 r;
  u128 carry = 0;
  for (int i = 0; i < 4; ++i) {
    u128 t = static_cast<u128>(a.w[i]) + b.w[i] + carry;
    r.w[i] = static_cast<uint64_t>(t);
    carry = t >> 64;
  }
  return r;
}

U256 sub(const U256& a, const U256& b) {  // a >= b
  U256 r;
  uint64_t borrow = 0;
  for (int i = 0; i < 4; ++i) {
    uint64_t bi = b.w[i] + borrow;
    // When b.w[i] is all ones and a borrow comes in, bi wraps to 0; bi < borrow catches that and
    // passes the borrow on.
    uint64_t nb = (bi < borrow) || (a.w[i] < bi) ? 1 : 0;
    r.w[i] = a.w[i] - bi;
    borrow = nb;
  }
  return r;
}

U256 mul128(u128 a, u128 b) {
  uint64_t a0 = static_cast<uint64_t>(a), a1 = static_cast<uint64_t>(a >> 64);
  uint64_t b0 = static_cast<uint64_t>(b), b1 = static_cast<uint64_t>(b >> 64);
  U256 r;
  u128 p00 = static_cast<u128>(a0) * b0, p01 = static_cast<u128>(a0) * b1;
  u128 p10 = static_cast<u128>(a1) * b0, p11 = static_cast<u128>(a1) * b1;
  r.w[0] = static_cast<uint64_t>(p00);
  // Three terms below 2^64 cannot overflow 128 bits; the excess moves on to word 2 through mid >>
  // 64.
  u128 mid = (p00 >> 64) + static_cast<uint64_t>(p01) + static_cast<uint64_t>(p10);
  r.w[1] = static_cast<uint64_t>(mid);
  u128 hi = (mid >> 64) + (p01 >> 64) + (p10 >> 64) + static_cast<uint64_t>(p11);
  r.w[2] = static_cast<uint64_t>(hi);
  r.w[3] = static_cast<uint64_t>((hi >> 64) + (p11 >> 64));
  return r;
}

// Takes x by value because the divisions destroy it. A value of 2^128 or more stays nonzero after
// division by 10^19, so each pass accounts for exactly 19 digits.
int digits256(U256 x) {
  int n = 0;
  while (!fitsU128(x)) {
    divSmall(x, 10000000000000000000ull);
    n += 19;
  }
  return n + numlib::digitsOf(toU128(x));
}

// Rounds the exact magnitude x * 10^exp (plus a nonzero tail below x when
// sticky) to the precision and stores it.
int finish(NUMBER* r, bool neg, U256 x, int exp, bool sticky) {
  // sticky counts only when digits are dropped, so a caller that sets it must supply more than
  // NUM_PRECISION digits; NumDivide picks its k for that.
  int nd = digits256(x);
  Dec d;
  d.neg = neg;
  if (nd > NUM_PRECISION) {
    int k = nd - NUM_PRECISION;
    // Below the highest dropped digit it matters only whether anything is nonzero, so those digits
    // are folded into sticky. The highest is split off last to decide the rounding.
    int rest = k - 1;
    while (rest > 0) {
      int s = rest > 19 ? 19 : rest;
      if (divSmall(x, static_cast<uint64_t>(numlib::pow10u(s))) != 0) sticky = true;
      rest -= s;
    }
    uint64_t digit = divSmall(x, 10);
    u128 q = toU128(x);
    // After a dropped 5, anything nonzero below it rounds up; an exact tie goes to the even digit,
    // so ...25 becomes ...2 and ...35 becomes ...4.
    if (digit > 5 || (digit == 5 && (sticky || (q & 1)))) ++q;
    d.coef = q;
    d.exp = exp + k;
  } else {
    d.coef = toU128(x);
    d.exp = exp;
  }
  if (d.coef == 0) d.neg = false;
  int st = numlib::encode(r, d);
  if (st != NUM_OK) NumSetNull(r);
  return st;
}

// Decodes both operands; answers false with the result already set when
// the operation cannot go on (a NULL or invalid operand).
bool operands(NUMBER* r, const NUMBER* a, const NUMBER* b, Dec* da, Dec* db, int* status) {
  // Both operands are decoded before r is written, so r may be the same object as a or b. Invalid
  // is tested first and wins over NULL.
  Decoded ka = numlib::decode(a, da), kb = numlib::decode(b, db);
  if (ka == Decoded::Invalid || kb == Decoded::Invalid) {
    NumSetNull(r);
    *status = NUM_ERR_INVALID;
    return false;
  }
  if (ka == Decoded::Null || kb == Decoded::Null) {
    NumSetNull(r);
    *status = NUM_OK;
    return false;
  }
  return true;
}

int addSigned(NUMBER* r, Dec a, Dec b) {
  if (b.coef == 0) return finish(r, a.neg, fromU128(a.coef), a.exp, false);
  if (a.coef == 0) return finish(r, b.neg, fromU128(b.coef), b.exp, false);
  // Exponent of the leading digit: coef 12 with exp 2 is 1200, giving 2 + 2 - 1 = 3.
  int la = a.exp + numlib::digitsOf(a.coef) - 1;
  int lb = b.exp + numlib::digitsOf(b.coef) - 1;
  // An operand whose leading digit lies more than precision + 1 places
  // below the other's is under a hundredth of the result's last unit.
  if (la - lb > NUM_PRECISION + 1) return finish(r, a.neg, fromU128(a.coef), a.exp, false);
  if (lb - la > NUM_PRECISION + 1) return finish(r, b.neg, fromU128(b.coef), b.exp, false);
  // Scaling to the smaller exponent makes both operands whole: 15 + 0.25 becomes 1500 + 25 at exp
  // -2. The distance checks above bound the scaling, which keeps both within 256 bits.
  int exp = a.exp < b.exp ? a.exp : b.exp;
  U256 xa = fromU128(a.coef), xb = fromU128(b.coef);
  mulPow10(xa, a.exp - exp);
  mulPow10(xb, b.exp - exp);
  if (a.neg == b.neg) return finish(r, a.neg, add(xa, xb), exp, false);
  int c = cmp(xa, xb);
  if (c == 0) return finish(r, false, U256{}, 0, false);
  if (c > 0) return finish(r, a.neg, sub(xa, xb), exp, false);
  return finish(r, b.neg, sub(xb, xa), exp, false);
}

}  // namespace

BOOL NumIsNull(const NUMBER* n) { return (n->b[0] & NUM_COUNT_MASK) == 0; }

// NULL and invalid bytes answer false, just as a nonzero value does.
BOOL NumIsZero(const NUMBER* n) {
  Dec d;
  return numlib::decode(n, &d) == Decoded::Value && d.coef == 0;
}

void NumSetNull(NUMBER* n) { std::memset(n->b, 0, sizeof n->b); }

// NULL counts as valid.
BOOL NumIsValid(const NUMBER* n) {
  Dec d;
  return numlib::decode(n, &d) != Decoded::Invalid;
}


// A value is rewritten only if its bytes are not canonical, and then keeps its mark bits. NULL is
// cleared to all zeros, marks included.
int NumCanonical(NUMBER* n) {
  Dec d;
  bool canonical = false;
  switch (numlib::decodeBytes(n, &d, &canonical)) {
    case Decoded::Invalid:
      NumSetNull(n);
      return NUM_ERR_INVALID;
    case Decoded::Null:
      NumSetNull(n);
      return NUM_OK;
    case Decoded::Value:
      if (!canonical) numlib::encode(n, d, static_cast<BYTE>(n->b[0] & NUM_MARK_MASK));
      return NUM_OK;
  }
  return NUM_OK;
}

int numlib::sumGeneral(NUMBER* r, const NUMBER* a, const NUMBER* b, bool subtract) {
  Dec da, db;
  int st;
  if (!operands(r, a, b, &da, &db, &st)) return st;
  // Subtraction is addition with b's sign flipped; a zero b stays unsigned.
  if (subtract) db.neg = !db.neg && db.coef != 0;
  return addSigned(r, da, db);
}

// sumNear leaves r untouched when it answers false, so the general path still finds its operands
// intact even if r is a or b.
int NumAdd(NUMBER* r, const NUMBER* a, const NUMBER* b) {
  return numlib::sumNear(r, a, b, false) ? NUM_OK : numlib::sumGeneral(r, a, b, false);
}

int NumSubtract(NUMBER* r, const NUMBER* a, const NUMBER* b) {
  return numlib::sumNear(r, a, b, true) ? NUM_OK : numlib::sumGeneral(r, a, b, true);
}

int NumMultiply(NUMBER* r, const NUMBER* a, const NUMBER* b) {
  Dec da, db;
  int st;
  if (!operands(r, a, b, &da, &db, &st)) return st;
  if (da.coef == 0 || db.coef == 0) return finish(r, false, U256{}, 0, false);
  // Coefficients multiply and exponents add: 1.5 * -0.4 is 15 * 4 at exp -2 with unlike signs, so
  // -0.60.
  return finish(r, da.neg != db.neg, mul128(da.coef, db.coef), da.exp + db.exp, false);
}

int NumDivide(NUMBER* r, const NUMBER* a, const NUMBER* b) {
  Dec da, db;
  int st;
  // NULL operands are settled before the zero test, so NULL / 0 is NULL with NUM_OK, not
  // NUM_ERR_DIVZERO.
  if (!operands(r, a, b, &da, &db, &st)) return st;
  if (db.coef == 0) {
    NumSetNull(r);
    return NUM_ERR_DIVZERO;
  }
  if (da.coef == 0) return finish(r, false, U256{}, 0, false);
  // floor(a * 10^k / b) with k chosen for at least precision + 1 quotient
  // digits; the remainder says whether anything is left below them.
  int na = numlib::digitsOf(da.coef), nb = numlib::digitsOf(db.coef);
  // For 1 / 3 at 22 digits of precision, k = 22 + 1 + 1 - 1 = 23: the quotient is 23 threes and
  // the remainder 1 reaches finish as sticky.
  int k = NUM_PRECISION + 1 + nb - na;
  if (k < 0) k = 0;
  u128 q = da.coef / db.coef, rem = da.coef % db.coef;
  int left = k;
  while (left > 0) {
    int s = left > 15 ? 15 : left;
    // Fifteen digits a step keep rem * p in 128 bits: with a divisor of up to 22 digits it stays
    // below 10^37.
    u128 p = numlib::pow10u(s);
    u128 t = rem * p;
    q = q * p + t / db.coef;
    rem = t % db.coef;
    left -= s;
  }
  return finish(r, da.neg != db.neg, fromU128(q), da.exp - db.exp - k, rem != 0);
}

int NumNegate(NUMBER* n) {
  Dec d;
  Decoded k = numlib::decode(n, &d);
  if (k == Decoded::Null) return NUM_OK;
  if (k == Decoded::Invalid) {
    NumSetNull(n);
    return NUM_ERR_INVALID;
  }
  BYTE marks = n->b[0] & NUM_MARK_MASK;
  if (d.coef != 0) d.neg = !d.neg;
  return numlib::encode(n, d, marks);
}

namespace {

// The canonical test of decode for a value that is not NULL, without
// unpacking.
bool wellFormed(const NUMBER* n) {
  int count = n->b[0] & NUM_COUNT_MASK;
  BYTE marks = n->b[0] & NUM_MARK_MASK;
  if (count == 0 || count > NUM_MAX_DIGIT_BYTES) return false;
  if (marks != 0 && marks != NUM_MARK_DATE_ONLY && marks != NUM_MARK_TIME_ONLY) return false;
  for (int i = count + 1; i < NUMBER_SIZE; ++i)
    if (n->b[i]) return false;
  BYTE head = n->b[1];
  if (count == 1) return head == 0x80;
  // A leading zero digit or a trailing zero byte would give one value several encodings, and
  // NumCompare relies on there being one.
  if (head == 0x80 || head == 0x7F || (n->b[2] >> 4) == 0 || n->b[count] == 0) return false;
  for (int i = 2; i <= count; ++i)
    if ((n->b[i] >> 4) > 9 || (n->b[i] & 0x0F) > 9) return false;
  return true;
}

}  // namespace

int NumCompare(const NUMBER* a, const NUMBER* b) {
  // Well-formed values order by their bytes: the head byte, then the digit
  // bytes padded with zeros, reversed for negatives.
  bool va = wellFormed(a), vb = wellFormed(b);
  // NULL and malformed values equal each other and sort below every well-formed one.
  if (!va || !vb) return va == vb ? 0 : (va ? 1 : -1);
  // The head alone orders signs and magnitudes: -100 has 0x3C, -1 has 0x3E, zero 0x80, 1 has 0xC1
  // and 100 has 0xC3.
  if (a->b[1] != b->b[1]) return a->b[1] < b->b[1] ? -1 : 1;
  int na = a->b[0] & NUM_COUNT_MASK, nb = b->b[0] & NUM_COUNT_MASK;
  int n = na > nb ? na : nb;
  int c = 0;
  for (int i = 2; i <= n && c == 0; ++i) {
    // Digit bytes 15 against 15 20 compare as 15 00 against 15 20, so 1.5 sorts below 1.52.
    int x = i <= na ? a->b[i] : 0, y = i <= nb ? b->b[i] : 0;
    c = x < y ? -1 : (x > y ? 1 : 0);
  }
  return a->b[1] < 0x80 ? -c : c;
}

namespace {

// Applies f to the decoded value in place, keeping the part marks.
template <typename F>
int inPlace(NUMBER* n, F f) {
  Dec d;
  Decoded k = numlib::decode(n, &d);
  if (k == Decoded::Null) return NUM_OK;
  if (k == Decoded::Invalid) {
    NumSetNull(n);
    return NUM_ERR_INVALID;
  }
  // Must be read before encode rewrites byte 0.
  BYTE marks = n->b[0] & NUM_MARK_MASK;
  int st = f(d);
  if (st != NUM_OK) {
    NumSetNull(n);
    return st;
  }
  st = numlib::encode(n, d, marks);
  if (st != NUM_OK) NumSetNull(n);
  return st;
}

}  // namespace

int NumTruncate(NUMBER* n, int precision, int scale) {
  // A precision of 0 is allowed and turns the digit check below off.
  if (precision < 0) {
    NumSetNull(n);
    return NUM_ERR_RANGE;
  }
  return inPlace(n, [&](Dec& d) {
    d = numlib::roundToPlaces(d, scale, false);
    if (precision > 0 && d.coef != 0) {
      int intDigits = d.exp + numlib::digitsOf(d.coef);  // digits before the point
      // Precision 5 with scale 2 leaves three digits before the point: 123.45 passes, while 1234.5
      // has four and becomes NULL with NUM_ERR_RANGE.
      if (intDigits > precision - scale) return static_cast<int>(NUM_ERR_RANGE);
    }
    return static_cast<int>(NUM_OK);
  });
}

int NumShift(NUMBER* n, int power) {
  // The clamp keeps d.exp + power from overflowing an int. It changes no outcome, since a one-byte
  // head cannot span a shift of 1000 places.
  if (power > 1000) power = 1000;
  if (power < -1000) power = -1000;
  return inPlace(n, [&](Dec& d) {
    d.exp += power;
    return static_cast<int>(NUM_OK);
  });
}

int NumRound(NUMBER* n, int digits) {
  if (digits > 1000) digits = 1000;
  if (digits < -1000) digits = -1000;
  return inPlace(n, [&](Dec& d) {
    d = numlib::roundToPlaces(d, digits, true);
    return static_cast<int>(NUM_OK);
  });
}
