// The 13-byte layout, NULL rules and ordering of Numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/numlib/number.h"

namespace {

NUMBER num(const char* text) {
  NUMBER n;
  EXPECT_EQ(NumFromText(&n, text), NUM_OK) << text;
  return n;
}

std::vector<int> bytes(const NUMBER& n) {
  int count = n.b[0] & 0x0F;
  return std::vector<int>(n.b, n.b + 1 + count);
}

TEST(NumberLayout, DocumentedExamples) {
  struct {
    const char* text;
    std::vector<int> bytes;
  } cases[] = {
      {"0", {0x01, 0x80}},
      {"1", {0x02, 0xC1, 0x10}},
      {"-1", {0x02, 0x3E, 0x10}},
      {"12.5", {0x03, 0xC2, 0x12, 0x50}},
      {"-0.0042", {0x02, 0x41, 0x42}},
      {"1234567890123456789012", {0x0C, 0xD6, 0x12, 0x34, 0x56, 0x78, 0x90, 0x12, 0x34, 0x56, 0x78, 0x90, 0x12}},
  };
  for (const auto& c : cases) EXPECT_EQ(bytes(num(c.text)), c.bytes) << c.text;
  NUMBER null;
  NumSetNull(&null);
  EXPECT_EQ(bytes(null), std::vector<int>{0});
}

TEST(NumberLayout, InvalidBytesAreReportedNotComputed) {
  NUMBER bad[4];
  std::memset(bad, 0, sizeof bad);
  bad[0].b[0] = 0x0D;                                       // count beyond 12
  bad[1].b[0] = 0x02, bad[1].b[1] = 0xC1, bad[1].b[2] = 0xA1;  // digit nibble 10
  bad[2].b[0] = 0x02, bad[2].b[1] = 0xC1, bad[2].b[2] = 0x01;  // leading zero digit
  bad[3].b[0] = 0x01, bad[3].b[1] = 0xC1;                     // no digits, not zero
  NUMBER one = num("1"), r;
  for (const NUMBER& b : bad) {
    EXPECT_FALSE(NumIsValid(&b));
    EXPECT_EQ(NumAdd(&r, &b, &one), NUM_ERR_INVALID);
    EXPECT_TRUE(NumIsNull(&r));
    int32_t v = 7;
    EXPECT_EQ(NumToLong(&b, &v), NUM_ERR_INVALID);
    EXPECT_EQ(v, 7);
  }
}

// One value, one byte form: other spellings of a value are invalid, and
// NumCanonical turns them into the value's own bytes.
TEST(NumberLayout, OnlyTheCanonicalBytesAreValid) {
  struct Case {
    std::vector<int> bytes;  // all 13 bytes, zero-padded
    const char* value;       // what NumCanonical makes of them; null: not a value
  } cases[] = {
      {{0x03, 0xC1, 0x10, 0x00}, "1"},                      // a zero digit byte at the end
      {{0x0C, 0xC2, 0x12, 0x50}, "12.5"},                   // ten of them
      {{0x02, 0xC1, 0x10, 0x00, 0x77}, "1"},                // a byte after the counted ones
      {{0x01, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01}, "0"},
      {{0x00, 0x00, 0x55}, ""},                             // NULL with a byte set
      {{0x20, 0x00}, ""},                                   // NULL with a mark
      {{0x24, 0xC3, 0x12, 0x30, 0x00}, "123"},              // a date mark is kept
      {{0x12, 0xC1, 0x10}, nullptr},                        // a mark no value has
      {{0x02, 0xC1, 0x01}, nullptr},                        // a leading zero digit
  };
  NUMBER one = num("1"), r;
  for (const Case& c : cases) {
    NUMBER n{};
    std::copy(c.bytes.begin(), c.bytes.end(), n.b);
    NUMBER original = n;
    EXPECT_FALSE(NumIsValid(&n));
    EXPECT_EQ(NumAdd(&r, &n, &one), NUM_ERR_INVALID);
    EXPECT_EQ(NumCompare(&n, &one), -1) << "compared as NULL";
    EXPECT_EQ(NumCanonical(&n), c.value ? NUM_OK : NUM_ERR_INVALID);
    EXPECT_TRUE(NumIsValid(&n));
    NUMBER want{};
    if (c.value && *c.value) want = num(c.value);
    want.b[0] |= original.b[0] & 0xF0 & (c.value && *c.value ? 0xFF : 0);
    EXPECT_EQ(std::memcmp(n.b, want.b, 13), 0) << c.value;
    NUMBER again = n;
    EXPECT_EQ(NumCanonical(&again), NUM_OK);
    EXPECT_EQ(std::memcmp(again.b, n.b, 13), 0) << "canonical bytes stay as they are";
  }
}

TEST(NumberNull, NullIsApartFromZero) {
  NUMBER null, zero = num("0"), five = num("5"), r;
  NumSetNull(&null);
  EXPECT_TRUE(NumIsNull(&null));
  EXPECT_FALSE(NumIsZero(&null));
  EXPECT_TRUE(NumIsZero(&zero));
  EXPECT_FALSE(NumIsNull(&zero));
  using Op = int (*)(NUMBER*, const NUMBER*, const NUMBER*);
  for (Op op : {Op(NumAdd), Op(NumSubtract), Op(NumMultiply), Op(NumDivide)}) {
    EXPECT_EQ(op(&r, &null, &five), NUM_OK);
    EXPECT_TRUE(NumIsNull(&r));
    EXPECT_EQ(op(&r, &five, &null), NUM_OK);
    EXPECT_TRUE(NumIsNull(&r));
  }
  EXPECT_EQ(NumCompare(&null, &null), 0);
  EXPECT_EQ(NumCompare(&null, &zero), -1);
  EXPECT_EQ(NumCompare(&five, &null), 1);
  double d = 1.5;
  EXPECT_EQ(NumToDouble(&null, &d), NUM_ERR_NULL);
  EXPECT_EQ(d, 1.5);
  char buf[8];
  EXPECT_EQ(NumToText(&null, buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "");
}

TEST(NumberOrder, CanonicalBytesSortLikeValues) {
  // Head byte, then the digit bytes padded with zeros, reversed for
  // negatives: the cheap order that docs/numbers.md promises.
  std::mt19937 rng(7);
  std::vector<NUMBER> v;
  for (int i = 0; i < 400; ++i) {
    double x = std::ldexp(static_cast<double>(rng()) - 2147483648.0, static_cast<int>(rng() % 80) - 40);
    NUMBER n;
    ASSERT_EQ(NumFromDouble(&n, x), NUM_OK);
    v.push_back(n);
  }
  auto key = [](const NUMBER& n) {
    std::vector<int> k(12, 0);
    for (int i = 1; i <= (n.b[0] & 0x0F); ++i) k[i - 1] = n.b[i];
    if (k[0] < 0x80)
      for (int i = 1; i < 12; ++i) k[i] = 0xFF - k[i];
    return k;
  };
  for (size_t i = 0; i + 1 < v.size(); ++i) {
    int byValue = NumCompare(&v[i], &v[i + 1]);
    auto ka = key(v[i]), kb = key(v[i + 1]);
    int byBytes = ka < kb ? -1 : (ka > kb ? 1 : 0);
    EXPECT_EQ(byValue, byBytes);
  }
}

TEST(NumberOps, NegateShiftAndMarks) {
  NUMBER n = num("12.5");
  n.b[0] |= NUM_MARK_DATE_ONLY;
  EXPECT_EQ(NumNegate(&n), NUM_OK);
  EXPECT_EQ(n.b[0] & NUM_MARK_MASK, NUM_MARK_DATE_ONLY);  // marks survive in place
  NUMBER want = num("-12.5");
  EXPECT_EQ(NumCompare(&n, &want), 0);
  NUMBER p = num("0.12");
  EXPECT_EQ(NumShift(&p, 2), NUM_OK);
  want = num("12");
  EXPECT_EQ(std::memcmp(&p, &want, 13), 0);
  NUMBER big = num("1E60");
  EXPECT_EQ(NumShift(&big, 5), NUM_ERR_OVERFLOW);
  EXPECT_TRUE(NumIsNull(&big));
  NUMBER zero = num("0");
  EXPECT_EQ(NumNegate(&zero), NUM_OK);
  want = num("0");
  EXPECT_EQ(std::memcmp(&zero, &want, 13), 0);  // no negative zero
}

TEST(NumberText, SyntaxAndPlainForms) {
  NUMBER n;
  for (const char* bad : {"", " ", "-", ".", "1.2.3", "12a", "1e", "--1", "1 2"}) {
    EXPECT_EQ(NumFromText(&n, bad), NUM_ERR_SYNTAX) << bad;
    EXPECT_TRUE(NumIsNull(&n));
  }
  EXPECT_EQ(NumFromText(&n, "1e999"), NUM_ERR_OVERFLOW);
  struct {
    const char* in;
    const char* out;
  } plain[] = {{" +1.50 ", "1.5"}, {"-0.001", "-0.001"}, {"1e21", "1000000000000000000000"},
               {"1e22", "1E+22"}, {"1.25e-11", "1.25E-11"}, {"123456.7e-3", "123.4567"}};
  char buf[64];
  for (const auto& c : plain) {
    ASSERT_EQ(NumFromText(&n, c.in), NUM_OK) << c.in;
    EXPECT_GT(NumToText(&n, buf, sizeof buf), 0);
    EXPECT_STREQ(buf, c.out) << c.in;
  }
  EXPECT_EQ(NumToText(&n, buf, 4), -1);  // too small a buffer
}

}  // namespace

namespace {

TEST(NumberConvert, ExtendedRealsAndFailures) {
  NUMBER n;
  ASSERT_EQ(NumFromExtended(&n, 0.1L), NUM_OK);
  char buf[64];
  NumToText(&n, buf, sizeof buf);
  EXPECT_STREQ(buf, "0.1");
  NUMBER third, one, three;
  NumFromLong(&one, 1);
  NumFromLong(&three, 3);
  NumDivide(&third, &one, &three);
  long double x = 0;
  ASSERT_EQ(NumToExtended(&third, &x), NUM_OK);
  EXPECT_NEAR(static_cast<double>(x * 3 - 1), 0.0, 1e-18);
  EXPECT_EQ(NumFromDouble(&n, 1.0 / 0.0), NUM_ERR_RANGE);
  EXPECT_TRUE(NumIsNull(&n));
  EXPECT_EQ(NumFromDouble(&n, 1e300), NUM_ERR_OVERFLOW);
  ASSERT_EQ(NumFromDouble(&n, -2.5e-300), NUM_OK);  // below the range: zero
  EXPECT_TRUE(NumIsZero(&n));
  NUMBER big;
  NumFromText(&big, "123456789012345678901");
  int64_t v = 0;
  EXPECT_EQ(NumToInt64(&big, &v), NUM_ERR_RANGE);
  EXPECT_EQ(v, 0);
  NumFromText(&big, "-9223372036854775808.9");
  EXPECT_EQ(NumToInt64(&big, &v), NUM_OK);
  EXPECT_EQ(v, INT64_MIN);
}

}  // namespace

TEST(NumberFromDouble, GivesTheShortestDigitsThatReadBack) {
  // Doubles with few places take a road of their own; every double must
  // come out as the digits of its shortest text, as the formatter gives.
  // (Large integers are exact in the fixed notation, so the reference is
  // the scientific one.)
  std::mt19937_64 rng(11);
  std::vector<double> xs = {0.1, 0.3, -0.25, 12345.25, 1e8, 123456789.12345678, 4503599627370497.0, 0.1 + 0.2,
                            1125899906842623.5, -0.0, 7e-9, 2.675, 9007199254740993.0};
  for (int i = 0; i < 3000; ++i) {
    int places = static_cast<int>(rng() % 10);
    double scale = std::pow(10.0, places);
    xs.push_back(static_cast<double>(static_cast<int64_t>(rng() % 4000000000000ull) - 2000000000000ll) / scale);
    xs.push_back(std::ldexp(static_cast<double>(rng() >> 11), static_cast<int>(rng() % 100) - 70));
  }
  // Amounts computed in floating point (some are 17-digit doubles, as
  // 0.14 + 1 is), and few places near the limit of the few-places road.
  for (int i = 0; i < 1000; ++i) {
    xs.push_back(i * 0.01 + 1);
    xs.push_back(-i * 0.07);
    xs.push_back(i * 0.001 + 1125899906.0);
    xs.push_back(1125899906842.0 + i * 0.01);
  }
  for (double x : xs) {
    char text[64];
    auto r = std::to_chars(text, text + sizeof text - 1, x, std::chars_format::scientific);
    *r.ptr = 0;
    NUMBER want, got;
    ASSERT_EQ(NumFromText(&want, text), NUM_OK) << text;
    ASSERT_EQ(NumFromDouble(&got, x), NUM_OK) << text;
    EXPECT_EQ(0, std::memcmp(want.b, got.b, NUMBER_SIZE)) << text;
  }
}

namespace {

// Integers and doubles of few places encode without text: each must give
// the same bytes as reading its decimal text.
TEST(NumberConvert, BinaryValuesEncodeAsTheirText) {
  const int64_t ints[] = {0,       1,          -1,        9,          10,        99,      100,
                          12345,   -123456,    200000,    1000000007, INT64_MAX, INT64_MIN,
                          1234567890123456789, -999999999999999999};
  for (int64_t v : ints) {
    NUMBER a, b;
    ASSERT_EQ(NumFromInt64(&a, v), NUM_OK) << v;
    ASSERT_EQ(NumFromText(&b, std::to_string(v).c_str()), NUM_OK) << v;
    EXPECT_EQ(0, std::memcmp(a.b, b.b, sizeof a.b)) << v;
  }
  const std::pair<double, const char*> reals[] = {
      {0.25, "0.25"}, {12345.75, "12345.75"}, {-3.5, "-3.5"}, {50000.0, "50000"}, {0.1, "0.1"}, {1e-8, "0.00000001"}};
  for (const auto& [v, text] : reals) {
    NUMBER a, b;
    ASSERT_EQ(NumFromDouble(&a, v), NUM_OK) << text;
    ASSERT_EQ(NumFromText(&b, text), NUM_OK) << text;
    EXPECT_EQ(0, std::memcmp(a.b, b.b, sizeof a.b)) << text;
  }
}

// The layout written out from an integer's decimal text, apart from the
// library's encoder: the integers a fetch converts must match it byte for
// byte, at every digit count and at the 15-digit and 64-bit edges.
NUMBER LaidOut(int64_t v) {
  std::string digits = std::to_string(v);
  bool neg = digits[0] == '-';
  if (neg) digits.erase(0, 1);
  NUMBER n{};
  if (digits == "0") {
    n.b[0] = 1;
    n.b[1] = 0x80;
    return n;
  }
  int e = static_cast<int>(digits.size()) - 1;
  while (digits.back() == '0') digits.pop_back();
  if (digits.size() % 2) digits += '0';
  int count = static_cast<int>(digits.size() / 2);
  for (int i = 0; i < count; ++i) n.b[2 + i] = static_cast<BYTE>(((digits[2 * i] - '0') << 4) | (digits[2 * i + 1] - '0'));
  n.b[0] = static_cast<BYTE>(1 + count);
  n.b[1] = static_cast<BYTE>(neg ? 0x3E - e : 0xC1 + e);
  return n;
}

TEST(NumberConvert, IntegersMatchTheLayoutAtEveryWidth) {
  std::vector<int64_t> ints = {0, 999999999999999, 1000000000000000, 1000000000000001, -999999999999999,
                               9007199254740992, 4294967295, 4294967296, 4294967297, INT64_MAX, INT64_MIN,
                               INT64_MIN + 1, 1200, -5000000, 1000000000000000000};
  int64_t p = 1;
  for (int k = 0; k < 19; ++k) {
    for (int64_t v : {p, p - 1, p + 1, p + p / 5, -p, -(p - 1)}) ints.push_back(v);
    if (k < 18) p *= 10;
  }
  std::mt19937_64 rng(5);
  for (int i = 0; i < 2000; ++i) ints.push_back(static_cast<int64_t>(rng()) >> (rng() % 63));
  for (int64_t v : ints) {
    NUMBER got, want = LaidOut(v);
    ASSERT_EQ(NumFromInt64(&got, v), NUM_OK) << v;
    EXPECT_EQ(0, std::memcmp(got.b, want.b, NUMBER_SIZE)) << v;
    int64_t back = 0;
    EXPECT_EQ(NumToInt64(&got, &back), NUM_OK) << v;
    EXPECT_EQ(back, v);
  }
}


}  // namespace
