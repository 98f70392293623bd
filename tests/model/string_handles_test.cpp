#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "model/outline_header.h"
#include "model/string_handles.h"
#include "support/model_world.h"

namespace {

class StringHandleTest : public modeltest::ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    // Segments are shared by the process, so they are dropped to keep one test's strings out of
    // the next.
    HstrFreeSegments();
  }
  // The length includes the terminator, so "x" makes a string of length 2.
  static HSTRING Make(const std::string& text) {
    HSTRING h = HstrCreate(static_cast<DWORD>(text.size() + 1));
    EXPECT_NE(0u, h);
    EXPECT_TRUE(HstrAssign(h, text.c_str(), static_cast<DWORD>(text.size() + 1)));
    return h;
  }
  static std::string Text(HSTRING h) {
    DWORD len = 0;
    LPSTR p = HstrLock(h, &len);
    // The stored length counts the terminator, which is cut off here. A length of 0 is tested
    // first, as len - 1 would wrap.
    std::string s = p && len ? std::string(p, len - 1) : std::string();
    HstrUnlock(h);
    return s;
  }
  static void Attach() {
    OutlCreate(0, TRUE, FALSE);
    ASSERT_TRUE(HstrAttachSegments());
  }
};

TEST_F(StringHandleTest, SpecialAndInvalidHandlesReadAsEmpty) {
  struct Case {
    HSTRING h;
    DWORD length;
  } cases[] = {{0, 1}, {0x00000001, 0}, {0x00030007, 0}, {0x00200004, 0}, {0x80000004, 0}, {0x00050000, 0}};
  for (const Case& c : cases) {
    DWORD len = 99;
    LPSTR p = HstrLock(c.h, &len);
    // Even a handle that names nothing locks to a readable empty text, so callers need no null
    // check.
    ASSERT_NE(nullptr, p) << std::hex << c.h;
    EXPECT_EQ('\0', *p);
    EXPECT_EQ(c.length, len) << std::hex << c.h;
    EXPECT_EQ(c.length, HstrGetLength(c.h)) << std::hex << c.h;
    HstrUnlock(c.h);
    if (c.h) {
      EXPECT_EQ(0, HSGetRef(c.h));
      EXPECT_EQ(0u, HstrRelease(c.h));
      EXPECT_FALSE(HstrSetLength(c.h, 5));
    }
  }
  // The empty string keeps a count of its own.
  HstrAddRef(0);
  HstrAddRef(0);
  EXPECT_EQ(2, HSGetRef(0));
  EXPECT_EQ(0u, HstrRelease(0));
  EXPECT_EQ(1, HSGetRef(0));
  HstrRelease(0);
}

TEST_F(StringHandleTest, CountsLengthsAndTheSlackRule) {
  HSTRING h = HstrCreate(0);
  ASSERT_NE(0u, h);
  EXPECT_EQ(0u, h & 1);
  EXPECT_EQ(10u, HstrGetLength(h));  // room for 10, length field as asked
  EXPECT_EQ(0, HSGetRef(h));
  HSTRING s = Make("nineteen characters");  // 20 bytes with the terminator
  EXPECT_EQ("nineteen characters", Text(s));
  UINT seg = HstrSegment(static_cast<int>(s >> 16));
  // The 20 bytes of text take 8 more in the block, hence 28.
  EXPECT_EQ(28u, LocalSizeIn(seg, static_cast<HLOCAL>(s & 0xFFFF)));
  EXPECT_TRUE(HstrSetLength(s, 15));
  EXPECT_EQ(28u, LocalSizeIn(seg, static_cast<HLOCAL>(s & 0xFFFF)));  // 23 + 10 >= 28: kept
  EXPECT_EQ(15u, HstrGetLength(s));
  EXPECT_TRUE(HstrSetLength(s, 5));
  // Now 5 + 8 = 13 bytes are needed, and 13 + 10 = 23 is below 28, so the block is cut to size.
  EXPECT_EQ(13u, LocalSizeIn(seg, static_cast<HLOCAL>(s & 0xFFFF)));
  EXPECT_EQ("nine", Text(s).substr(0, 4));
  HstrAddRef(s);
  HstrAddRef(s);
  EXPECT_EQ(2, HSGetRef(s));
  EXPECT_EQ(s, HstrRelease(s));
  EXPECT_EQ(0u, HstrRelease(s));
  EXPECT_EQ(0u, LocalSizeIn(seg, static_cast<HLOCAL>(s & 0xFFFF)));  // freed
  // New strings go round the segments.
  HSTRING a = HstrCreate(4), b = HstrCreate(4);
  EXPECT_NE(a >> 16, b >> 16);
  EXPECT_LT(a >> 16, static_cast<DWORD>(kHstrAppSegments));
}

TEST_F(StringHandleTest, LongStringsLiveApartOnlyWhileAttached) {
  // Without an attached outline 10231 bytes is the most a string may have. The next success clears
  // the failure flag.
  EXPECT_EQ(0u, HstrCreate(10232));
  EXPECT_TRUE(HstrCreateFailed());
  EXPECT_NE(0u, HstrCreate(10231));
  EXPECT_FALSE(HstrCreateFailed());
  Attach();
  std::string big(20000, 'x');
  big[12345] = 'y';
  HSTRING h = Make(big);
  EXPECT_GE(h >> 16, static_cast<DWORD>(kHstrAppSegments));
  EXPECT_EQ(big, Text(h));
  // Shrinking brings the bytes back into the segment; growing takes them out.
  EXPECT_TRUE(HstrSetLength(h, 101));
  EXPECT_EQ(big.substr(0, 100), Text(h));
  EXPECT_TRUE(HstrSetLength(h, 30001));
  EXPECT_EQ(big.substr(0, 100), Text(h).substr(0, 100));
  HstrAddRef(h);
  EXPECT_EQ(0u, HstrRelease(h));
}

// Appends keep the text across the move out of the segment, leave room
// so that most appends move nothing, and never touch a constant.
TEST_F(StringHandleTest, AppendedTextGrowsWithRoomAndKeepsItsBytes) {
  HSTRING c = Make("constant");
  Attach();
  EXPECT_FALSE(HstrAppendText(c, "ab", 2));
  EXPECT_EQ("constant", Text(c));
  HSTRING h = Make("x");
  std::string want = "x";
  int moves = 0;
  DWORD len = 0;
  LPSTR last = nullptr;
  for (int i = 0; i < 8000; ++i) {
    const char* piece = i % 2 ? "cd" : "ab";
    ASSERT_TRUE(HstrAppendText(h, piece, 2));
    want += piece;
    LPSTR now = HstrLock(h, &len);
    // A changed address is taken as a move of the text.
    if (now != last) ++moves;
    last = now;
    HstrUnlock(h);
  }
  EXPECT_EQ(want, Text(h));
  EXPECT_LT(moves, 100);  // grown by half again, not append by append
  HstrAddRef(h);
  EXPECT_EQ(0u, HstrRelease(h));
}

TEST_F(StringHandleTest, AttachedApplicationStringsAreConstants) {
  HSTRING c = Make("constant");
  ASSERT_LT(c >> 16, static_cast<DWORD>(kHstrAppSegments));
  Attach();
  EXPECT_EQ("constant", Text(c));  // now read from the outline's segment
  // Constants report -1 in place of a count, and releasing one hands back the same handle without
  // freeing it.
  EXPECT_EQ(-1, HSGetRef(c));
  EXPECT_EQ(-1, HSGetRef(0));
  EXPECT_EQ(c, HstrRelease(c));
  EXPECT_FALSE(HstrSetLength(c, 3));
  EXPECT_EQ("constant", Text(c));
  HSTRING v = Make("variable");
  EXPECT_GE(v >> 16, static_cast<DWORD>(kHstrAppSegments));
  HstrFlush();  // drops the program's strings
  // The flushed handle reads as length 0, while the constant in the outline's segment survives.
  EXPECT_EQ(0u, HstrGetLength(v));
  EXPECT_EQ("constant", Text(c));
}

TEST_F(StringHandleTest, OnlyAStringHeldOnceIsRewrittenInPlace) {
  Attach();
  HSTRING own = Make("first");
  HstrAddRef(own);
  ASSERT_TRUE(HstrWriteUnshared(own, "other", 5));  // the same room
  EXPECT_EQ("other", Text(own));
  // Five bytes are passed in, and the call adds the terminator itself, giving 6.
  EXPECT_EQ(6u, HstrGetLength(own));
  std::string longer(300, 'x');
  ASSERT_TRUE(HstrWriteUnshared(own, longer.data(), 300));  // grows
  EXPECT_EQ(longer, Text(own));
  ASSERT_TRUE(HstrWriteUnshared(own, "ab", 2));  // and shrinks
  EXPECT_EQ("ab", Text(own));
  EXPECT_EQ(3u, HstrGetLength(own));

  HstrAddRef(own);  // a second holder: its text must stay
  EXPECT_FALSE(HstrWriteUnshared(own, "changed", 7));
  EXPECT_EQ("ab", Text(own));
  HSTRING constant = 0;
  EXPECT_FALSE(HstrWriteUnshared(constant, "x", 1));
}

// What a reader sees, read without taking the bytes for writing.
struct Seen {
  const char* at;
  std::string text;
  DWORD known;
};
Seen Read(HSTRING h) {
  DWORD len = 0, known = 0;
  LPCSTR p = HstrLockRead(h, &len, &known);
  Seen s{p, p && len ? std::string(p, len - 1) : std::string(), known};
  HstrUnlockRead(h);
  return s;
}

// A lent string is held by the lending: its owner may let it go meanwhile,
// and the end of the lending frees it then.
TEST_F(StringHandleTest, ALentStringLivesUntilTheLendingEnds) {
  HSTRING c = Make("constant");
  Attach();
  std::string big(12000, 'b');
  for (const std::string& text : {std::string("short"), big}) {
    HSTRING h = Make(text);
    HstrAddRef(h);
    DWORD len = 0, known = 0;
    LPCSTR p = HstrLend(h, &len, &known);
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(2, HSGetRef(h));
    EXPECT_EQ(h, HstrRelease(h));  // the owner's reference
    EXPECT_EQ(text, std::string(p, len - 1));
    HstrEndLend(h);
    EXPECT_EQ(0u, HstrGetLength(h)) << "freed with the lending";
  }
  DWORD len = 0, known = 0;
  ASSERT_NE(nullptr, HstrLend(c, &len, &known));
  EXPECT_EQ(-1, HSGetRef(c));
  HstrEndLend(c);
  EXPECT_EQ("constant", Read(c).text);
}

TEST_F(StringHandleTest, LongTailsShareTheirBytesUntilEitherIsWritten) {
  Attach();
  std::string big;
  for (int i = 0; i < 3000; ++i) big += "0123456789";
  HSTRING h = Make(big);
  HstrAddRef(h);
  HSTRING tail = HstrCreatePart(h, 100, static_cast<DWORD>(big.size() - 100));
  ASSERT_NE(0u, tail);
  HstrAddRef(tail);
  EXPECT_EQ(Read(h).at + 100, Read(tail).at);
  EXPECT_EQ(big.substr(100), Read(tail).text);
  EXPECT_EQ(big.size() - 99, HstrGetLength(tail));
  // A tail of the tail shares too; releasing either end keeps the others.
  HSTRING inner = HstrCreatePart(tail, 5000, static_cast<DWORD>(big.size() - 5100));
  HstrAddRef(inner);
  EXPECT_EQ(Read(h).at + 5100, Read(inner).at);

  // The source written: the tails keep the text they had.
  DWORD len = 0;
  LPSTR w = HstrLock(h, &len);
  ASSERT_NE(nullptr, w);
  w[200] = 'Q';
  w[9000] = 'Q';
  HstrUnlock(h);
  EXPECT_EQ('Q', Read(h).text[200]);
  EXPECT_EQ(big.substr(100), Read(tail).text);
  EXPECT_EQ(big.substr(5100), Read(inner).text);
  EXPECT_EQ(0u, HstrRelease(h));

  // A tail appended to, or grown, takes a block of its own: the other
  // tail's bytes stay, and the new bytes read as zero.
  ASSERT_TRUE(HstrAppendText(tail, "xyz", 3));
  EXPECT_EQ(big.substr(100) + "xyz", Read(tail).text);
  EXPECT_EQ(big.substr(5100), Read(inner).text);
  ASSERT_TRUE(HstrSetLength(inner, static_cast<DWORD>(big.size() - 5100 + 50)));
  Seen grown = Read(inner);
  EXPECT_EQ(big.substr(5100), grown.text.substr(0, big.size() - 5100));
  EXPECT_EQ(std::string(49, '\0'), grown.text.substr(big.size() - 5100));
  EXPECT_EQ(0u, HstrRelease(tail));
  EXPECT_EQ(0u, HstrRelease(inner));
}

TEST_F(StringHandleTest, PartsThatCannotShareAreCopies) {
  Attach();
  std::string big(30000, 'a');
  big[20000] = '\0';  // a zero inside: the text stops there
  HSTRING h = Make(big);
  HstrAddRef(h);
  const char* base = Read(h).at;
  struct Case {
    DWORD from, n;
    bool shared;
  } cases[] = {
      {5000, 15000, true},     // ends at the zero inside
      {5000, 14000, false},    // ends before it
      {100, 10000, false},     // short of half the block
      {29990, 9, false},       // short
      {16000, 14000, false},   // to the end, but less than half its block
      {25000, 100000, false},  // cut to the text's end
  };
  for (const Case& c : cases) {
    HSTRING part = HstrCreatePart(h, c.from, c.n);
    ASSERT_NE(0u, part) << c.from;
    HstrAddRef(part);
    DWORD n = std::min<DWORD>(c.n, static_cast<DWORD>(big.size() - c.from));
    Seen seen = Read(part);
    EXPECT_TRUE(big.substr(c.from, n) == seen.text) << c.from << " " << c.n;
    EXPECT_EQ(c.shared, seen.at == base + c.from) << c.from << " " << c.n;
    EXPECT_EQ(0u, HstrRelease(part));
  }
  EXPECT_TRUE(big == Read(h).text);
  EXPECT_EQ(0u, HstrRelease(h));
}

TEST_F(StringHandleTest, LongStringsKnowWhereTheirTextEndsUntilWritten) {
  Attach();
  std::string big(20000, 'k');
  HSTRING h = HstrCreateText(big.data(), static_cast<DWORD>(big.size()), 20000);
  ASSERT_NE(0u, h);
  HstrAddRef(h);
  EXPECT_EQ(big, Read(h).text);
  EXPECT_EQ(big.size() + 1, HstrGetLength(h));
  EXPECT_EQ(20000u, Read(h).known);
  ASSERT_TRUE(HstrAppendText(h, "ab\0cd", 5));
  EXPECT_EQ(20002u, Read(h).known);  // up to the appended zero
  ASSERT_TRUE(HstrAppendText(h, "ef", 2));
  EXPECT_EQ(20002u, Read(h).known);
  // A part knows as much: shared, or copied.
  for (DWORD from : {5000u, 9000u}) {
    HSTRING part = HstrCreatePart(h, from, 20007 - from);
    HstrAddRef(part);
    EXPECT_EQ(20002u - from, Read(part).known) << from;
    EXPECT_EQ(0u, HstrRelease(part));
  }
  DWORD len = 0;
  HstrLock(h, &len);
  HstrUnlock(h);
  EXPECT_EQ(kHstrUnknownText, Read(h).known);  // a writer may have changed it
  HstrKeepKnown(h, 20002);
  EXPECT_EQ(20002u, Read(h).known);
  HstrKeepKnown(h, 50000);  // past its length: not taken
  EXPECT_EQ(20002u, Read(h).known);
  EXPECT_EQ(0u, HstrRelease(h));
  // Short texts are copied the same way, a zero put after them.
  HSTRING s = HstrCreateText("short", 5, 5);
  ASSERT_NE(0u, s);
  EXPECT_EQ("short", Read(s).text);
  EXPECT_EQ(6u, HstrGetLength(s));
  HstrAddRef(s);
  EXPECT_EQ(0u, HstrRelease(s));
}

}  // namespace
