// Packing and unpacking of the 13-byte format, and the small decimal
// helpers shared by arithmetic, conversions and pictures.
#include "platform/numlib/decimal.h"

#include <array>
#include <cstring>

namespace numlib {

namespace {

constexpr BYTE kZeroHead = 0x80;

struct Pow10Table {
  u128 v[39];
  constexpr Pow10Table() : v{} {
    v[0] = 1;
    for (int i = 1; i < 39; ++i) v[i] = v[i - 1] * 10;
  }
};
constexpr Pow10Table kPow10;

}  // namespace

u128 pow10u(int k) { return kPow10.v[k]; }

int digitsOf(u128 v) {
  int n = 1;
  if ((v >> 64) == 0) {
    uint64_t w = static_cast<uint64_t>(v);
    while (n < 20 && w >= static_cast<uint64_t>(kPow10.v[n])) ++n;
    return n;
  }
  n = 20;
  while (n < 39 && v >= kPow10.v[n]) ++n;
  return n;
}

std::string coefDigits(u128 c) {
  char buf[40];
  int i = 40;
  do {
    buf[--i] = static_cast<char>('0' + static_cast<int>(c % 10));
    c /= 10;
  } while (c != 0);
  return std::string(buf + i, buf + 40);
}

namespace {

bool knownMarks(BYTE b0) {
  BYTE m = b0 & NUM_MARK_MASK;
  return m == 0 || m == NUM_MARK_DATE_ONLY || m == NUM_MARK_TIME_ONLY;
}

}  // namespace

Decoded decodeBytes(const NUMBER* n, Dec* d, bool* canonical) {
  *canonical = false;
  if (!knownMarks(n->b[0])) return Decoded::Invalid;
  int count = n->b[0] & NUM_COUNT_MASK;
  if (count > NUM_MAX_DIGIT_BYTES) return Decoded::Invalid;
  bool tailClear = true;  // nothing after the counted bytes
  for (int i = count + 1; i < NUMBER_SIZE; ++i) tailClear = tailClear && n->b[i] == 0;
  if (count == 0) {
    *canonical = tailClear && n->b[0] == 0;
    return Decoded::Null;
  }
  BYTE head = n->b[1];
  if (count == 1) {
    if (head != kZeroHead) return Decoded::Invalid;
    *d = Dec{};
    *canonical = tailClear;
    return Decoded::Value;
  }
  if (head == kZeroHead || head == 0x7F) return Decoded::Invalid;
  bool neg = head < kZeroHead;
  int e = neg ? 0x3E - head : head - 0xC1;
  int nib[2 * NUM_MAX_DIGIT_BYTES];
  int nd = 0;
  for (int i = 2; i <= count; ++i) {
    nib[nd++] = n->b[i] >> 4;
    nib[nd++] = n->b[i] & 0x0F;
  }
  if (nib[0] == 0) return Decoded::Invalid;  // leading zero
  int used = nd;
  while (used > 1 && nib[used - 1] == 0) --used;  // the pad nibble, trailing zeros
  uint64_t hi = 0, lo = 0;
  int split = used > 11 ? used - 11 : 0;
  for (int i = 0; i < used; ++i) {
    if (nib[i] > 9) return Decoded::Invalid;
    if (i < split) hi = hi * 10 + static_cast<unsigned>(nib[i]);
    else lo = lo * 10 + static_cast<unsigned>(nib[i]);
  }
  for (int i = used; i < nd; ++i)
    if (nib[i] > 9) return Decoded::Invalid;
  d->neg = neg;
  d->coef = static_cast<u128>(hi) * static_cast<uint64_t>(kPow10.v[used - split]) + lo;
  d->exp = e - (used - 1);
  // Only the pad nibble may follow the last digit: a zero digit byte at the
  // end is a second spelling of the same value.
  *canonical = tailClear && nd - used <= 1;
  return Decoded::Value;
}

Decoded decode(const NUMBER* n, Dec* d) {
  bool canonical = false;
  Decoded k = decodeBytes(n, d, &canonical);
  return canonical ? k : Decoded::Invalid;
}

namespace {

// Packed digit pairs: kPairs[v] is v's two digits as one byte.
constexpr auto kPairs = [] {
  std::array<BYTE, 100> t{};
  for (int v = 0; v < 100; ++v) t[v] = static_cast<BYTE>(((v / 10) << 4) | (v % 10));
  return t;
}();

constexpr auto kPow10_64 = [] {
  std::array<uint64_t, 20> t{};
  t[0] = 1;
  for (int i = 1; i < 20; ++i) t[i] = t[i - 1] * 10;
  return t;
}();

// Digits of w > 0: the bit length gives the count or one less.
int digitCount64(uint64_t w) {
  int t = ((64 - __builtin_clzll(w)) * 1233) >> 12;
  return t + (w >= kPow10_64[static_cast<size_t>(t)]);
}

}  // namespace

// At most 20 digits, so never rounded: no 128-bit division.
int encodeWhole(NUMBER* out, bool neg, int exp, uint64_t w, BYTE marks) {
  std::memset(out->b, 0, sizeof out->b);
  if (w == 0) {
    out->b[0] = static_cast<BYTE>(marks | 1);
    out->b[1] = kZeroHead;
    return NUM_OK;
  }
  if (w < 10000000000000000ULL) {
    // The digits packed in one word, moved to its top; the zeros behind the
    // last nonzero digit are not stored.
    const uint64_t packed = w < 100000000 ? packedDigits8(static_cast<uint32_t>(w)) : packedDigits16(w);
    const int nd = (64 - __builtin_clzll(packed) + 3) / 4;
    const uint64_t top = packed << (64 - 4 * nd);
    const int e = exp + nd - 1;
    if (e > NUM_MAX_EXP) return NUM_ERR_OVERFLOW;
    if (e < NUM_MIN_EXP) {
      out->b[0] = static_cast<BYTE>(marks | 1);
      out->b[1] = kZeroHead;
      return NUM_OK;
    }
    const int significant = 16 - __builtin_ctzll(top) / 4;
    const uint64_t be = __builtin_bswap64(top);
    std::memcpy(out->b + 2, &be, 8);
    out->b[0] = static_cast<BYTE>(marks | (1 + (significant + 1) / 2));
    out->b[1] = static_cast<BYTE>(neg ? 0x3E - e : 0xC1 + e);
    return NUM_OK;
  }
  while (w % 10 == 0) {
    w /= 10;
    ++exp;
  }
  int nd = digitCount64(w);
  int e = exp + nd - 1;
  if (e > NUM_MAX_EXP) return NUM_ERR_OVERFLOW;
  if (e < NUM_MIN_EXP) {
    out->b[0] = static_cast<BYTE>(marks | 1);
    out->b[1] = kZeroHead;
    return NUM_OK;
  }
  int nbytes = (nd + 1) / 2;
  // From the last byte back; an odd count leaves the last low nibble 0.
  BYTE* p = out->b + 2 + nbytes;
  if (nd & 1) {
    *--p = static_cast<BYTE>((w % 10) << 4);
    w /= 10;
  }
  // Below 2^32 the pairs come from 32-bit division, which is cheaper.
  for (; w > 0xFFFFFFFFu; w /= 100) *--p = kPairs[w % 100];
  for (uint32_t v = static_cast<uint32_t>(w); p > out->b + 2; v /= 100) *--p = kPairs[v % 100];
  out->b[0] = static_cast<BYTE>(marks | (1 + nbytes));
  out->b[1] = static_cast<BYTE>(neg ? 0x3E - e : 0xC1 + e);
  return NUM_OK;
}

int encode(NUMBER* out, Dec d, BYTE marks) {
  if ((d.coef >> 64) == 0) return encodeWhole(out, d.neg, d.exp, static_cast<uint64_t>(d.coef), marks);
  std::memset(out->b, 0, sizeof out->b);
  int nd = digitsOf(d.coef);
  if (nd > NUM_PRECISION) {
    int k = nd - NUM_PRECISION;
    u128 p = kPow10.v[k];
    u128 q = d.coef / p, r = d.coef % p, half = p / 2;
    if (r > half || (r == half && (q & 1))) ++q;
    if (q == kPow10.v[NUM_PRECISION]) {
      q /= 10;
      ++k;
    }
    d.coef = q;
    d.exp += k;
  }
  // The 22 digits as text, by two 11-digit halves.
  char dig[NUM_PRECISION];
  uint64_t hi = static_cast<uint64_t>(d.coef / kPow10.v[11]);
  uint64_t lo = static_cast<uint64_t>(d.coef % kPow10.v[11]);
  for (int i = NUM_PRECISION - 1; i >= 11; --i, lo /= 10) dig[i] = static_cast<char>(lo % 10);
  for (int i = 10; i >= 0; --i, hi /= 10) dig[i] = static_cast<char>(hi % 10);
  int first = 0, last = NUM_PRECISION - 1;
  while (dig[first] == 0) ++first;
  while (dig[last] == 0) --last;
  nd = last - first + 1;
  d.exp += NUM_PRECISION - 1 - last;
  int e = d.exp + nd - 1;
  if (e > NUM_MAX_EXP) return NUM_ERR_OVERFLOW;
  if (e < NUM_MIN_EXP) return encode(out, Dec{}, marks);  // below the range: zero
  int nbytes = (nd + 1) / 2;
  for (int i = 0; i < nbytes; ++i) {
    int h = dig[first + 2 * i];
    int l = first + 2 * i + 1 <= last ? dig[first + 2 * i + 1] : 0;
    out->b[2 + i] = static_cast<BYTE>((h << 4) | l);
  }
  out->b[0] = static_cast<BYTE>(marks | (1 + nbytes));
  out->b[1] = static_cast<BYTE>(d.neg ? 0x3E - e : 0xC1 + e);
  return NUM_OK;
}

int compareDec(const Dec& a, const Dec& b) {
  bool az = a.coef == 0, bz = b.coef == 0;
  if (az && bz) return 0;
  int sa = az ? 0 : (a.neg ? -1 : 1);
  int sb = bz ? 0 : (b.neg ? -1 : 1);
  if (sa != sb) return sa < sb ? -1 : 1;
  int na = digitsOf(a.coef), nb = digitsOf(b.coef);
  int ea = a.exp + na - 1, eb = b.exp + nb - 1;
  int mag;
  if (ea != eb) {
    mag = ea < eb ? -1 : 1;
  } else {
    // Same leading exponent: widen both to 38 digits and compare.
    u128 ca = a.coef * kPow10.v[38 - na], cb = b.coef * kPow10.v[38 - nb];
    mag = ca < cb ? -1 : (ca > cb ? 1 : 0);
  }
  return sa < 0 ? -mag : mag;
}

int parseDecimal(const char* text, int len, Dec* out, bool allowExponent) {
  int i = 0;
  bool neg = false;
  if (i < len && (text[i] == '+' || text[i] == '-')) {
    neg = text[i] == '-';
    ++i;
  }
  u128 coef = 0;
  int kept = 0;        // significant digits kept in coef
  int dropExp = 0;     // digits dropped beyond the kept ones (integer part)
  int fracDigits = 0;  // kept digits after the point
  int roundDigit = -1;
  bool sticky = false;
  bool any = false, point = false;
  for (; i < len; ++i) {
    char c = text[i];
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (c < '0' || c > '9') break;
    any = true;
    int v = c - '0';
    if (kept == 0 && v == 0) {
      if (point) ++fracDigits;
      continue;
    }
    if (kept < NUM_PRECISION) {
      coef = coef * 10 + static_cast<unsigned>(v);
      ++kept;
      if (point) ++fracDigits;
    } else {
      if (roundDigit < 0)
        roundDigit = v;
      else if (v != 0)
        sticky = true;
      if (!point) ++dropExp;
    }
  }
  if (!any) return 0;
  long exp10 = 0;
  if (allowExponent && i < len && (text[i] == 'e' || text[i] == 'E')) {
    int j = i + 1;
    bool eneg = false;
    if (j < len && (text[j] == '+' || text[j] == '-')) {
      eneg = text[j] == '-';
      ++j;
    }
    if (j < len && text[j] >= '0' && text[j] <= '9') {
      while (j < len && text[j] >= '0' && text[j] <= '9') {
        if (exp10 < 100000) exp10 = exp10 * 10 + (text[j] - '0');
        ++j;
      }
      if (eneg) exp10 = -exp10;
      i = j;
    }
  }
  if (roundDigit > 5 || (roundDigit == 5 && (sticky || (coef & 1)))) ++coef;
  Dec d;
  d.coef = coef;
  d.neg = neg && coef != 0;
  long e = exp10 + dropExp - fracDigits;
  if (e > 100000) e = 100000;
  if (e < -100000) e = -100000;
  d.exp = static_cast<int>(e);
  *out = d;
  return i;
}

Dec roundToPlaces(Dec d, int places, bool halfUp) {
  if (d.coef == 0) return d;
  int cut = -places - d.exp;  // digits of coef below the kept place
  if (cut <= 0) return d;
  int nd = digitsOf(d.coef);
  if (cut > nd) return Dec{};  // below a tenth of the kept unit
  u128 p = pow10u(cut);
  u128 q = d.coef / p, r = d.coef % p;
  if (halfUp && r >= p / 2) ++q;
  d.coef = q;
  d.exp += cut;
  if (q == 0) d = Dec{};
  return d;
}

}  // namespace numlib
