// Texts and characters, single-byte and with a forced double-byte state.
#include <gtest/gtest.h>

#include <string>

#include "platform/numlib/text.h"

namespace {

using Fn = int (*)(const char*, int, char*, int);

// Drops the returned length and reads buf up to its zero, so the function under test must
// terminate even an empty result. A size above 64 would overrun buf.
std::string call(Fn f, const char* s, int n, int size = 64) {
  char buf[64];
  f(s, n, buf, size);
  return buf;
}

// The double-byte state is global to the text library. TearDown runs after a failed assertion as
// well, so the single-byte tests, which count on the state being off, do not depend on the order
// of the tests.
class MultiByte : public ::testing::Test {
 protected:
  void SetUp() override { TxtSetMultiByte(TRUE); }
  void TearDown() override { TxtSetMultiByte(FALSE); }
};

TEST(Text, SingleByteSubstrings) {
  EXPECT_FALSE(TxtIsMultiByte());
  EXPECT_EQ(call(TxtLeft, "abcdef", 3), "abc");
  EXPECT_EQ(call(TxtLeft, "abc", -2), "");
  EXPECT_EQ(call(TxtLeft, "abc", 10), "abc");
  EXPECT_EQ(call(TxtRight, "abcdef", 2), "ef");
  EXPECT_EQ(call(TxtRight, "abc", 0), "");
  EXPECT_EQ(call(TxtLeftB, "abcdef", 4), "abcd");
  EXPECT_EQ(call(TxtRightB, "abcdef", 4), "cdef");
  char buf[64];
  // A start past the end yields length 0 and still writes the terminator.
  EXPECT_EQ(TxtMid("abc", 5, 2, buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "");
  TxtMid("abcdef", 1, 3, buf, sizeof buf);
  EXPECT_STREQ(buf, "bcd");
  // Position 1 and count 2 take out bc. In the next call a count of 9 from position 4 runs past
  // the end and takes out just ef.
  TxtReplace("abcdef", 1, 2, "XYZ", buf, sizeof buf);
  EXPECT_STREQ(buf, "aXYZdef");
  TxtReplaceB("abcdef", 4, 9, "!", buf, sizeof buf);
  EXPECT_STREQ(buf, "abcd!");
  EXPECT_EQ(TxtLeft("abcdef", 6, buf, 4), 3);  // cut to the buffer
  EXPECT_STREQ(buf, "abc");
}

TEST(Text, CaseTrimAndProper) {
  char s[] = "  Hello W\xF6rld \t";  // ANSI o-umlaut
  // The trimmed text is moved to the front of s: the next line passes s again and finds no leading
  // blanks.
  EXPECT_STREQ(TxtTrimInPlace(s), "Hello W\xF6rld");
  EXPECT_STREQ(TxtUpperInPlace(s), "HELLO W\xD6RLD");
  EXPECT_STREQ(TxtLowerInPlace(s), "hello w\xF6rld");
  char buf[64];
  // Inner runs of blanks shrink to one as well.
  TxtTrim("  a   b  c ", buf, sizeof buf);
  EXPECT_STREQ(buf, "a b c");
  // A hyphen starts a new word, but an apostrophe or a digit does not: 's, 'neil and 2nd keep
  // their small letters.
  TxtProper("mcDONALD's o'neil 2nd-place", buf, sizeof buf);
  EXPECT_STREQ(buf, "Mcdonald's O'neil 2nd-Place");
  EXPECT_EQ(TxtSkipBlanks(" \t x") - " \t x", 0 + 3);
}

TEST(Text, FindScanAndMatch) {
  const char* s = "path\\to\\file.app";
  EXPECT_EQ(TxtFindChar(s, '\\'), s + 4);
  EXPECT_EQ(TxtFindChar(s, 'z'), nullptr);
  // The earliest hit in the text wins, whatever the order of the set: the backslash at 4 comes
  // before the dot at 12.
  EXPECT_EQ(TxtFindAny(s, ".\\"), s + 4);
  EXPECT_STREQ(TxtFileNamePart(s), "file.app");
  EXPECT_STREQ(TxtFileNamePart("c:x.app"), "x.app");
  EXPECT_EQ(TxtLastChar(s), unsigned('p'));
  EXPECT_EQ(TxtLastChar(""), 0u);
  EXPECT_TRUE(TxtBeginsWith("abc", "ab"));
  EXPECT_TRUE(TxtBeginsWith("abc", "abc"));
  EXPECT_FALSE(TxtBeginsWith("abc", "ABC"));
  EXPECT_TRUE(TxtEquals("outer", "outer"));
  EXPECT_FALSE(TxtEquals("outer2", "outer"));  // a loop name is matched whole
  EXPECT_FALSE(TxtEquals("Outer", "outer"));
  EXPECT_EQ(TxtScan("Hello World", "WORLD"), 6);
  // The percent sign stands for a run of characters, here "lo " between the l at 2 and the W at 6.
  // The underscore in the next pattern stands for exactly one.
  EXPECT_EQ(TxtScan("Hello World", "l%W"), 2);
  EXPECT_EQ(TxtScan("Hello World", "W_r"), 6);
  EXPECT_EQ(TxtScan("Hello", "xyz"), -1);
  // Unlike TxtScan, which finds a pattern inside the text, a wildcard pattern has to cover the
  // whole text: a*b*c fails on axxbyy because nothing is left for the c.
  struct {
    const char* pattern;
    const char* text;
    bool match;
  } wild[] = {{"*.app", "Main.APP", true}, {"*.app", "main.apl", false}, {"m?in*", "main.app", true},
              {"*", "", true}, {"a*b*c", "axxbyyc", true}, {"a*b*c", "axxbyy", false}, {"", "x", false}};
  for (const auto& w : wild) EXPECT_EQ(TxtWildcardMatch(w.pattern, w.text) != 0, w.match) << w.pattern << " " << w.text;
  EXPECT_TRUE(TxtHasWildcards("*.app"));
  EXPECT_FALSE(TxtHasWildcards("a.app"));
  EXPECT_TRUE(TxtIsValidFileName("c:\\dir\\a.app"));
  EXPECT_FALSE(TxtIsValidFileName("c:\\dir\\"));
  EXPECT_FALSE(TxtIsValidFileName("a|b"));
}

TEST(Text, TokensAndNames) {
  char buf[64];
  const char* s = "  one, two";
  int used = TxtToken(s, " ", ",", buf, sizeof buf);
  EXPECT_STREQ(buf, "one");
  // Two skipped blanks and three letters make 5. The comma that ended the token is not consumed.
  EXPECT_EQ(used, 5);
  EXPECT_EQ(TxtToken("abcdef", "", ",", buf, 4), 6);  // consumed all, token cut to the maximum
  EXPECT_STREQ(buf, "abc");
  TxtNormalizeName("  Form1.Field(  x", buf, sizeof buf);
  EXPECT_STREQ(buf, "Form1.Field(");

  const char* into = " :x, :y FROM t";
  used = TxtPrefixedName(into, "\t\n\v\f\r ", " ,\n\r\t)'", ':', buf, 200);
  EXPECT_STREQ(buf, "x");
  // Blank, colon and x are three bytes, so the next call starts at the comma; that is why its skip
  // set holds a comma and the first one does not.
  EXPECT_EQ(used, 3);
  used = TxtPrefixedName(into + used, " ,\n\r\t", " ,\n\r\t)'", ':', buf, 200);
  EXPECT_STREQ(buf, "y");
  EXPECT_EQ(TxtPrefixedName(" FROM", " ", " ", ':', buf, 200), 0);
  // The colon counts as consumed but is not copied: 1 + 11 characters, up to the closing
  // parenthesis.
  EXPECT_EQ(TxtPrefixedName(":frm.df[1]#2)", "", " ,)", ':', buf, 200), 12);
  EXPECT_STREQ(buf, "frm.df[1]#2");

  const char* sql = "select a from t where b = 'x:y' and c = :1 and d = :v1)";
  int start = 0, len = 0;
  // Passes over the colon inside the quoted text and the numeric :1, and stops at :v1. The name is
  // given as a start and length within sql, without its colon.
  int at = TxtNextBindName(sql, 0, &start, &len);
  ASSERT_GT(at, 0);
  EXPECT_EQ(std::string(sql + start, len), "v1");
  EXPECT_EQ(TxtNextBindName(sql, at + 1, &start, &len), -1);
}

TEST(Text, CharacterClasses) {
  EXPECT_TRUE(TxtIsSpace(' ') && TxtIsSpace('\t') && TxtIsSpace('\r'));
  EXPECT_FALSE(TxtIsSpace('x') || TxtIsSpace(0));
  EXPECT_TRUE(TxtIsHexDigit('F') && TxtIsHexDigit('a') && TxtIsHexDigit('9'));
  EXPECT_FALSE(TxtIsHexDigit('g'));
  EXPECT_FALSE(TxtIsLeadByte(0x82));           // single-byte by default
  EXPECT_EQ(TxtByteClass("\x82\xA0", 1), TXT_SINGLE);
  EXPECT_FALSE(TxtIsIdentMb1(0x82));
  EXPECT_EQ(TxtLength("\x82\xA0x"), 3);
  char buf[16];
  TxtFullWidth("abc", buf, sizeof buf);
  EXPECT_STREQ(buf, "abc");
  TxtHalfWidth("abc", buf, sizeof buf);
  EXPECT_STREQ(buf, "abc");
}

// Substrings read only up to what they take: a position or a count past
// the end stops at it, and a buffer too small cuts before a whole character.
TEST(Text, SubstringsStopAtTheEndAndAtTheBuffer) {
  struct {
    const char* s;
    int pos, n, size;
    const char* want;
  } cases[] = {
      {"abcdef", 0, 0, 64, ""},     {"abcdef", 6, 3, 64, ""},   {"abcdef", 4, 9, 64, "ef"},
      {"abcdef", 2, 2, 64, "cd"},   {"abcdef", 1, 5, 3, "bc"},  {"", 0, 4, 64, ""},
      {"abcdef", 0, 100, 64, "abcdef"},
  };
  char buf[64];
  for (const auto& c : cases) {
    TxtMid(c.s, c.pos, c.n, buf, c.size);
    EXPECT_STREQ(buf, c.want) << c.s << " " << c.pos << " " << c.n;
    int bytes = -1;
    const char* b = TxtMidSpan(c.s, c.pos, c.n, &bytes);
    // TxtMidSpan is not told the buffer size, so its span equals the wanted text just where the
    // buffer cut nothing.
    if (c.size == 64) {
      EXPECT_EQ(std::string(b, bytes), c.want);
    }
  }
  EXPECT_EQ(call(TxtRight, "abcdef", 9), "abcdef");
  EXPECT_EQ(call(TxtRight, "abcdef", -1), "");
  EXPECT_EQ(TxtLength("abc\xF6"), 4);
}

TEST(Text, ScanComparesLettersWithoutCase) {
  // In aaab the match begun at 0 fails on the third letter and has to restart at 1. A backslash
  // makes the percent sign literal, and case folding reaches beyond ASCII, as \xD6 finds \xF6.
  struct {
    const char* text;
    const char* pattern;
    int at;
  } cases[] = {{"xx NEEDLE", "needle", 3}, {"needle", "NEEDLE", 0}, {"aaab", "aab", 1}, {"ab", "abc", -1},
               {"a%b", "\\%", 1},        {"xyz", "%z", 0},       {"xyz", "_z", 1},   {"W\xF6rld", "\xD6", 1},
               {"", "a", -1}};
  for (const auto& c : cases) EXPECT_EQ(TxtScan(c.text, c.pattern), c.at) << c.text << " " << c.pattern;
}

TEST_F(MultiByte, SubstringsTakeWholeCharacters) {
  // The literal is split before b because b is a hex digit and would otherwise be read as part of
  // the \xA0 escape.
  const char* s = "a\x82\xA0" "b\x83\x40";  // a, DBCS, b, DBCS
  // Positions and counts are in characters, sizes in bytes with the terminator. With size 3, two
  // bytes are free: a fits, the double-byte character after it does not, and the copy stops there.
  // Size 4 has room for both.
  struct {
    int pos, n, size;
    const char* want;
  } cases[] = {{1, 1, 64, "\x82\xA0"}, {1, 2, 64, "\x82\xA0" "b"}, {3, 5, 64, "\x83\x40"}, {4, 1, 64, ""},
               {0, 4, 3, "a"},          {0, 4, 4, "a\x82\xA0"},      {1, 3, 5, "\x82\xA0" "b"}};
  char buf[64];
  for (const auto& c : cases) {
    TxtMid(s, c.pos, c.n, buf, c.size);
    EXPECT_STREQ(buf, c.want) << c.pos << " " << c.n << " " << c.size;
  }
  // A lead byte at the very end is a character of its own.
  EXPECT_EQ(call(TxtLeft, "a\x82", 2), "a\x82");
  EXPECT_EQ(TxtLength("a\x82"), 2);
  EXPECT_EQ(call(TxtRight, s, 3), "\x82\xA0" "b\x83\x40");
}

TEST_F(MultiByte, CharactersStepOverTrailBytes) {
  const char* s = "a\x82\xA0" "b\x83\x40";  // a, DBCS, b, DBCS
  EXPECT_TRUE(TxtIsMultiByte());
  EXPECT_EQ(TxtLength(s), 4);
  EXPECT_EQ(TxtByteLength(s), 6);
  // What a byte is depends on the bytes before it, so the class is asked for by text and index,
  // not by byte value.
  EXPECT_EQ(TxtByteClass(s, 0), TXT_SINGLE);
  EXPECT_EQ(TxtByteClass(s, 1), TXT_LEAD);
  EXPECT_EQ(TxtByteClass(s, 2), TXT_TRAIL);
  EXPECT_TRUE(TxtIsLeadAt(s, 4));
  // The code of a double-byte character has the lead byte high and the trail byte low: 0x82 and
  // 0xA0 give 0x82A0.
  EXPECT_EQ(TxtCharCode(s, 1), 0x82A0u);
  EXPECT_EQ(TxtLastChar(s), 0x8340u);
  EXPECT_TRUE(TxtIsIdentMb1(0x82));
  EXPECT_TRUE(TxtIsIdentMb2(0xB1));
  EXPECT_EQ(call(TxtLeft, s, 2), "a\x82\xA0");
  EXPECT_EQ(call(TxtRight, s, 1), "\x83\x40");
  EXPECT_EQ(call(TxtLeftB, s, 2), "a");          // the lead byte is not split off
  EXPECT_EQ(call(TxtRightB, s, 3), "b\x83\x40");
  // Four bytes from the end would begin at index 2, on the trail byte 0xA0, so the start moves
  // forward and three bytes come back.
  EXPECT_EQ(call(TxtRightB, s, 4), "b\x83\x40");  // a trail byte is not taken alone
  EXPECT_EQ(TxtFindChar(s, 0x8340), s + 4);
  const char* at = "\x82\x40@";  // the trail byte 0x40 is not the '@' found
  EXPECT_EQ(TxtFindChar(at, '@'), at + 2);
  const char* t = "\x82\x5C\\";  // a trail byte equal to a backslash
  EXPECT_STREQ(TxtFileNamePart(t), "");
  char up[] = "a\x82\x61z";
  TxtUpperInPlace(up);
  EXPECT_STREQ(up, "A\x82\x61Z");  // the trail byte 'a' is left alone
  char buf[8];
  EXPECT_EQ(TxtLeft(s, 4, buf, 3), 1);  // never half a character
  EXPECT_STREQ(buf, "a");
}

}  // namespace
