/*
 * Calls the string, number and date built-ins by number through LibCallBuiltin and checks the
 * texts, counts and handles that come back. Plain and X wrap the two result styles, a receive
 * string with a count and a returned handle; each copies the bytes out and releases the handle
 * before the result is checked. Tests of many inputs run a table of cases through these helpers.
 * The double-byte test changes the text layer's mode, which is shared state, and sets it back as
 * its last step.
 */
#include "builtins_fixture.h"

#include "builtins/dyn_arrays.h"
#include "builtins/string_buffers.h"
#include "engine/arrays.h"
#include "platform/kernel/bytes.h"
#include "platform/numlib/text.h"
#include "string_test_support.h"

#include <string>

namespace {

using strtest::Bytes;
using strtest::Make;
using strtest::Num;
using strtest::Text;
using StringsTest = BuiltinsTest;

// Built-in numbers of the language tables.
enum : WORD {
  // The number picks the built-in at run time while the template arguments at the call give its
  // signature, so the compiler cannot notice when the two do not match.
  kLeft = 403, kLeftB = 404, kLeftX = 405, kLength = 445, kLop = 449, kLower = 464, kLowerX = 465, kMid = 466,
  kMidB = 467, kMidX = 468, kProper = 469, kProperX = 470, kRepeat = 471, kRepeatX = 472, kReplace = 473,
  kReplaceB = 474, kReplaceX = 475, kRight = 512, kRightB = 513, kRightX = 525, kScan = 540, kTrim = 551,
  kTrimX = 552, kUpper = 554, kUpperX = 555, kLengthB = 556, kFirstC = 395, kFull = 396, kHalf = 398,
  kToNumber = 549, kToDate = 548, kValidNumber = 402, kValidDate = 400, kValidDecimal = 401,
  kValidCurrency = 399, kNumberToStr = 347, kNumberToStrX = 348, kToChar = 345, kToHString = 346,
  kHStringToNumber = 251, kHigh = 319, kLow = 323, kVersion = 207, kTokenize = 550,
};

// The plain form through its receive String, and the X form.
struct Got {
  // Length of the text without its terminator. In double-byte mode kRight and kRepeat count
  // characters, so this can be less than text.size().
  LONG count;
  std::string text;
};
// The receive string goes last, after the caller's arguments. Callers spell out A so that a
// literal such as 3 is passed as the LONG the built-in takes and not as whatever type would be
// deduced from it.
template <class... A>
Got Plain(WORD number, A... args) {
  HSTRING slot = 0;
  LONG n = LibCallBuiltin<LONG, A..., HSTRING*>(number, args..., &slot);
  Got g{n, Bytes(slot)};
  HstrRelease(slot);
  return g;
}
template <class... A>
std::string X(WORD number, A... args) {
  HSTRING h = LibCallBuiltin<HSTRING, A...>(number, args...);
  std::string s = Bytes(h);
  HstrRelease(h);
  return s;
}

TEST_F(StringsTest, PartsOfAStringByCharacters) {
  struct Case {
    WORD plain, x;
    // For the left and right forms a is the length and b is unused; for kMid a is a zero-based
    // offset and b the length. A negative offset counts as 0, so -1,2 gives "ab", while a negative
    // length or an offset at or past the end gives "".
    LONG a, b;
    const char* part;
  } cases[] = {
      {kLeft, kLeftX, 3, 0, "abc"},   {kLeft, kLeftX, 0, 0, ""},       {kLeft, kLeftX, -2, 0, ""},
      {kLeft, kLeftX, 99, 0, "abcdef"}, {kRight, kRightX, 2, 0, "ef"}, {kRight, kRightX, 0, 0, ""},
      {kRight, kRightX, -1, 0, ""},   {kRight, kRightX, 9, 0, "abcdef"}, {kMid, kMidX, 2, 3, "cde"},
      {kMid, kMidX, 5, 1, "f"},       {kMid, kMidX, 6, 1, ""},         {kMid, kMidX, 9, 2, ""},
      {kMid, kMidX, -1, 2, "ab"},     {kMid, kMidX, 1, -2, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.plain) + " " + std::to_string(c.a) + "," + std::to_string(c.b));
    Got g = c.plain == kMid ? Plain<LPCSTR, LONG, LONG>(c.plain, "abcdef", c.a, c.b)
                            : Plain<LPCSTR, LONG>(c.plain, "abcdef", c.a);
    std::string x = c.plain == kMid ? X<LPCSTR, LONG, LONG>(c.x, "abcdef", c.a, c.b)
                                    : X<LPCSTR, LONG>(c.x, "abcdef", c.a);
    EXPECT_EQ(c.part, g.text);
    EXPECT_EQ(static_cast<LONG>(std::string(c.part).size()), g.count);
    EXPECT_EQ(c.part, x);
  }
  Got empty = Plain<LPCSTR, LONG, LONG>(kMid, "abc", 5, 2);
  EXPECT_EQ(0, empty.count);
  EXPECT_EQ("", empty.text);
}

// In a single-byte code page the byte forms cut where the character forms do.
TEST_F(StringsTest, BytePartsOfASingleByteText) {
  // Lengths past the end are clipped: kMidB 4,5 on six bytes leaves the two bytes "ef".
  struct Case {
    WORD number;
    LONG a, b;
    const char* part;
  } cases[] = {
      {kLeftB, 2, 0, "ab"},  {kLeftB, 9, 0, "abcdef"}, {kLeftB, -1, 0, ""},  {kRightB, 2, 0, "ef"},
      {kRightB, 7, 0, "abcdef"}, {kRightB, 0, 0, ""}, {kMidB, 4, 5, "ef"}, {kMidB, 6, 1, ""},
      {kMidB, -2, 2, "ab"},  {kMidB, 1, -1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.number) + " " + std::to_string(c.a) + "," + std::to_string(c.b));
    Got g = c.number == kMidB ? Plain<LPCSTR, LONG, LONG>(c.number, "abcdef", c.a, c.b)
                              : Plain<LPCSTR, LONG>(c.number, "abcdef", c.a);
    EXPECT_EQ(c.part, g.text);
    EXPECT_EQ(static_cast<LONG>(std::string(c.part).size()), g.count);
  }
}

TEST_F(StringsTest, WholeStringWork) {
  struct Case {
    WORD plain, x;
    // A literal is split after a hex escape when the next letter is itself a hex digit, as in
    // "\xDF" "e", because the escape would otherwise swallow that letter.
    const char* source;
    const char* result;
  } cases[] = {
      {kTrim, kTrimX, "  a   b  ", "a b"},   {kTrim, kTrimX, "   ", ""},     {kTrim, kTrimX, "", ""},
      {kProper, kProperX, "hello WORLD o'neil", "Hello World O'neil"},
      {kUpper, kUpperX, "stra\xDF" "e \xE0", "STRA\xDF" "E \xC0"}, {kLower, kLowerX, "\xC0" "B c", "\xE0" "b c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    Got g = Plain<LPCSTR>(c.plain, c.source);
    EXPECT_EQ(c.result, g.text);
    EXPECT_EQ(static_cast<LONG>(std::string(c.result).size()), g.count);
    EXPECT_EQ(c.result, X<LPCSTR>(c.x, c.source));
  }
  // The extra parentheses keep the commas of the template arguments from splitting the macro's
  // arguments.
  EXPECT_EQ("ababab", (X<LPCSTR, LONG>(kRepeatX, "ab", 3)));
  EXPECT_EQ(6, (Plain<LPCSTR, LONG>(kRepeat, "ab", 3).count));
  EXPECT_EQ("", (X<LPCSTR, LONG>(kRepeatX, "ab", -1)));
  // Two bytes repeated 200000000 times would need 400000000 bytes; the answer is a count of 0.
  EXPECT_EQ(0, (Plain<LPCSTR, LONG>(kRepeat, "ab", 200000000).count)) << "beyond what a string may hold";
  EXPECT_EQ("aXYdef", (X<LPCSTR, LONG, LONG, LPCSTR>(kReplaceX, "abcdef", 1, 2, "XY")));
  // An offset past the end appends the new text, and a negative one counts as 0, so -3,1 with an
  // empty replacement below removes just the "a".
  EXPECT_EQ("abcdefZ", (X<LPCSTR, LONG, LONG, LPCSTR>(kReplaceX, "abcdef", 10, 2, "Z")));
  Got r = Plain<LPCSTR, LONG, LONG, LPCSTR>(kReplace, "abcdef", -3, 1, "");
  EXPECT_EQ("bcdef", r.text);
  EXPECT_EQ(5, r.count);
  EXPECT_EQ(6, (LibCallBuiltin<LONG, LPCSTR>(kLength, "abcdef")));
  HSTRING none = 0;
  // This built-in also takes a receive string. For an empty text it leaves the slot at 0, so there
  // is nothing to release.
  EXPECT_EQ(0, (LibCallBuiltin<LONG, LPCSTR, HSTRING*>(kLengthB, "", &none)));
  EXPECT_EQ(0u, none);
}

TEST_F(StringsTest, DoubleByteCharactersCountAsOneAndAreNeverSplit) {
  // Keep the checks in this test to EXPECT: a failing ASSERT would return early and skip the
  // switch back at the end.
  TxtSetMultiByte(TRUE);
  // Six bytes, four characters: 61, 82 A0, 62, 83 40. The last trail byte, 40, is also a valid
  // single-byte character, so boundaries can only be found by reading from the front.
  const char* s = "a\x82\xA0" "b\x83\x40";  // a, one double-byte character, b, another
  EXPECT_EQ(4, (LibCallBuiltin<LONG, LPCSTR>(kLength, s)));
  HSTRING none = 0;
  EXPECT_EQ(6, (LibCallBuiltin<LONG, LPCSTR, HSTRING*>(kLengthB, s, &none)));
  EXPECT_EQ("a\x82\xA0", (X<LPCSTR, LONG>(kLeftX, s, 2)));
  Got b = Plain<LPCSTR, LONG>(kLeftB, s, 2);
  EXPECT_EQ("a", b.text) << "the cut moves left of the lead byte";
  EXPECT_EQ(1, b.count);
  EXPECT_EQ("\x82\xA0" "b", (X<LPCSTR, LONG, LONG>(kMidX, s, 1, 2)));
  EXPECT_EQ("\x82\xA0" "b\x83\x40", (X<LPCSTR, LONG, LONG>(kMidX, s, 1, 99)));
  EXPECT_EQ("", (X<LPCSTR, LONG, LONG>(kMidX, s, 4, 1)));
  EXPECT_EQ("b\x83\x40", (X<LPCSTR, LONG>(kRightX, s, 2)));
  EXPECT_EQ(s, (X<LPCSTR, LONG>(kRightX, s, 9)));
  // Three characters from the right are five bytes, yet the count is 3.
  Got right = Plain<LPCSTR, LONG>(kRight, s, 3);
  EXPECT_EQ("\x82\xA0" "b\x83\x40", right.text);
  EXPECT_EQ(3, right.count);
  // The last three bytes begin at offset 3, on the "b", so this cut needs no moving.
  EXPECT_EQ("b\x83\x40", (Plain<LPCSTR, LONG>(kRightB, s, 3).text));
  EXPECT_EQ("\x82\xA0", (Plain<LPCSTR, LONG, LONG>(kMidB, s, 1, 2).text));
  EXPECT_EQ("aZb\x83\x40", (Plain<LPCSTR, LONG, LONG, LPCSTR>(kReplaceB, s, 1, 2, "Z").text));
  Got rep = Plain<LPCSTR, LONG>(kRepeat, "\x82\xA0", 3);
  EXPECT_EQ(3, rep.count) << "characters on a multi-byte system";
  EXPECT_EQ("A\x82\xA0" "B", (X<LPCSTR>(kUpperX, "a\x82\xA0" "b"))) << "double-byte characters keep their case";
  EXPECT_EQ(s, (Plain<LPCSTR>(kFull, s).text));
  EXPECT_EQ(s, (Plain<LPCSTR>(kHalf, s).text));

  // The explicit length 4 takes in the literal's terminator, which Make expects among its bytes.
  HSTRING slot = Make(std::string("\x82\xA0z", 4));
  LONG code = 0;
  EXPECT_TRUE((LibCallBuiltin<BOOL, HSTRING*, LONG*>(kFirstC, &slot, &code)));
  // The lead byte is the high half of the code: 0x82 * 256 + 0xA0. kToChar below turns the same
  // code back into the two bytes, lead byte first.
  EXPECT_EQ(0x82A0, code);
  EXPECT_EQ("z", Bytes(slot));
  HstrRelease(slot);
  NUMBER wide;
  NumFromLong(&wide, 0x82A0);
  EXPECT_EQ("\x82\xA0", (X<const BYTE*>(kToChar, wide.b)));
  TxtSetMultiByte(FALSE);
}

TEST_F(StringsTest, LopAndFirstCharacterTakeTheFrontOff) {
  HSTRING slot = Make(std::string("abc", 4));
  EXPECT_EQ('a', (LibCallBuiltin<LONG, HSTRING*>(kLop, &slot)));
  EXPECT_EQ("bc", Bytes(slot));
  LONG code = 0;
  EXPECT_TRUE((LibCallBuiltin<BOOL, HSTRING*, LONG*>(kFirstC, &slot, &code)));
  EXPECT_EQ('b', code);
  EXPECT_EQ("c", Bytes(slot));
  HstrRelease(slot);

  HSTRING empty = 0;
  // Handle 0 reads as an empty text: code 0, success, and the slot stays 0. A string without even
  // a terminator is a different case and fails below with -1 or FALSE.
  EXPECT_EQ(0, (LibCallBuiltin<LONG, HSTRING*>(kLop, &empty)));
  EXPECT_EQ(0u, empty);
  EXPECT_TRUE((LibCallBuiltin<BOOL, HSTRING*, LONG*>(kFirstC, &empty, &code)));
  EXPECT_EQ(0, code);

  HSTRING none = 0;
  ASSERT_TRUE(LibStrNewBuffer(&none, 0));  // a string of no length at all
  EXPECT_EQ(-1, (LibCallBuiltin<LONG, HSTRING*>(kLop, &none)));
  EXPECT_FALSE((LibCallBuiltin<BOOL, HSTRING*, LONG*>(kFirstC, &none, &code)));
  HstrRelease(none);

  // A string another holder shares is replaced, never changed under it.
  HSTRING shared = Make(std::string("xy", 3));
  // shared and mine hold the same handle with one reference each. After the call mine names
  // another string, so both have to be released.
  HstrAddRef(shared);
  HSTRING mine = shared;
  EXPECT_EQ('x', (LibCallBuiltin<LONG, HSTRING*>(kLop, &mine)));
  EXPECT_EQ("xy", Bytes(shared));
  EXPECT_EQ("y", Bytes(mine));
  HstrRelease(mine);
  HstrRelease(shared);
}

TEST_F(StringsTest, ScanFindsPatternsWithoutCase) {
  struct Case {
    const char* text;
    const char* pattern;
    // Zero-based offset of the first match, or -1. In a pattern _ stands for one character, % for
    // any run and a backslash takes the next character literally: "c%c" matches "abcabc" from
    // offset 2. \xC9 and \xE9 match as a case pair, but \xFF and \xDF do not, although they also
    // differ by 0x20.
    LONG at;
  } cases[] = {{"Hello World", "world", 6}, {"abc", "x", -1}, {"abc", "a_c", 0},
               {"abcabc", "c%c", 2},       {"", "a", -1},  {"abc", "", 0},
               {"aaB", "AB", 1},           {"x1y1z", "1z", 3}, {"abcde", "DE", 3},
               {"ab", "abc", -1},          {"a%b", "\\%b", 1}, {"caf\xC9", "\xE9", 3},
               {"\xFF\xDF", "\xDF", 1}};
  for (const Case& c : cases)
    EXPECT_EQ(c.at, (LibCallBuiltin<LONG, LPCSTR, LPCSTR>(kScan, c.text, c.pattern))) << c.text << " " << c.pattern;
}

TEST_F(StringsTest, TokensGoIntoAStringArrayFromIndexZero) {
  LONG array = LibDynArrayCreate(kDtString);
  // Filling index 5 makes the array six elements long, so the checks can tell an untouched array
  // (6) from one cut down to its tokens (4).
  ASSERT_TRUE(LibArrayPutText(array, 5, "old", 3));
  EXPECT_EQ(0, (LibCallBuiltin<LONG, LPCSTR, LPCSTR, LPCSTR, LONG>(kTokenize, "", " ", ",", array)));
  EXPECT_EQ(6, ArrGetInfo(static_cast<WORD>(array), nullptr, nullptr, nullptr, nullptr)) << "left alone";

  // Spaces are skipped only in front of a token and commas end one. Two commas in a row give an
  // empty token, and the space after "d" stays.
  EXPECT_EQ(4, (LibCallBuiltin<LONG, LPCSTR, LPCSTR, LPCSTR, LONG>(kTokenize, " a, bc,,d ", " ", ",", array)));
  EXPECT_EQ(4, ArrGetInfo(static_cast<WORD>(array), nullptr, nullptr, nullptr, nullptr)) << "the tokens alone";
  const char* want[] = {"a", "bc", "", "d "};
  for (LONG i = 0; i < 4; ++i) {
    WORD got = 4;
    BYTE slot[4] = {};
    ASSERT_TRUE(ArrGetElement(&got, slot, i, static_cast<WORD>(array)));
    EXPECT_EQ(want[i], Bytes(tarn::get32(slot))) << i;
  }
  LONG numbers = LibDynArrayCreate(kDtNumber);
  // An array of Numbers takes no tokens, so the count is 0.
  EXPECT_EQ(0, (LibCallBuiltin<LONG, LPCSTR, LPCSTR, LPCSTR, LONG>(kTokenize, "a,b", "", ",", numbers)));
  ArrFreeAll();
}

TEST_F(StringsTest, TextsBecomeNumbersAndDates) {
  struct Case {
    const char* text;
    const char* number;  // "NULL" when neither parse takes it
    // Held apart from the number because conversion accepts more than this check does: "$1,234.50"
    // becomes 1234.5 but is not a valid number.
    BOOL validNumber;
  } cases[] = {{"12.5", "12.5", TRUE},        {" -3 ", "-3", TRUE},    {"1,234.5", "1234.5", TRUE},
               {"$1,234.50", "1234.5", FALSE}, {"abc", "NULL", FALSE}, {"", "NULL", FALSE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    BYTE out[13];
    EXPECT_EQ(c.number, Text(LibCallBuiltin<BYTE*, LPCSTR, BYTE*>(kToNumber, c.text, out)));
    EXPECT_EQ(c.validNumber, (LibCallBuiltin<BOOL, LPCSTR>(kValidNumber, c.text)));
  }
  struct Digits {
    WORD number;
    const char* text;
    // Precision limits the digits in total and scale those after the point. "1234.5" passes 6,3
    // with five digits in all, although its four whole digits exceed 6 - 3.
    LONG precision, scale;
    BOOL valid;
  } digits[] = {{kValidDecimal, "123.45", 5, 2, TRUE},    {kValidDecimal, "123.456", 5, 2, FALSE},
                {kValidDecimal, "123456", 3, 0, FALSE},   {kValidDecimal, "1234.5", 6, 3, TRUE},
                {kValidDecimal, "12", -1, 0, FALSE},      {kValidDecimal, "x", 5, 2, FALSE},
                {kValidCurrency, "$12.50", 4, 2, TRUE},   {kValidCurrency, "$12.505", 5, 2, FALSE}};
  for (const Digits& d : digits)
    EXPECT_EQ(d.valid, (LibCallBuiltin<BOOL, LPCSTR, LONG, LONG>(d.number, d.text, d.precision, d.scale)))
        << d.text << " " << d.precision << "," << d.scale;

  BYTE out[13];
  // A time alone gets the day 1899-01-01; the mark bits in the Number's first byte are what tell
  // it from a real date.
  NUMBER date = strtest::At(LibCallBuiltin<BYTE*, LPCSTR, BYTE*>(kToDate, "10:30", out));
  DATEREC rec;
  ASSERT_TRUE(DateBreak(&date, &rec));
  EXPECT_EQ(1899, rec.year);
  EXPECT_EQ(1, rec.month);
  EXPECT_EQ(1, rec.day);
  EXPECT_EQ(10, rec.hour);
  EXPECT_EQ(30, rec.minute);
  EXPECT_EQ(NUM_MARK_TIME_ONLY, date.b[0] & NUM_MARK_MASK);
  date = strtest::At(LibCallBuiltin<BYTE*, LPCSTR, BYTE*>(kToDate, "2026-12-28", out));
  ASSERT_TRUE(DateBreak(&date, &rec));
  EXPECT_EQ(2026, rec.year);
  EXPECT_EQ(NUM_MARK_DATE_ONLY, date.b[0] & NUM_MARK_MASK);
  EXPECT_EQ("NULL", Text(LibCallBuiltin<BYTE*, LPCSTR, BYTE*>(kToDate, "2026-02-30", out)));
  EXPECT_TRUE((LibCallBuiltin<BOOL, LPCSTR>(kValidDate, "2026-12-28-10.30.00.000000")));
  EXPECT_FALSE((LibCallBuiltin<BOOL, LPCSTR>(kValidDate, "soon")));
}

TEST_F(StringsTest, NumbersBecomeTextWithTheirDecimalPlaces) {
  struct Case {
    const char* number;  // null: the NULL Number
    // Negative counts act as 0, so 2.5 with -3 gives "3". Halves round away from zero: -0.125 with
    // 2 gives "-0.13".
    LONG decimals;
    const char* text;
  } cases[] = {
      {"42", 0, "42"}, {"10", 2, "10.00"}, {"1234567", 0, "1234567"}, {"2.5", -3, "3"},
      {"-0.125", 2, "-0.13"}, {nullptr, 2, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number ? c.number : "NULL");
    NUMBER n = Num(c.number);
    EXPECT_EQ(c.text, (X<const BYTE*, LONG>(kNumberToStrX, n.b, c.decimals)));
    Got g = Plain<const BYTE*, LONG>(kNumberToStr, n.b, c.decimals);
    EXPECT_EQ(c.text, g.text);
    EXPECT_EQ(static_cast<LONG>(std::string(c.text).size()), g.count);
  }
  NUMBER a = Num("65"), zero = Num("0");
  EXPECT_EQ("A", (X<const BYTE*>(kToChar, a.b)));
  // Code 0 gives handle 0, not a string holding a zero character.
  EXPECT_EQ(0u, (LibCallBuiltin<HSTRING, const BYTE*>(kToChar, zero.b)));
}

TEST_F(StringsTest, StringHandlesTravelAsNumbers) {
  HSTRING h = Make(std::string("kept", 5));
  HstrAddRef(h);  // the reference handed to the built-in
  // The built-in drops one reference only while another remains: the count goes from 2 to 1 here
  // and stays 1 on the next call, so the handle in the number still names a live string.
  EXPECT_EQ(static_cast<LONG>(h), (LibCallBuiltin<LONG, HSTRING>(kHStringToNumber, h)));
  EXPECT_EQ(1, HSGetRef(h)) << "the other reference went";
  EXPECT_EQ(static_cast<LONG>(h), (LibCallBuiltin<LONG, HSTRING>(kHStringToNumber, h)));
  EXPECT_EQ(1, HSGetRef(h)) << "the last reference stays";

  NUMBER n;
  NumFromULong(&n, h);
  // The way back adds a reference, 1 to 2, which is why back and h are each released.
  HSTRING back = LibCallBuiltin<HSTRING, const BYTE*>(kToHString, n.b);
  EXPECT_EQ(h, back);
  EXPECT_EQ(2, HSGetRef(h));
  EXPECT_EQ("kept", Bytes(back));
  HstrRelease(back);
  HstrRelease(h);
  NumFromULong(&n, h);  // freed now
  EXPECT_EQ(0u, (LibCallBuiltin<HSTRING, const BYTE*>(kToHString, n.b))) << "names no live string";
  NUMBER odd = Num("12345");
  EXPECT_EQ(0u, (LibCallBuiltin<HSTRING, const BYTE*>(kToHString, odd.b)));

  BYTE out[13];
  // The halves are unsigned: 0x1234 is 4660, 0x5678 is 22136, and the low half of -1 is 65535.
  EXPECT_EQ("4660", Text(LibCallBuiltin<BYTE*, LONG, BYTE*>(kHigh, 0x12345678, out)));
  EXPECT_EQ("22136", Text(LibCallBuiltin<BYTE*, LONG, BYTE*>(kLow, 0x12345678, out)));
  EXPECT_EQ("65535", Text(LibCallBuiltin<BYTE*, LONG, BYTE*>(kLow, -1, out)));
  EXPECT_EQ(410, LibCallBuiltin<LONG>(kVersion));
}

}  // namespace
