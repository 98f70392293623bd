/*
 * Packs and unpacks strings through two built-ins that replace the string in the caller's slot,
 * and checks the packed form as well as the round trip. A packed string is a header, holding a
 * flag, a mark and two lengths, followed by data that is either compressed (flag 1) or stored as
 * it was (flag 0). Damaged forms are made from good ones by changing single header fields or
 * cutting the data, and must be refused with the slot unchanged. Lengths count the terminator
 * throughout.
 */
#include "builtins_fixture.h"

#include "builtins/str_compress.h"
#include "builtins/string_buffers.h"
#include "platform/kernel/bytes.h"
#include "string_test_support.h"

#include <string>

namespace {

using strtest::Make;
using CompressTest = BuiltinsTest;

enum : WORD { kCompress = 394, kUncompress = 553 };

// All the bytes of a string, its terminator among them.
std::string All(HSTRING h) {
  DWORD n = 0;
  LPSTR p = HstrLock(h, &n);
  std::string s = p ? std::string(p, n) : std::string();
  HstrUnlock(h);
  return s;
}

BOOL Call(WORD number, HSTRING* slot) { return LibCallBuiltin<BOOL, HSTRING*>(number, slot); }

TEST_F(CompressTest, StringsComeBackExactlyFromEitherForm) {
  std::string text;
  for (int i = 0; i < 200; ++i) text += "the quick brown fox " + std::to_string(i % 7) + "; ";
  std::string binary;
  // A generator with a fixed start makes the same noise in every run. It does not compress, so it
  // has to take the stored form.
  uint32_t x = 2463534242u;
  for (int i = 0; i < 3000; ++i) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    binary += static_cast<char>(x);
  }
  struct Case {
    const char* name;
    std::string bytes;  // the terminator among them
    BYTE flag;
  } cases[] = {
      {"short", std::string("abc", 4), 0},
      {"empty", std::string(1, '\0'), 0},
      {"text", text + '\0', 1},
      {"zeros inside", std::string(500, '\0') + "x" + std::string(500, '\0'), 1},
      {"noise", binary, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HSTRING slot = Make(c.bytes);
    ASSERT_TRUE(Call(kCompress, &slot));
    std::string packed = All(slot);
    // An ASSERT, because the reads below would run past a string shorter than the header.
    ASSERT_GE(packed.size(), kStrPackHeader);
    EXPECT_EQ(std::string("><\0", 3), packed.substr(0, 3));
    EXPECT_EQ(c.flag, static_cast<BYTE>(packed[3]));
    EXPECT_EQ(kStrPackMark, tarn::get16(packed.data() + 4));
    // The original length is at offset 6 and the length of the data at 10; for "abc" the first is
    // 4, terminator included.
    EXPECT_EQ(c.bytes.size(), tarn::get32(packed.data() + 6));
    EXPECT_EQ(packed.size() - kStrPackHeader, tarn::get32(packed.data() + 10));
    EXPECT_LE(packed.size(), c.bytes.size() + kStrPackHeader) << "never more than the header longer";
    if (c.flag) {
      EXPECT_LT(packed.size(), c.bytes.size());
    }
    ASSERT_TRUE(Call(kUncompress, &slot));
    EXPECT_EQ(c.bytes, All(slot));
    HstrRelease(slot);
  }
}

TEST_F(CompressTest, DamagedFormsAreRefusedAndLeftAsTheyWere) {
  std::string text;
  for (int i = 0; i < 100; ++i) text += "compress me, compress me ";
  std::string good;
  ASSERT_TRUE(LibStrPack(text.c_str(), text.size() + 1, &good));
  // The cases below damage compressed data, so they mean something only if this text was
  // compressed and not stored.
  ASSERT_EQ(1, good[3]);
  std::string stored;
  ASSERT_TRUE(LibStrPack("abc", 4, &stored));
  auto with = [](std::string s, size_t at, DWORD v) {
    tarn::put32(reinterpret_cast<BYTE*>(s.data()) + at, v);
    return s;
  };
  // Each case breaks one thing. The cut data has its length field corrected, so only the data
  // itself can give it away. The true length is text.size() + 1, which makes the two false claims
  // one too long and one too short.
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"plain text", std::string("hello there, world", 19)},
      {"header only", good.substr(0, 13)},
      {"other mark", [&] { std::string s = good; s[4] = 0; return s; }()},
      {"other flag", [&] { std::string s = good; s[3] = 2; return s; }()},
      {"huge length", with(good, 6, kStrPackMaxLength + 1)},
      {"huge data", with(good, 10, kStrPackMaxLength + 1)},
      {"data past the end", with(good, 10, static_cast<DWORD>(good.size()))},
      {"cut data", with(good.substr(0, good.size() - 5), 10, static_cast<DWORD>(good.size() - 5 - kStrPackHeader))},
      {"longer claimed", with(good, 6, static_cast<DWORD>(text.size() + 2))},
      {"shorter claimed", with(good, 6, static_cast<DWORD>(text.size()))},
      {"stored, length beyond", with(stored, 6, 5)},
      {"zero length", with(stored, 6, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HSTRING slot = Make(c.bytes);
    EXPECT_FALSE(Call(kUncompress, &slot));
    EXPECT_EQ(c.bytes, All(slot));
    HstrRelease(slot);
  }
  HSTRING none = 0;
  // This string has no bytes at all, unlike the empty string of the test above, which still has
  // its terminator and can be packed.
  ASSERT_TRUE(LibStrNewBuffer(&none, 0));
  EXPECT_FALSE(Call(kCompress, &none)) << "a string of no length";
  EXPECT_FALSE(Call(kUncompress, &none));
  HstrRelease(none);
}

}  // namespace
