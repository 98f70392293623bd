/*
 * Checks printf-style formatting with 16-bit integers, and string functions that work on
 * single-byte Windows text: copying, collation, case mapping, stepping and OEM conversion. Most
 * tests run a table of inputs against exact expected bytes, with non-ASCII characters written as
 * hex escapes so that the source encoding does not matter. Buffers are filled with '#' where
 * writing too far or leaving out the terminator has to be noticed.
 */
#include "platform/kernel/strings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace {
// Returns a std::string because the buffer is local and the case table is built before anything is
// compared. The length check also catches a returned count that disagrees with the text.
std::string Fmt(const char* fmt, ...) {
  char buf[1100];
  std::memset(buf, '#', sizeof buf);
  va_list ap;
  va_start(ap, fmt);
  int n = wvsprintf(buf, fmt, ap);
  va_end(ap);
  EXPECT_EQ(n, static_cast<int>(std::strlen(buf)));
  return buf;
}
}  // namespace

TEST(Wsprintf, Formats) {
  // Without an l, integers are cut to 16 bits: 70000 becomes 70000 - 65536 = 4464, and 0xFFFF
  // reads as -1 when signed. With l, all 32 bits count. A precision on hex digits pads with zeros,
  // so "%.4x" turns 1F into 001f.
  struct {
    std::string got;
    const char* want;
  } cases[] = {
      {Fmt("%s and %Fs", "near", "far"), "near and far"},
      {Fmt("[%.40Fs]", "Invalid constant"), "[Invalid constant]"},
      {Fmt("[%.3s|%5s|%-5s|%.0s]", "abcdef", "ab", "ab", "x"), "[abc|   ab|ab   |]"},
      {Fmt("%d %d %i", 42, -42, 0), "42 -42 0"},
      {Fmt("%d", 70000), "4464"},            // 16 bits
      {Fmt("%d", 0xFFFF), "-1"},
      {Fmt("%u %u", 65535, 65536), "65535 0"},
      {Fmt("%ld %ld", static_cast<LONG>(-2000000000), static_cast<LONG>(70000)), "-2000000000 70000"},
      {Fmt("%lu", static_cast<DWORD>(4000000000u)), "4000000000"},
      {Fmt("%x %X %lx", 0xBEEF, 0xbeef, static_cast<DWORD>(0x12345678)), "beef BEEF 12345678"},
      {Fmt("%04lX %08lX %FlX", static_cast<DWORD>(0xAB), static_cast<DWORD>(0xC0DE), static_cast<DWORD>(0xF00D)),
       "00AB 0000C0DE F00D"},
      {Fmt("%#x %#X", 255, 255), "0xff 0XFF"},
      {Fmt("%.4x %.8lx", 0x1F, static_cast<DWORD>(0xAB)), "001f 000000ab"},
      {Fmt("TQCVT%03u.EXE", 7), "TQCVT007.EXE"},
      {Fmt("[%5d|%-5d|%05d|%05d]", 42, 42, 42, -42), "[   42|42   |00042|-0042]"},
      {Fmt("[%c%c|%3c|%-3c]", 'o', 'k', 'x', 'y'), "[ok|  x|y  ]"},
      {Fmt("100%% %q"), "100% q"},           // unknown type gives itself
      {Fmt("%s", static_cast<const char*>(nullptr)), "(null)"},
      {Fmt("end %"), "end %"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(Wsprintf, NeverWritesPastTheBuffer) {
  // The size includes the terminator and ret is the number of characters stored, unlike snprintf,
  // which returns the full length wanted. In "ab%10s" five characters fit: "ab" and three of the
  // nine padding blanks.
  struct {
    size_t size;
    const char* fmt;
    const char* arg;
    const char* want;
    int ret;
  } cases[] = {
      {6, "%s", "truncated", "trunc", 5},
      {6, "ab%10s", "x", "ab   ", 5},
      {1, "%s", "abc", "", 0},
      {4, "%-8sZ", "ab", "ab ", 3},
  };
  for (const auto& c : cases) {
    // Must be larger than the largest size in the table, because the byte just past the limit is
    // checked as a guard.
    char buf[16];
    std::memset(buf, '#', sizeof buf);
    EXPECT_EQ(tarn::wsprintfn(buf, c.size, c.fmt, c.arg), c.ret) << c.fmt;
    EXPECT_STREQ(buf, c.want) << c.fmt;
    EXPECT_EQ(buf[c.size], '#') << c.fmt;  // untouched after the buffer
  }
  char none = '#';
  // With size 0 there is no room even for a terminator, so nothing may be written.
  EXPECT_EQ(tarn::wsprintfn(&none, 0, "%s", "abc"), 0);
  EXPECT_EQ(none, '#');

  // wsprintf itself stops at the 1024-byte limit.
  std::string big(2000, 'x');
  char out[1100];
  std::memset(out, '#', sizeof out);
  // The limit of 1024 includes the terminator: 1023 characters, then the zero at index 1023.
  EXPECT_EQ(wsprintf(out, "%s", big.c_str()), 1023);
  EXPECT_EQ(out[1023], 0);
  EXPECT_EQ(out[1024], '#');
}

TEST(Strings, CopyConcatLength) {
  char buf[16];
  EXPECT_EQ(lstrlen(nullptr), 0);
  lstrcpy(buf, "abc");
  lstrcat(buf, "def");
  EXPECT_STREQ(buf, "abcdef");
  EXPECT_EQ(lstrlen(buf), 6);
  // The count of 4 includes the terminator, so three digits are copied.
  lstrcpyn(buf, "0123456789", 4);
  EXPECT_STREQ(buf, "012");
}

TEST(Strings, CollationOrders) {
  struct {
    const char* a;
    const char* b;
    int cmp;
    int cmpi;
  } cases[] = {
      {"abc", "abc", 0, 0},
      {"abc", "ABC", -1, 0},     // lower before upper, equal without case
      {"a", "B", -1, -1},        // letters alphabetical, not by code
      {"B", "a", 1, 1},
      {"ab", "abc", -1, -1},
      {"\xE9t\xE9", "ete", 1, 1},   // accents sort after the plain letter
      {"\xE9t\xE9", "ETF", -1, -1}, // but the base letter decides first
      {"\xC9T\xC9", "\xE9t\xE9", 1, 0},
      {"9", "a", -1, -1},        // digits before letters
      {"-", "0", -1, -1},        // signs before digits
      {"", "a", -1, -1},
      {"z", "\xFE", -1, -1},     // thorn after z
  };
  // Results must be exactly -1, 0 or 1, and swapping the arguments must flip the sign. Case and
  // accents only break ties: "\xE9t\xE9" sorts after "ete", yet before "ETF" because the third
  // letter already differs.
  for (const auto& c : cases) {
    EXPECT_EQ(lstrcmp(c.a, c.b), c.cmp) << c.a << " / " << c.b;
    EXPECT_EQ(lstrcmpi(c.a, c.b), c.cmpi) << c.a << " / " << c.b;
    EXPECT_EQ(lstrcmp(c.b, c.a), -c.cmp);
    EXPECT_EQ(lstrcmpi(c.b, c.a), -c.cmpi);
  }
}

TEST(Strings, CaseMappingOfStringsAndPackedCharacters) {
  // A fixed distance of 0x20 between cases would not do: 0xFF would map to 0xDF, the sharp s,
  // instead of 0x9F.
  char s[] = "Hello \xE9\xE0\xFF\x9A \xDF 123";
  EXPECT_EQ(AnsiUpper(s), s);
  EXPECT_STREQ(s, "HELLO \xC9\xC0\x9F\x8A \xDF 123");  // sharp s has no capital
  AnsiLower(s);
  EXPECT_STREQ(s, "hello \xE9\xE0\xFF\x9A \xDF 123");

  // Puts a character where a string pointer is expected. The functions recognise such a small
  // value as a character and return the converted one the same way, without reading memory.
  auto packed = [](unsigned char c) { return reinterpret_cast<LPSTR>(static_cast<uintptr_t>(c)); };
  EXPECT_EQ(reinterpret_cast<uintptr_t>(AnsiUpper(packed('q'))), static_cast<uintptr_t>('Q'));
  EXPECT_EQ(reinterpret_cast<uintptr_t>(AnsiUpper(packed(0xE7))), 0xC7u);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(AnsiLower(packed('Q'))), static_cast<uintptr_t>('q'));

  EXPECT_TRUE(IsCharAlpha('\xE9'));
  EXPECT_FALSE(IsCharAlpha('\xD7'));  // multiplication sign
  EXPECT_TRUE(IsCharAlphaNumeric('7'));
  EXPECT_TRUE(IsCharUpper('\xC9'));
  EXPECT_TRUE(IsCharLower('\xDF'));
  // The literals are split because 'e' and 'E' are hex digits and would otherwise be read as part
  // of the \xDF escape.
  EXPECT_TRUE(tarn::AnsiEqualNoCase("Stra\xDF" "e\xC9", "STRA\xDF" "E\xE9"));
}

TEST(Strings, NextPrevStayInsideTheString) {
  const char* s = "ab";
  EXPECT_EQ(AnsiNext(s), s + 1);
  // Stepping forward from the terminator stays on it, and stepping back from the start stays at
  // the start, so neither can leave the string.
  EXPECT_EQ(AnsiNext(s + 2), s + 2);
  EXPECT_EQ(AnsiPrev(s, s + 1), s);
  EXPECT_EQ(AnsiPrev(s, s), s);
}

TEST(Strings, AnsiOemConversion) {
  char buf[32];
  AnsiToOem("K\xE4se \xE9t\xE9 \xC0 \xA3", buf);  // Käse été À £
  EXPECT_STREQ(buf, "K\x84se \x82t\x82 A \x9C");   // À has no OEM form: plain A
  // Characters with no counterpart are replaced by a lookalike, here '-' and '|', so converting
  // there and back does not always restore the text.
  OemToAnsi("\x84\x82\x9C\xC4\xB3", buf);            // ä é £ and two line-drawing characters
  EXPECT_STREQ(buf, "\xE4\xE9\xA3-|");
  char same[] = "\xE4\xFC";
  // Converts by count and not up to a terminator, with source and destination the same buffer.
  // That works in place because one byte becomes one byte.
  AnsiToOemBuff(same, same, 2);
  EXPECT_STREQ(same, "\x84\x81");
}
