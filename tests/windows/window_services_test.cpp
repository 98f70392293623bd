#include "windows/windows.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Values are thousandths of an inch. Trailing zeros are cut, but one decimal stays: 1230 gives
// 1.23 and 1000 gives 1.0.
TEST(WindowServices, InchesAreWrittenWithTheInchSign) {
  struct Case {
    LONG value;
    const char* text;
  } cases[] = {{1500, "1.5\""}, {1000, "1.0\""}, {1234, "1.234\""}, {1230, "1.23\""}, {0, "0.0\""}, {-250, "-0.25\""}};
  for (const Case& c : cases) {
    char buf[32];
    int n = WndFormatInches(buf, c.value);
    EXPECT_STREQ(c.text, buf) << c.value;
    EXPECT_EQ(static_cast<int>(std::string(c.text).size()), n);
    LONG back = 0;
    EXPECT_TRUE(WndParseInches(&back, buf)) << buf;
    EXPECT_EQ(c.value, back) << buf;
  }
}

TEST(WindowServices, DecimalsAreScaledCutAndChecked) {
  struct Case {
    const char* text;
    int decimals;
    BOOL ok;
    LONG value;
  } cases[] = {
      {"12", 3, TRUE, 12000},      {"1.5", 3, TRUE, 1500},      {"-0.1234", 3, TRUE, -123}, {".5", 1, TRUE, 5},
      {"7.", 2, TRUE, 700},        {"1.2.3", 3, FALSE, 0},      {"12a", 0, FALSE, 0},       {"", 0, FALSE, 0},
      {"-", 0, FALSE, 0},          {"3000000", 3, FALSE, 0},    {"99999999999999999999", 0, FALSE, 0},
      {"12.3456", 3, TRUE, 12345}, {"1-2", 3, FALSE, 0},        {"-.5", 3, TRUE, -500},
      // A further digit needs a value below 214748354, a scaling by ten one below 214748364.
      {"2147483539", 0, TRUE, 2147483539}, {"2147483540", 0, FALSE, 0}, {"2147483647", 0, FALSE, 0},
      {"214748363", 1, TRUE, 2147483630},  {"214748364", 1, FALSE, 0},
  };
  for (const Case& c : cases) {
    LONG v = 77;
    EXPECT_EQ(c.ok, WndParseDecimal(&v, c.text, c.decimals)) << c.text;
    EXPECT_EQ(c.value, v) << c.text << ": a failure leaves 0";
  }
}

// With an 8 by 16 base, 1000 units are ten base widths (80) across but six base heights (96) down.
TEST(WindowServices, FormUnitsRoundToPixels) {
  EXPECT_EQ(80, WndUnitsToPixels(8, 16, FALSE, 1000));
  EXPECT_EQ(96, WndUnitsToPixels(8, 16, TRUE, 1000));
  EXPECT_EQ(1, WndUnitsToPixels(8, 16, FALSE, 7));    // 0.56 rounds up
  EXPECT_EQ(-1, WndUnitsToPixels(8, 16, FALSE, -7));  // and down below zero
  EXPECT_EQ(1000, WndPixelsToUnits(80, FALSE, 8, 16));
  EXPECT_EQ(500, WndPixelsToUnits(48, TRUE, 8, 16));
}

TEST(WindowServices, HexValues) {
  char buf[16];
  WndFormatHex(buf, 0x50CF0000);
  EXPECT_STREQ("0x50CF0000", buf);
  DWORD v = 0;
  EXPECT_TRUE(WndFormatHexFar(&v, "0x00C0FFEE"));
  EXPECT_EQ(0x00C0FFEEu, v);
  EXPECT_FALSE(WndFormatHexFar(&v, "style"));
}

}  // namespace
