/*
 * Loads the tools library and calls Number arithmetic, null tests and a date round trip through
 * its function table.
 */
#include "engine/tools_library.h"

#include <gtest/gtest.h>

namespace {

TEST(ToolsLibrary, ImportsEveryOrdinalAndCallsThroughThem) {
  ASSERT_TRUE(RunLoadToolsLibrary());
  const ToolsLibrary& t = Tools();
  NUMBER a, b, r;
  t.fromLong(&a, 40);
  t.fromText(&b, "2.5");
  t.add(&r, &a, &b);
  double d = 0;
  t.toDouble(&r, &d);
  EXPECT_EQ(42.5, d);
  EXPECT_EQ(1, t.compare(&r, &a));
  t.setNull(&r);
  EXPECT_TRUE(t.isNull(&r));
  EXPECT_FALSE(t.isZero(&r));
  EXPECT_FALSE(RunToolsMultiByte());
  // Three words, low byte first: month 3, day 1 and year 0x07CB, which is 1995.
  BYTE rec[16] = {3, 0, 1, 0, 0xCB, 0x07};  // 1995-03-01
  BYTE digits[12] = {};
  int n = t.dateEncode(digits, rec);
  ASSERT_GT(n, 0);
  BYTE back[16] = {};
  EXPECT_TRUE(t.dateDecode(digits, n, back));
  EXPECT_EQ(0, memcmp(rec, back, 6));
}

}  // namespace
