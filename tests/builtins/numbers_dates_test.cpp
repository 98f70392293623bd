/*
 * Drives the number, random and date built-ins by their numbers and compares the results as text.
 * The helpers turn texts into Numbers, call through LibCallBuiltin with a 13-byte result buffer
 * and turn the answer back into text, where a null Number reads "NULL". The date helpers build a
 * date through one built-in and print it through another, so the later date tests rest on both of
 * these working. The random generator and the clock are shared state, which the tests using them
 * reset or restore themselves.
 */
#include "builtins_fixture.h"

#include "builtins/num_random.h"
#include "platform/kernel/fault.h"
#include "platform/numlib/number.h"
#include "string_test_support.h"

#include <string>

namespace {

using strtest::At;
using strtest::Bytes;
using strtest::Num;
using strtest::Text;
using NumbersTest = BuiltinsTest;

// These are the numbers under which the built-ins are found. The underlying type is WORD, so they
// fit the case tables and the helpers without a cast.
enum : WORD {
  kAbs = 293, kArcTan2 = 297, kCos = 298, kExponent = 300, kHypot = 320, kLog = 321, kLog10 = 322, kMax = 325,
  kMin = 328, kMod = 332, kPi = 333, kPower = 335, kRandInit = 336, kRandom = 337, kRound = 338, kSqrt = 342,
  kTruncate = 350, kLibRandom = 215, kLibRandomSeed = 216,
  kConstruct = 45, kCurrent = 47, kDay = 53, kHour = 54, kMinute = 55, kMonth = 56, kMonthBegin = 94,
  kQuarter = 95, kQuarterBegin = 96, kSecond = 97, kToStr = 98, kWeekBegin = 99, kWeekday = 101, kYear = 104,
  kYearBegin = 105,
};

// A null text makes a null Number, which is how the tests pass a missing argument.
std::string Unary(WORD number, const char* n) {
  NUMBER x = Num(n);
  BYTE out[13];
  return Text(LibCallBuiltin<BYTE*, const BYTE*, BYTE*>(number, x.b, out));
}
std::string Binary(WORD number, const char* a, const char* b) {
  NUMBER x = Num(a), y = Num(b);
  BYTE out[13];
  return Text(LibCallBuiltin<BYTE*, const BYTE*, const BYTE*, BYTE*>(number, x.b, y.b, out));
}

// Halves round upwards and not away from zero: 2.5 gives 3 but -2.5 gives -2, while -2.6 gives -3.
// The remainder takes the sign of the dividend, so -7 by 3 is -1 and 7 by -3 is 1, and a zero
// divisor gives NULL. The values of 19 to 22 digits are longer than a double can hold exactly, so
// a detour through floating point would fail here.
TEST_F(NumbersTest, ExactOperationsKeepEveryDigit) {
  struct Case {
    WORD number;
    const char* a;
    const char* b;  // null for the one-argument built-ins
    const char* result;
  } cases[] = {
      {kRound, "2.5", nullptr, "3"},   {kRound, "-2.5", nullptr, "-2"}, {kRound, "2.4", nullptr, "2"},
      {kRound, "-2.6", nullptr, "-3"}, {kRound, "7", nullptr, "7"},     {kRound, "0.5", nullptr, "1"},
      {kRound, "12345678901234567890.5", nullptr, "12345678901234567891"},
      {kAbs, "-1234567890123456789.25", nullptr, "1234567890123456789.25"}, {kAbs, "3", nullptr, "3"},
      {kMod, "7", "3", "1"},           {kMod, "-7", "3", "-1"},         {kMod, "7", "-3", "1"},
      {kMod, "7.5", "2", "1.5"},       {kMod, "7", "0", "NULL"},
      {kMod, "1234567890123456789012", "10", "2"},
      {kMod, "999999999999999", "7", "5"},  {kMod, "-999999999999999", "7", "-5"},
      {kMin, "2", "3", "2"},           {kMin, "3", "-2", "-2"},         {kMax, "2", "3", "3"},
      {kMax, "-1", "-2", "-1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.number) + " " + c.a);
    EXPECT_EQ(c.result, c.b ? Binary(c.number, c.a, c.b) : Unary(c.number, c.a));
  }
  // Of two equal values the second comes back: here its part marks show it.
  NUMBER a = Num("5"), b = Num("5");
  // The part mark sits in the first byte and leaves the value at 5, so it reveals which of the two
  // equal operands was returned.
  b.b[0] |= NUM_MARK_DATE_ONLY;
  BYTE out[13];
  using Two = BYTE* (*)(const BYTE*, const BYTE*, BYTE*);
  EXPECT_EQ(b.b[0], reinterpret_cast<Two>(LibFindBuiltin(kMin))(a.b, b.b, out)[0]);
  // The operands are swapped for this call, so the second one is now the unmarked a.
  EXPECT_EQ(a.b[0], reinterpret_cast<Two>(LibFindBuiltin(kMax))(b.b, a.b, out)[0]);
}

// Precision limits all digits and scale those behind the point, and the tighter limit wins.
// 1234.5678 with 6 and 3 has four digits before the point, leaving two of the three decimals:
// 1234.56. A leading zero does not count, so 0.98765 with 3 and 5 keeps 0.987. With too few digits
// for the whole part zeros fill in, so 123456 with 3 becomes 123000. Precision 0 sets no limit,
// and negative or null arguments give NULL.
TEST_F(NumbersTest, TruncateCutsToPrecisionAndScale) {
  struct Case {
    const char* n;
    const char* precision;
    const char* scale;
    const char* result;
  } cases[] = {
      {"1234.5678", "6", "3", "1234.56"}, {"1234.5678", "10", "2", "1234.56"}, {"-1234.5678", "6", "1", "-1234.5"},
      {"0.98765", "3", "5", "0.987"},     {"1234.5678", "0", "2", "1234.56"},  {"123456", "3", "0", "123000"},
      {"99.9", "2", "1", "99"},           {"1234.5", "-1", "2", "NULL"},       {"1234.5", "4", "-1", "NULL"},
      {"1234.5", nullptr, "2", "NULL"},   {nullptr, "4", "2", "NULL"},
  };
  for (const Case& c : cases) {
    // The scale is appended without a null check, so each case has to give one as text.
    SCOPED_TRACE(std::string(c.n ? c.n : "NULL") + " " + (c.precision ? c.precision : "NULL") + "," + c.scale);
    NUMBER n = Num(c.n), p = Num(c.precision), s = Num(c.scale);
    BYTE out[13];
    EXPECT_EQ(c.result, Text(LibCallBuiltin<BYTE*, const BYTE*, const BYTE*, const BYTE*, BYTE*>(kTruncate, n.b, p.b,
                                                                                               s.b, out)));
  }
}

// Unlike the exact operations above, these results carry the digits of a double, as in
// 1.4142135623730951. A null argument gives NULL, and so does a result that is not finite.
TEST_F(NumbersTest, FloatingPointFunctionsGoThroughDoubles) {
  EXPECT_EQ("1.4142135623730951", Unary(kSqrt, "2"));
  EXPECT_EQ("1024", Binary(kPower, "2", "10"));
  EXPECT_EQ("5", Binary(kHypot, "3", "4"));
  EXPECT_EQ("3.141592653589793", Unary(kPi, "1"));
  EXPECT_EQ("1", Unary(kCos, "0"));
  EXPECT_EQ("2", Unary(kLog10, "100"));
  EXPECT_EQ("0", Unary(kLog, "1"));
  EXPECT_EQ("1", Unary(kExponent, "0"));
  EXPECT_EQ("0.7853981633974483", Binary(kArcTan2, "1", "1"));
  EXPECT_EQ("NULL", Unary(kSqrt, nullptr));
  EXPECT_EQ("NULL", Binary(kPower, "2", nullptr));
  EXPECT_EQ("NULL", Unary(kLog, "0")) << "minus infinity is no Number";
}

TEST_F(NumbersTest, TheRandomGeneratorRepeatsItsSequence) {
  // Drops whatever state an earlier test left in the generator.
  LibResetRandom();
  NUMBER seed = Num("1");
  EXPECT_TRUE((LibCallBuiltin<BOOL, const BYTE*>(kRandInit, seed.b)));
  BYTE out[13];
  std::string first[4];
  for (std::string& s : first) s = Text(LibCallBuiltin<BYTE*, BYTE*>(kRandom, out));
  // The sequence matches a generator that steps its state by s * 214013 + 2531011 and returns bits
  // 16 to 30. Seed 1 gives the state 2745024, and 2745024 / 65536 is 41 in whole numbers.
  EXPECT_EQ("41", first[0]);
  EXPECT_EQ("18467", first[1]);
  EXPECT_EQ("6334", first[2]);
  EXPECT_EQ("26500", first[3]);
  // 0x10001 cut to 16 bits is 1, the same seed as above, so the sequence starts again with 41.
  EXPECT_TRUE((LibCallBuiltin<BOOL, LONG>(kLibRandomSeed, 0x10001)));  // the low 16 bits
  EXPECT_EQ("41", Text(LibCallBuiltin<BYTE*, BYTE*>(kLibRandom, out)));

  // Unseeded, the generator seeds itself once from the task.
  LibResetRandom();
  std::string own = Text(LibCallBuiltin<BYTE*, BYTE*>(kRandom, out));
  std::string next = Text(LibCallBuiltin<BYTE*, BYTE*>(kRandom, out));
  NUMBER task;
  NumFromLong(&task, static_cast<WORD>(GetCurrentTask()));
  LibCallBuiltin<BOOL, const BYTE*>(kRandInit, task.b);
  EXPECT_EQ(own, Text(LibCallBuiltin<BYTE*, BYTE*>(kRandom, out)));
  EXPECT_EQ(next, Text(LibCallBuiltin<BYTE*, BYTE*>(kRandom, out)));
  LibResetRandom();
  // The library's own function starts from state 0 and does not seed itself: 2531011 / 65536 is 38
  // in whole numbers.
  EXPECT_EQ("38", Text(LibCallBuiltin<BYTE*, BYTE*>(kLibRandom, out))) << "no seeding of its own: state 0";
}

// Makes a date through the construct built-in, the time being midnight unless given. Parts that
// form no valid date give a null Number, which the tests use on purpose. The result is returned by
// value because the buffer ends with the call.
NUMBER Date(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  NUMBER parts[6];
  int values[6] = {year, month, day, hour, minute, second};
  for (int i = 0; i < 6; ++i) NumFromLong(&parts[i], values[i]);
  BYTE out[13];
  return At(LibCallBuiltin<BYTE*, const BYTE*, const BYTE*, const BYTE*, const BYTE*, const BYTE*, const BYTE*,
                           BYTE*>(kConstruct, parts[0].b, parts[1].b, parts[2].b, parts[3].b, parts[4].b,
                                  parts[5].b, out));
}

std::string OfDate(WORD number, const NUMBER& date) {
  BYTE out[13];
  return Text(LibCallBuiltin<BYTE*, const BYTE*, BYTE*>(number, date.b, out));
}

// Gives the full date text, or an empty string for a null date. The built-in stores the text in
// the slot and returns its length as a Number, which is ignored here. The slot is owned by the
// caller and must be released.
std::string Canonical(const NUMBER& date) {
  HSTRING slot = 0;
  BYTE out[13];
  LibCallBuiltin<BYTE*, const BYTE*, HSTRING*, BYTE*>(kToStr, date.b, &slot, out);
  std::string s = Bytes(slot);
  HstrRelease(slot);
  return s;
}

TEST_F(NumbersTest, DatesAreBuiltAndTakenApart) {
  NUMBER d = Date(2026, 8, 15, 13, 45, 30);
  struct Part {
    WORD number;
    // August falls in the third quarter: (8 - 1) / 3 + 1 is 3 in whole numbers.
    const char* value;
  } parts[] = {{kYear, "2026"}, {kMonth, "8"}, {kDay, "15"}, {kHour, "13"},
               {kMinute, "45"}, {kSecond, "30"}, {kQuarter, "3"}};
  NUMBER null;
  NumSetNull(&null);
  for (const Part& p : parts) {
    EXPECT_EQ(p.value, OfDate(p.number, d)) << p.number;
    // For a null date the parts come back as -1 and not as NULL.
    EXPECT_EQ("-1", OfDate(p.number, null)) << p.number;
  }
  struct Built {
    int year, month, day;
    const char* canonical;  // "" for NULL
  } built[] = {{2024, 2, 29, "2024-02-29-00.00.00.000000"}, {2023, 2, 29, ""}, {2026, 13, 1, ""},
               {1, 1, 1, "0001-01-01-00.00.00.000000"},     {9999, 12, 31, "9999-12-31-00.00.00.000000"},
               {10000, 1, 1, ""}};
  for (const Built& b : built) EXPECT_EQ(b.canonical, Canonical(Date(b.year, b.month, b.day))) << b.year;
  NUMBER minus = Num("-1"), one = Num("1"), y = Num("2026");
  BYTE out[13];
  // An hour of -1 makes the whole date NULL; it is not carried over into the day before.
  EXPECT_EQ("NULL", Text(LibCallBuiltin<BYTE*, const BYTE*, const BYTE*, const BYTE*, const BYTE*, const BYTE*,
                                        const BYTE*, BYTE*>(kConstruct, y.b, one.b, one.b, minus.b, one.b, one.b,
                                                            out)));

  HSTRING slot = 0;
  NUMBER count = At(LibCallBuiltin<BYTE*, const BYTE*, HSTRING*, BYTE*>(kToStr, d.b, &slot, out));
  EXPECT_EQ("2026-08-15-13.45.30.000000", Bytes(slot));
  // 26 is the length of the canonical text: ten characters for the date, a dash, eight for the
  // time, a point and six for the fraction.
  EXPECT_EQ("26", Text(count.b));
  // The slot still holds the text of the call before, so a null date has to empty it as well as
  // answer 0.
  EXPECT_EQ("0", Text(LibCallBuiltin<BYTE*, const BYTE*, HSTRING*, BYTE*>(kToStr, null.b, &slot, out)));
  EXPECT_EQ("", Bytes(slot));
  HstrRelease(slot);
}

NUMBER DateOf(WORD number, const NUMBER& date) {
  BYTE out[13];
  return At(LibCallBuiltin<BYTE*, const BYTE*, BYTE*>(number, date.b, out));
}

// Each beginning drops the time of day. A quarter starts at month - (month - 1) % 3, so August
// gives 8 - 1 = 7 and December 12 - 2 = 10. Weeks start on Monday: Sunday 3 January 2027 goes back
// six days, across the year's end, to 28 December 2026. The first day of year 1 is a Monday
// itself, so its week start does not leave the valid range.
TEST_F(NumbersTest, BeginningsOfYearsQuartersMonthsAndWeeks) {
  struct Case {
    WORD number;
    NUMBER date;
    const char* begin;
  } cases[] = {
      {kYearBegin, Date(2026, 8, 19, 17, 5, 9), "2026-01-01-00.00.00.000000"},
      {kQuarterBegin, Date(2026, 8, 19, 17, 5, 9), "2026-07-01-00.00.00.000000"},
      {kQuarterBegin, Date(2026, 3, 31), "2026-01-01-00.00.00.000000"},
      {kQuarterBegin, Date(2026, 12, 31, 23, 59, 59), "2026-10-01-00.00.00.000000"},
      {kMonthBegin, Date(2024, 2, 29, 12), "2024-02-01-00.00.00.000000"},
      {kWeekBegin, Date(2026, 12, 30, 8, 30), "2026-12-28-00.00.00.000000"},  // Wednesday to Monday
      {kWeekBegin, Date(2026, 12, 28, 8, 30), "2026-12-28-00.00.00.000000"},
      {kWeekBegin, Date(2027, 1, 3), "2026-12-28-00.00.00.000000"},  // Sunday
      {kWeekBegin, Date(1, 1, 1, 12), "0001-01-01-00.00.00.000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Canonical(c.date));
    NUMBER begin = DateOf(c.number, c.date);
    EXPECT_EQ(c.begin, Canonical(begin));
    EXPECT_EQ(0, begin.b[0] & NUM_MARK_MASK) << "no part marks";
    if (c.number == kWeekBegin) {
      EXPECT_EQ("2", OfDate(kWeekday, begin)) << "a Monday";
    }
  }
  // Weekdays count from Saturday as 0, so Sunday is 1, Monday 2 and Friday 6. The time of day
  // makes no difference.
  struct Day {
    NUMBER date;
    const char* weekday;
  } days[] = {{Date(2026, 12, 26), "0"}, {Date(2026, 12, 27), "1"}, {Date(2026, 12, 28, 23, 59), "2"},
              {Date(2027, 1, 1), "6"},   {Date(1, 1, 1), "2"}};
  for (const Day& d : days) EXPECT_EQ(d.weekday, OfDate(kWeekday, d.date)) << Canonical(d.date);
  NUMBER null;
  NumSetNull(&null);
  // The beginnings pass a null date on as NULL, whereas the weekday answers -1 like the other date
  // parts.
  for (WORD number : {kYearBegin, kQuarterBegin, kMonthBegin, kWeekBegin})
    EXPECT_EQ("NULL", OfDate(number, null)) << number;
  EXPECT_EQ("-1", OfDate(kWeekday, null));
}

int64_t FixedWall() { return 1798466730; }  // 2026-12-28 12:45:30 UTC
DWORD FixedTicks() { return 123450; }

TEST_F(NumbersTest, TheCurrentDateComesFromTheClock) {
  // The fixed clock is installed for the built-in and again for DateCurrent, so both read the same
  // moment and can be compared exactly. The null pair takes it out each time, so that no later
  // test runs on a stopped clock.
  NumSetClock(FixedWall, FixedTicks);
  BYTE out[13];
  NUMBER now = At(LibCallBuiltin<BYTE*, BYTE*>(kCurrent, out));
  NumSetClock(nullptr, nullptr);
  NUMBER expected;
  NumSetClock(FixedWall, FixedTicks);
  DateCurrent(&expected);
  NumSetClock(nullptr, nullptr);
  EXPECT_EQ(0, NumCompare(&now, &expected)) << Canonical(now) << " / " << Canonical(expected);
  EXPECT_EQ("2026", OfDate(kYear, now));
}

}  // namespace
