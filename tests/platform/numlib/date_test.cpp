// Dates: valid records only, day arithmetic and the clock hooks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "platform/numlib/number.h"

namespace {

// Takes the year first, as dates are written here, while DATEREC stores month, day, year. The
// casts are needed because braces reject narrowing from int.
DATEREC rec(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int us = 0) {
  return DATEREC{WORD(mo), WORD(d), WORD(y), WORD(h), WORD(mi), WORD(s), DWORD(us)};
}

TEST(Date, InvalidRecordsGiveNoDigits) {
  // Apart from the two leap-day cases, each record has one field just outside its range. 1900
  // divides by 100 but not by 400, so it has no 29 February, while 2000 below does.
  DATEREC bad[] = {rec(2023, 2, 29), rec(1900, 2, 29), rec(2024, 13, 1), rec(2024, 0, 1), rec(0, 1, 1),
                   rec(10000, 1, 1), rec(2024, 4, 31), rec(2024, 1, 1, 24), rec(2024, 1, 1, 0, 60),
                   rec(2024, 1, 1, 0, 0, 60), rec(2024, 1, 1, 0, 0, 0, 1000000)};
  for (const DATEREC& r : bad) {
    NUMBER n;
    // A nonzero head byte makes the number look filled, so the NULL check proves that DateBuild
    // cleared it.
    n.b[0] = 5;
    EXPECT_EQ(DateBuild(&n, &r), 0);
    EXPECT_TRUE(NumIsNull(&n));
  }
  NUMBER n;
  DATEREC ok = rec(2000, 2, 29, 23, 59, 59, 999999);
  EXPECT_GT(DateBuild(&n, &ok), 0);
  DATEREC back;
  ASSERT_TRUE(DateBreak(&n, &back));
  EXPECT_EQ(std::memcmp(&back, &ok, sizeof ok), 0);
  NUMBER neg;
  NumFromText(&neg, "-1");
  EXPECT_FALSE(DateBreak(&neg, &back));
}

TEST(Date, RecordByteLayout) {
  DATEREC r = rec(1995, 3, 1, 13, 45, 7, 123456);
  BYTE b[DATEREC_SIZE];
  DateRecWrite(b, &r);
  // Words are stored low byte first: 1995 is 0x07CB, giving CB 07, and 123456 is 0x0001E240,
  // giving 40 E2 01 00.
  const BYTE want[] = {3, 0, 1, 0, 0xCB, 0x07, 13, 0, 45, 0, 7, 0, 0x40, 0xE2, 0x01, 0};
  EXPECT_EQ(std::memcmp(b, want, sizeof want), 0);
  DATEREC back;
  DateRecRead(&back, b);
  EXPECT_EQ(std::memcmp(&back, &r, sizeof r), 0);
}

TEST(Date, DayArithmetic) {
  NUMBER a, b, r, want;
  // 2024 is a leap year, so 28 February to 1 March is two days, and noon adds the half.
  DATEREC ra = rec(2024, 3, 1, 12), rb = rec(2024, 2, 28);
  DateBuild(&a, &ra);
  DateBuild(&b, &rb);
  ASSERT_EQ(DateDiffDays(&r, &a, &b), NUM_OK);
  NumFromText(&want, "2.5");
  EXPECT_EQ(NumCompare(&r, &want), 0);
  EXPECT_DOUBLE_EQ(DateDiffDouble(&a, &b), 2.5);
  NUMBER null;
  NumSetNull(&null);
  EXPECT_EQ(DateDiffDouble(&null, &b), 0.0);

  ASSERT_EQ(DateAddDays(&r, &b, 1.25), NUM_OK);  // 2024-02-29 06:00
  DATEREC got;
  ASSERT_TRUE(DateBreak(&r, &got));
  DATEREC expect = rec(2024, 2, 29, 6);
  EXPECT_EQ(std::memcmp(&got, &expect, sizeof got), 0);
  ASSERT_EQ(DateSubtractDays(&r, &a, 0.5), NUM_OK);
  ASSERT_TRUE(DateBreak(&r, &got));
  expect = rec(2024, 3, 1);
  EXPECT_EQ(std::memcmp(&got, &expect, sizeof got), 0);

  // A NULL date is not an error: the status is NUM_OK and the result is NULL. Leaving the range,
  // as below, also gives NULL but with NUM_ERR_RANGE.
  EXPECT_EQ(DateAddDays(&r, &null, 5), NUM_OK);
  EXPECT_TRUE(NumIsNull(&r));
  NUMBER first;
  DATEREC r1 = rec(1, 1, 1);
  DateBuild(&first, &r1);
  // One day before 1 January of year 1 has no representation.
  EXPECT_EQ(DateAddDays(&r, &first, -1), NUM_ERR_RANGE);
  EXPECT_TRUE(NumIsNull(&r));
  NUMBER ref;
  DateReference(&ref);
  EXPECT_EQ(NumCompare(&ref, &first), 0);
}

int64_t fixedWall() { return 1700000000; }  // 2023-11-14 22:13:20 UTC
DWORD fixedTicks() { return 123456; }

TEST(Date, CurrentComesFromTheClockHooks) {
  const char* oldTz = std::getenv("TZ");
  // The text is copied because setenv may invalidate the pointer from getenv. Afterwards oldTz
  // only tells whether the variable was set at all.
  std::string saved = oldTz ? oldTz : "";
  setenv("TZ", "UTC", 1);
  tzset();
  NumSetClock(fixedWall, fixedTicks);
  NUMBER now;
  ASSERT_GT(DateCurrent(&now), 0);
  DATEREC r;
  ASSERT_TRUE(DateBreak(&now, &r));
  // The date and time come from the wall hook. The fraction agrees with the tick hook: 123456 mod
  // 1000 is 456 ms, cut to 45 hundredths, or 450000 microseconds.
  DATEREC want = rec(2023, 11, 14, 22, 13, 20, 450000);
  EXPECT_EQ(std::memcmp(&r, &want, sizeof r), 0);
  BYTE t[4], d[4];
  DateCurrentTime(t);
  DateCurrentDate(d);
  // The time bytes are hour, minute, second and hundredths; the date bytes split the year into 20
  // and 23 before month and day.
  EXPECT_EQ(std::vector<int>(t, t + 4), (std::vector<int>{22, 13, 20, 45}));
  EXPECT_EQ(std::vector<int>(d, d + 4), (std::vector<int>{20, 23, 11, 14}));
  NumSetClock(nullptr, nullptr);
  if (oldTz) setenv("TZ", saved.c_str(), 1); else unsetenv("TZ");
  tzset();
}

}  // namespace
