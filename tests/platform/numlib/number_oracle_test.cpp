// Arithmetic and conversions checked against the decimal oracle's table.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/numlib/number.h"

namespace {

struct Case {
  std::string op, a, b, expected;
  int line;
};

// Reads one case per line, split at the bars: "add|1|2|3" gives op add, operands 1 and 2, and
// expected 3. Lines count from 1 so that a failure points into the table. A file that cannot be
// opened gives an empty vector, which the test's size check catches.
std::vector<Case> loadCases() {
  std::vector<Case> cases;
  std::ifstream in(NUMLIB_CASES);
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    std::stringstream ss(line);
    Case c;
    std::getline(ss, c.op, '|');
    std::getline(ss, c.a, '|');
    std::getline(ss, c.b, '|');
    std::getline(ss, c.expected, '|');
    c.line = n;
    cases.push_back(c);
  }
  return cases;
}

// Uses EXPECT rather than ASSERT because ASSERT needs a void function; a bad text is reported and
// the run goes on.
NUMBER num(const std::string& text) {
  NUMBER n;
  EXPECT_EQ(NumFromText(&n, text.c_str()), NUM_OK) << text;
  return n;
}

std::string show(const NUMBER& n) {
  char buf[80];
  return NumToText(&n, buf, sizeof buf) >= 0 ? buf : "(bad)";
}

// The result must be exactly the expected value, in its one canonical form.
void expectValue(int status, const NUMBER& got, const Case& c) {
  // Adds the case to each failure message raised until this function returns, including those from
  // num.
  SCOPED_TRACE("line " + std::to_string(c.line) + ": " + c.op + " " + c.a + " " + c.b);
  if (c.expected == "OVERFLOW") {
    EXPECT_EQ(status, NUM_ERR_OVERFLOW);
    EXPECT_TRUE(NumIsNull(&got));
    return;
  }
  if (c.expected == "DIVZERO") {
    EXPECT_EQ(status, NUM_ERR_DIVZERO);
    EXPECT_TRUE(NumIsNull(&got));
    return;
  }
  if (c.expected == "RANGE") {
    EXPECT_EQ(status, NUM_ERR_RANGE);
    return;
  }
  // A failed ASSERT leaves only this helper, so the caller's loop still goes on to the next case.
  ASSERT_EQ(status, NUM_OK);
  NUMBER want = num(c.expected);
  EXPECT_EQ(NumCompare(&got, &want), 0) << show(got) << " want " << c.expected;
  // Stricter than the comparison above: equal values with different bytes, such as a stray
  // trailing zero byte, fail here.
  EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << "not canonical: " << show(got);
  // The plain text reads back as the same value.
  NUMBER back = num(show(got));
  EXPECT_EQ(std::memcmp(&got, &back, sizeof got), 0) << show(got);
}

TEST(NumberOracle, EveryCaseMatches) {
  std::vector<Case> cases = loadCases();
  // Without this check a missing or nearly empty table would pass, because the loop would have
  // little or nothing to test.
  ASSERT_GT(cases.size(), 1000u) << "oracle table missing: " << NUMLIB_CASES;
  for (const Case& c : cases) {
    NUMBER r;
    if (c.op == "add" || c.op == "sub" || c.op == "mul" || c.op == "div") {
      NUMBER a = num(c.a), b = num(c.b);
      int st = c.op == "add"   ? NumAdd(&r, &a, &b)
               : c.op == "sub" ? NumSubtract(&r, &a, &b)
               : c.op == "mul" ? NumMultiply(&r, &a, &b)
                               : NumDivide(&r, &a, &b);
      expectValue(st, r, c);
    } else if (c.op == "round") {
      // NumRound and NumTruncate work in place, so r is loaded with the operand first and then
      // holds the result.
      r = num(c.a);
      expectValue(NumRound(&r, std::stoi(c.b)), r, c);
    } else if (c.op == "trunc") {
      r = num(c.a);
      // The second field holds precision and scale, as in "5,2": stoi stops at the comma and gives
      // 5, and the text after the comma gives 2.
      int prec = std::stoi(c.b), scale = std::stoi(c.b.substr(c.b.find(',') + 1));
      expectValue(NumTruncate(&r, prec, scale), r, c);
    } else if (c.op == "parse") {
      expectValue(NumFromText(&r, c.a.c_str()), r, c);
    } else if (c.op == "fromdouble") {
      expectValue(NumFromDouble(&r, std::stod(c.a)), r, c);
    } else if (c.op == "todouble") {
      NUMBER a = num(c.a);
      double d = 0;
      ASSERT_EQ(NumToDouble(&a, &d), NUM_OK);
      // Compared exactly, with no tolerance: the conversion must give the same double that stod
      // reads from the expected text.
      EXPECT_EQ(d, std::stod(c.expected)) << "line " << c.line << ": " << c.a;
    } else if (c.op == "toint") {
      NUMBER a = num(c.a);
      // 64 bits hold the values of all the narrower types, signed and unsigned, so one comparison
      // by text serves every width.
      int64_t got = 0;
      int st;
      if (c.b == "i32") {
        int32_t v = 0;
        st = NumToLong(&a, &v);
        got = v;
      } else if (c.b == "u32") {
        uint32_t v = 0;
        st = NumToULong(&a, &v);
        got = v;
      } else if (c.b == "u16") {
        uint16_t v = 0;
        st = NumToUShort(&a, &v);
        got = v;
      } else if (c.b == "i16") {
        int16_t v = 0;
        st = NumToShort(&a, &v);
        got = v;
      } else {
        // Any width name not matched above is converted as a 64-bit integer.
        st = NumToInt64(&a, &got);
      }
      if (c.expected == "RANGE") {
        EXPECT_EQ(st, NUM_ERR_RANGE) << "line " << c.line;
      } else {
        EXPECT_EQ(st, NUM_OK) << "line " << c.line;
        EXPECT_EQ(std::to_string(got), c.expected) << "line " << c.line << ": " << c.a << " " << c.b;
      }
    } else if (c.op == "date") {
      int f[7];
      // The table lists year, month, day, hour, minute, second, microsecond; the record below puts
      // month and day before the year.
      std::sscanf(c.a.c_str(), "%d,%d,%d,%d,%d,%d,%d", &f[0], &f[1], &f[2], &f[3], &f[4], &f[5], &f[6]);
      DATEREC rec{WORD(f[1]), WORD(f[2]), WORD(f[0]), WORD(f[3]), WORD(f[4]), WORD(f[5]), DWORD(f[6])};
      int count = DateBuild(&r, &rec);
      // DateBuild returns a digit count instead of a status, with 0 for an invalid record, so it
      // is mapped to a status for expectValue.
      expectValue(count > 0 ? NUM_OK : NUM_ERR_INVALID, r, c);
      EXPECT_EQ(count, NumDigitCount(&r));
      DATEREC back{};
      ASSERT_TRUE(DateBreak(&r, &back)) << c.a;
      EXPECT_EQ(std::memcmp(&back, &rec, sizeof rec), 0) << "line " << c.line << ": " << c.a;
      // Monday is weekday 2 of the library's week: (days + 2) mod 7.
      NUMBER ref, diff;
      DateReference(&ref);
      ASSERT_EQ(DateDiffDays(&diff, &r, &ref), NUM_OK);
      // Drops the time of day, leaving whole days since the reference date.
      ASSERT_EQ(NumTruncate(&diff, 22, 0), NUM_OK);
      int32_t days = 0;
      ASSERT_EQ(NumToLong(&diff, &days), NUM_OK);
      // Both sides get the same shift, so this holds when the two day numbers agree modulo 7. Zero
      // days, the reference itself, gives 2, a Monday.
      EXPECT_EQ((days + 2) % 7, (std::stoi(c.b) + 2) % 7) << c.a;
    } else {
      // A misspelled or new operation in the table fails instead of being skipped.
      ADD_FAILURE() << "unknown op " << c.op;
    }
  }
}

}  // namespace
