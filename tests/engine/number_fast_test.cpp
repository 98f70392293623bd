#include "engine/number_fast.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

namespace {

// The fast path must write exactly the library's bytes and read exactly
// what the library reads, and leave everything else to the library.
TEST(NumberFast, SameBytesAsTheLibrary) {
  std::mt19937_64 rng(22);
  std::vector<int64_t> values = {0, 1, -1, 9, 10, 100, 120, -1200, 999999999999999, -999999999999999,
                                 1000000000000000, 4611686018427387904LL, INT64_MAX, -INT64_MAX};
  for (int i = 0; i < 2000; ++i) {
    int digits = 1 + static_cast<int>(rng() % 18);
    int64_t v = static_cast<int64_t>(rng() % 1000000000000000000ULL);
    for (int d = digits; d < 18; ++d) v /= 10;
    values.push_back(rng() & 1 ? -v : v);
  }
  for (int64_t v : values) {
    NUMBER fast, lib;
    NumFastWrite(&fast, v);
    ASSERT_EQ(NUM_OK, NumFromInt64(&lib, v));
    ASSERT_EQ(0, std::memcmp(fast.b, lib.b, 13)) << v;
    int64_t back = 0;
    bool small = v > -1000000000000000LL && v < 1000000000000000LL;
    ASSERT_EQ(small, NumFastRead(&lib, &back)) << v;
    if (small) {
      ASSERT_EQ(v, back);
    }
  }
}

TEST(NumberFast, FractionsNullAndOddBytesGoToTheLibrary) {
  int64_t v;
  for (const char* text : {"0.5", "-12.25", "1E-3", "123456789012345.5"}) {
    NUMBER n;
    NumFromText(&n, text);
    EXPECT_FALSE(NumFastRead(&n, &v)) << text;
  }
  NUMBER n;
  NumSetNull(&n);
  EXPECT_FALSE(NumFastRead(&n, &v));
  NumFastWrite(&n, 25);
  NUMBER bad = n;
  bad.b[2] = 0x2A;  // a nibble above 9
  EXPECT_FALSE(NumFastRead(&bad, &v));
  bad = n;
  bad.b[12] = 1;  // a byte past the digits
  EXPECT_FALSE(NumFastRead(&bad, &v));
  bad = n;
  bad.b[2] = 0x05;  // a leading zero digit
  EXPECT_FALSE(NumFastRead(&bad, &v));
  bad = n;
  bad.b[0] = 0x0F;  // a count past the 13 bytes
  EXPECT_FALSE(NumFastRead(&bad, &v));
  bad = n;
  bad.b[0] = 0x03;  // a trailing zero byte
  EXPECT_FALSE(NumFastRead(&bad, &v));
}

}  // namespace

namespace {

// A value read fast and written back gives the bytes it was read from,
// unless the first byte carries marks above its digit count (dates and
// times): code that copies a Number through its fast form relies on it.
TEST(NumberFast, AReadValueWritesBackItsOwnBytes) {
  std::mt19937_64 rng(7);
  int read = 0;
  for (int i = 0; i < 200000; ++i) {
    NUMBER n;
    NumFastWrite(&n, static_cast<int64_t>(rng() % 2000000000000000ULL) - 1000000000000000LL);
    int at = static_cast<int>(rng() % 13);
    n.b[at] = static_cast<BYTE>(rng());
    int64_t v = 0;
    if (!NumFastRead(&n, &v)) continue;
    ++read;
    NUMBER back;
    NumFastWrite(&back, v);
    if (n.b[0] & 0xF0) {
      EXPECT_EQ(back.b[0], n.b[0] & 0x0F);
      n.b[0] &= 0x0F;
    }
    ASSERT_EQ(0, std::memcmp(n.b, back.b, 13)) << v << " byte " << at;
  }
  EXPECT_GT(read, 1000);
}

}  // namespace

namespace {

NUMBER Text(const char* s) {
  NUMBER n;
  EXPECT_EQ(NUM_OK, NumFromText(&n, s)) << s;
  return n;
}

using Scaled = bool (*)(NUMBER*, const NUMBER*, const NUMBER*);
using Library = int (*)(NUMBER*, const NUMBER*, const NUMBER*);
struct Operation {
  const char* name;
  Scaled scaled;
  Library library;
};
constexpr Operation kOperations[] = {{"+", NumScaledAdd, NumAdd},
                                     {"-", NumScaledSubtract, NumSubtract},
                                     {"*", NumScaledMultiply, NumMultiply}};

// Where the scaled form takes an operation it gives the library's bytes;
// `taken` says whether it must.
void Compare(const NUMBER& a, const NUMBER& b, const Operation& op, const std::string& what, int taken = -1) {
  NUMBER fast, lib;
  std::memset(fast.b, 0xEE, 13);
  bool took = op.scaled(&fast, &a, &b);
  op.library(&lib, &a, &b);
  if (taken >= 0) {
    EXPECT_EQ(taken != 0, took) << what;
  }
  if (took) {
    EXPECT_EQ(0, std::memcmp(fast.b, lib.b, 13)) << what;
  }
}

}  // namespace

// Decimal places on the scaled form: the edges where digits carry, signs
// meet, places pile up or the value outgrows 64 bits, each against the
// library's exact arithmetic.
TEST(NumberScaled, EdgesGiveTheLibrarysBytes) {
  struct {
    const char* a;
    const char* b;
    const char* op;
    bool taken;
  } cases[] = {
      {"0.01", "0.02", "+", true},
      {"0.99", "0.01", "+", true},                     // a carry into the units, trailing zeros dropped
      {"999999999999999.9", "0.1", "+", true},         // a carry across the 15th digit
      {"99999999999999999.9", "0.1", "+", false},      // to 10^17 with a place: 19 digits, no longer 64-bit safe
      {"999999999999999999", "1", "+", false},         // past the limit
      {"0.3", "-0.3", "+", true},                      // to zero
      {"-1.25", "0.5", "+", true},
      {"-0.005", "-0.995", "+", true},
      {"1.5", "2.25", "-", true},
      {"2.25", "2.5", "-", true},                      // to a negative
      {"1E-18", "0.5", "+", true},                     // eighteen places
      {"1E-18", "1", "+", false},                      // nineteen digits
      {"1E-19", "1", "+", false},                      // one place too many
      {"123456789.123456789", "1000000000", "+", false},
      {"0.01", "12345", "*", true},
      {"-0.5", "0.5", "*", true},
      {"1E-18", "1E-18", "*", true},                   // thirty-six places written
      {"123456789.5", "123456789.5", "*", false},      // a product past 64 bits
      {"3.14159", "-2.71828", "*", true},
      {"1E+20", "0.5", "+", false},                    // a whole part too large to scale
      {"120", "0.5", "*", true},
  };
  for (const auto& c : cases) {
    const Operation* op = nullptr;
    for (const Operation& o : kOperations)
      if (std::string(o.name) == c.op) op = &o;
    Compare(Text(c.a), Text(c.b), *op, std::string(c.a) + " " + c.op + " " + c.b, c.taken);
  }
  // NULL, a date and the text forms' odd encodings go to the library.
  NUMBER null, one = Text("1.5"), date = Text("1.5");
  NumSetNull(&null);
  date.b[0] |= NUM_MARK_DATE_ONLY;
  NUMBER r;
  EXPECT_FALSE(NumScaledAdd(&r, &null, &one));
  EXPECT_FALSE(NumScaledAdd(&r, &date, &one));
  NUMBER odd = one;
  odd.b[12] = 1;
  EXPECT_FALSE(NumScaledMultiply(&r, &odd, &one));
  NUMBER zero;
  NumScaledWrite(&zero, 0, 0);
  odd = zero;
  odd.b[5] = 0x99;  // a zero with bytes behind it
  EXPECT_FALSE(NumScaledAdd(&r, &odd, &one));
}

TEST(NumberScaled, RandomOperandsGiveTheLibrarysBytes) {
  std::mt19937_64 rng(54);
  for (int i = 0; i < 20000; ++i) {
    NUMBER n[2];
    std::string text[2];
    for (int k = 0; k < 2; ++k) {
      int digits = 1 + static_cast<int>(rng() % 18);
      uint64_t m = rng() % 1000000000000000000ULL;
      for (int d = digits; d < 18; ++d) m /= 10;
      int places = static_cast<int>(rng() % 20);
      text[k] = (rng() & 1 ? "-" : "") + std::to_string(m) + "E-" + std::to_string(places);
      n[k] = Text(text[k].c_str());
    }
    for (const Operation& op : kOperations) Compare(n[0], n[1], op, text[0] + " " + op.name + " " + text[1]);
    // Read back as written.
    int64_t m;
    int scale;
    if (NumScaledRead(&n[0], &m, &scale)) {
      NUMBER back;
      NumScaledWrite(&back, m, scale);
      ASSERT_EQ(0, std::memcmp(back.b, n[0].b, 13)) << text[0];
    }
  }
}
