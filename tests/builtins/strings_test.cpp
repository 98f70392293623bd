#include "builtins_fixture.h"

#include "builtins/strings.h"
#include "platform/numlib/number.h"

#include <string>

namespace {

using StringsTest = BuiltinsTest;

std::string Text(HSTRING h) {
  if (!h) return "";
  DWORD n = 0;
  LPSTR p = HstrLock(h, &n);
  std::string s(p ? p : "");
  HstrUnlock(h);
  return s;
}

TEST_F(StringsTest, NumbersBecomeTextWithTheirDecimalPlaces) {
  struct Case {
    const char* number;  // null: the NULL Number
    LONG decimals;
    const char* text;
  } cases[] = {
      {"42", 0, "42"}, {"10", 2, "10.00"}, {"1234567", 0, "1234567"}, {"2.5", -3, "3"},
      {"-0.125", 2, "-0.13"}, {nullptr, 2, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number ? c.number : "NULL");
    NUMBER n{};
    if (c.number) ASSERT_EQ(NUM_OK, NumFromText(&n, c.number));
    else NumSetNull(&n);
    HSTRING h = TevNumberToStrX(n.b, c.decimals);
    EXPECT_EQ(c.text, Text(h));
    if (h) HstrRelease(h);
    HSTRING slot = 0;
    EXPECT_EQ(static_cast<LONG>(std::string(c.text).size()), TevNumberToStr(n.b, c.decimals, &slot));
    EXPECT_EQ(c.text, Text(slot));
    if (slot) HstrRelease(slot);
  }
}

TEST_F(StringsTest, MidTakesWhatLiesInsideTheText) {
  struct Case {
    LONG position, length;
    const char* part;
  } cases[] = {{2, 3, "cde"}, {0, 10, "abcdef"}, {5, 1, "f"}, {6, 1, ""}, {9, 2, ""}, {-1, 2, "ab"}, {1, -2, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    HSTRING h = TevStrMidX("abcdef", c.position, c.length);
    EXPECT_EQ(c.part, Text(h));
    if (h) HstrRelease(h);
    HSTRING slot = 0;
    EXPECT_EQ(static_cast<LONG>(std::string(c.part).size()), TevStrMid("abcdef", c.position, c.length, &slot));
    if (slot) HstrRelease(slot);
  }
  EXPECT_EQ(6, TevStrLength("abcdef"));
  EXPECT_EQ(0, TevStrLength(nullptr));
}

}  // namespace
