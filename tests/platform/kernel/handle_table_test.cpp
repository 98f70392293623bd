/*
 * Checks the table that maps 16-bit handles to owned objects, and the helpers that read and write
 * little-endian words. The table tests add, look up and remove entries to pin down which values
 * come out and when they stop being valid.
 */
#include "platform/kernel/bytes.h"
#include "platform/kernel/handle_table.h"

#include <gtest/gtest.h>

#include <set>

using tarn::HandleTable;

TEST(HandleTable, HandsOutDistinctNonZeroValuesOnItsStep) {
  HandleTable<int> t(4, 4);
  std::set<uint16_t> seen;
  for (int i = 0; i < 100; ++i) {
    uint16_t h = t.add(std::make_unique<int>(i));
    ASSERT_NE(h, 0);
    EXPECT_EQ(h % 4, 0);
    EXPECT_TRUE(seen.insert(h).second);
    EXPECT_EQ(*t.get(h), i);
  }
  EXPECT_EQ(t.get(5), nullptr);  // off the step
  EXPECT_EQ(t.get(0), nullptr);
}

TEST(HandleTable, FreedHandleIsInvalidAndNotReusedAtOnce) {
  HandleTable<int> t;
  uint16_t a = t.add(std::make_unique<int>(1));
  uint16_t b = t.add(std::make_unique<int>(2));
  EXPECT_NE(t.remove(a), nullptr);
  EXPECT_EQ(t.get(a), nullptr);
  EXPECT_EQ(t.remove(a), nullptr);
  // The value just freed is free again, yet the table must pass over it so that a stale copy of a
  // does not find the new object.
  uint16_t c = t.add(std::make_unique<int>(3));
  EXPECT_NE(c, a);
  EXPECT_NE(c, b);
}

TEST(HandleTable, FullTableAnswersZero) {
  HandleTable<int> t(0xFFF0, 1);
  // From 0xFFF0 in steps of 1, the values up to 0xFFFF make 16 handles.
  int added = 0;
  while (t.add(std::make_unique<int>(0))) ++added;
  EXPECT_EQ(added, 0x10);
}

TEST(Bytes, LittleEndianRoundTrip) {
  uint8_t buf[6] = {};
  tarn::put16(buf, 0xBEEF);
  tarn::put32(buf + 2, 0x12345678);
  EXPECT_EQ(buf[0], 0xEF);
  EXPECT_EQ(buf[2], 0x78);
  EXPECT_EQ(tarn::get16(buf), 0xBEEF);
  EXPECT_EQ(tarn::get32(buf + 2), 0x12345678u);
  EXPECT_EQ(tarn::gets16(buf), static_cast<int16_t>(0xBEEF));
}
