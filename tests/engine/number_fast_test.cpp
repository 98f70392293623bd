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
