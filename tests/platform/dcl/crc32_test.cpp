/*
 * Pins a CRC-32 register that starts at kCrc32Preset and is returned without the usual final
 * inversion. For "123456789" the common CRC-32 is 0xCBF43926, and the value expected here is its
 * complement, 0x340BC6D9.
 */
#include "platform/dcl/crc32.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(Crc32, RegisterIsPresetAndNeverComplemented) {
  struct Case {
    const char* text;
    DWORD expected;
  };
  const Case cases[] = {
      {"", 0xFFFFFFFF},
      {"123456789", 0x340BC6D9},
      {"abc", 0xCADBBE3D},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Crc32(c.text, std::strlen(c.text)), c.expected) << '"' << c.text << '"';
}

TEST(Crc32, UpdatingInChunksEqualsOnePass) {
  const char text[] = "The quick brown fox jumps over the lazy dog";
  const size_t n = sizeof text - 1;
  const DWORD whole = Crc32(text, n);
  // Both ends are included, so an empty first chunk and an empty second chunk must leave the
  // register unchanged.
  for (size_t cut = 0; cut <= n; ++cut) {
    DWORD crc = Crc32Update(text, cut, kCrc32Preset);
    EXPECT_EQ(Crc32Update(text + cut, n - cut, crc), whole) << "cut at " << cut;
  }
  // A start value other than the preset carries through unchanged rules.
  EXPECT_EQ(Crc32Update("", 0, 0x12345678), 0x12345678u);
  EXPECT_EQ(Crc32Update("123456789", 9, 0), 0x2DFD2D88u);
}
