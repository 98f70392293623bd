// Calls by ordinal reach the same operations; the digit-and-count forms of
// the date library; the number reader of ordinal 95.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "platform/numlib/ordinals.h"

namespace {

TEST(Ordinals, TablesAreUniqueAndReachTheFunctions) {
  for (const char* lib : {NUMLIB_TOOLS, NUMLIB_DATES}) {
    int count = 0;
    const ORDINALENTRY* t = NumlibOrdinals(lib, &count);
    ASSERT_NE(t, nullptr);
    std::set<WORD> seen;
    for (int i = 0; i < count; ++i) {
      // insert reports false in second when the ordinal is already in the set, so a duplicate
      // fails here.
      EXPECT_TRUE(seen.insert(t[i].ordinal).second) << lib << " " << t[i].ordinal;
      EXPECT_NE(t[i].proc, nullptr);
      // Compares addresses: the lookup must return this very table entry. A duplicated ordinal
      // would break that for one of its two entries.
      EXPECT_EQ(NumlibOrdinal(lib, t[i].ordinal), &t[i]);
    }
  }
  // The library is also found by this lower-case name. Wrapping the literal in std::string
  // compares the characters, not the pointers.
  EXPECT_EQ(NumlibOrdinal("ktools21", 106)->name, std::string("NumAdd"));
  EXPECT_EQ(NumlibOrdinal(NUMLIB_TOOLS, 9999), nullptr);
  EXPECT_EQ(NumlibOrdinal("OTHER", 106), nullptr);

  // The table holds untyped entries, so the caller supplies the signature, and it must match the
  // real function for the call to be valid.
  auto add = OrdinalProc<int (*)(NUMBER*, const NUMBER*, const NUMBER*)>(NumlibOrdinal(NUMLIB_TOOLS, 106));
  auto fromLong = OrdinalProc<int (*)(NUMBER*, int32_t)>(NumlibOrdinal(NUMLIB_TOOLS, 122));
  auto toLong = OrdinalProc<int (*)(const NUMBER*, int32_t*)>(NumlibOrdinal(NUMLIB_TOOLS, 117));
  NUMBER a, b, r;
  fromLong(&a, 40);
  fromLong(&b, 2);
  ASSERT_EQ(add(&r, &a, &b), NUM_OK);
  int32_t v = 0;
  ASSERT_EQ(toLong(&r, &v), NUM_OK);
  EXPECT_EQ(v, 42);
}

TEST(Ordinals, DateDigitsAndCounts) {
  DATEREC rec{8, 15, 1995, 10, 30, 0, 0};
  BYTE rec16[16], digits[12], back16[16];
  // In these forms a date is a bare digit buffer plus a separate count. The count returned by one
  // call has to be passed on with its buffer to the next.
  DateRecWrite(rec16, &rec);
  int count = DbnBuild(digits, rec16);
  ASSERT_GT(count, 0);
  ASSERT_TRUE(DbnBreak(digits, count, back16));
  EXPECT_EQ(std::memcmp(rec16, back16, 16), 0);

  BYTE later[12], diff[12], ref[12];
  int cl = DbnAddReal(later, digits, count, 1.5);
  ASSERT_GT(cl, 0);
  EXPECT_DOUBLE_EQ(DbnDiffReal(later, cl, digits, count), 1.5);
  int cd = DbnDiff(diff, later, cl, digits, count);
  int32_t whole = 0;
  // The difference is 1.5 days, and the conversion to an integer drops the fraction.
  ASSERT_TRUE(DbnToLong(&whole, diff, cd));
  EXPECT_EQ(whole, 1);
  BYTE seven[12], week[12];
  int c7 = DbnFromLong(seven, 7);
  // Seven days before 15 August is 8 August, in the same month.
  int cw = DbnMinusDays(week, digits, count, seven, c7);
  DATEREC w;
  ASSERT_TRUE(DbnBreak(week, cw, back16));
  DateRecRead(&w, back16);
  EXPECT_EQ(w.month, 8);
  EXPECT_EQ(w.day, 8);
  int cr = 0;
  DbnReference(ref, &cr);
  EXPECT_GT(cr, 0);
  // A 1995-08-15 weekday from the reference: (days + 2) mod 7 is 3, a Tuesday.
  cd = DbnDiff(diff, digits, count, ref, cr);
  // There are 728519 days from 1 January of year 1 to this date; that is 1 modulo 7, and adding 2
  // gives 3.
  ASSERT_TRUE(DbnToLong(&whole, diff, cd));
  EXPECT_EQ((whole + 2) % 7, 3);
  // Invalid records and counts give no value.
  rec.month = 2;
  rec.day = 30;
  DateRecWrite(rec16, &rec);
  EXPECT_EQ(DbnBuild(digits, rec16), 0);
  // A count of 0 means no value, and 15 is more than the 12 bytes a digit buffer holds; both are
  // refused.
  EXPECT_FALSE(DbnBreak(digits, 0, back16));
  EXPECT_FALSE(DbnToLong(&whole, digits, 15));
}

TEST(Ordinals, ReadDouble) {
  // A positive result is the number of characters read, 0 means no number starts here, and -1
  // means a malformed or too large one. A sign is not part of the number, so "-1" gives 0. In
  // "12.5+x" the plus ends the number after 4 characters, while the letter in "12abc" spoils it.
  struct {
    const char* text;
    int used;
    double value;
  } cases[] = {{"12.5+x", 4, 12.5}, {"3e2)", 3, 300.0}, {".5", 2, 0.5}, {"7.", 2, 7.0},
               {"x1", 0, 0}, {"-1", 0, 0}, {"1e", -1, 0}, {"12abc", -1, 0}, {"1.2.3", -1, 0},
               {"1e+400", -1, 0}};
  for (const auto& c : cases) {
    double d = -99;
    EXPECT_EQ(NumReadDouble(c.text, &d), c.used) << c.text;
    if (c.used > 0) {
      EXPECT_DOUBLE_EQ(d, c.value) << c.text;
    }
  }
}

}  // namespace
