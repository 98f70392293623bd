/*
 * Converts texts to numbers and dates and back under the field formats, with pictures, input masks
 * and country settings, and checks the messages for texts that are refused. The main tests are
 * tables: each case reads a text, compares the value in a form that does not depend on the format,
 * then formats the value again and compares that text too. The two texts may differ, as when "150"
 * comes back as "150%". Boxes are cleared before each of these cases, so that a refusal can be
 * held to exactly one box and a success to none.
 */
#include "engine/formats.h"

#include <cstring>
#include <string>

#include "engine_fixture.h"
#include "platform/numlib/country.h"

namespace {

using FormatsTest = enginetest::EngineTest;

// Builds the format of a field. The texts are copied without a length check, so a picture or mask
// given here must fit the record's arrays.
FieldFormat Field(int format, const char* picture = "", const char* mask = "", WORD country = COUNTRY_DEFAULT) {
  FieldFormat f;
  f.format = format;
  std::strcpy(f.picture, picture);
  // Without a mask text the record keeps its default mask setting.
  if (*mask) {
    f.mask = FMT_Picture;
    std::strcpy(f.maskPicture, mask);
  }
  f.country = CountryRecordFind(country);
  return f;
}

std::string Plain(const NUMBER& n) {
  // Names NULL outright, so that a failed comparison shows it apart from 0 and from an empty text.
  if (NumIsNull(&n)) return "NULL";
  char buf[64];
  NumToText(&n, buf, sizeof buf);
  return buf;
}

struct NumberCase {
  FieldFormat field;
  const char* text;
  const char* value;  // null: the text is refused
  const char* shown;  // the value formatted back
};

TEST_F(FormatsTest, NumbersToAndFromTextUnderEachFormatPictureAndMask) {
  // A percentage is read as hundredths with or without its sign: "12%" gives 0.12 and "150" gives
  // 1.5. Country 49 swaps the separators, so "1.234,5" is the same 1234.5 that "1,234.5" is by
  // default.
  const NumberCase kCases[] = {
      {Field(FMT_Unformatted), "1234.5", "1234.5", "1234.5"},
      {Field(FMT_Unformatted), "  -0.25 ", "-0.25", "-0.25"},
      {Field(FMT_Unformatted), "", "NULL", ""},
      {Field(FMT_Unformatted), "1.5E+3", "1500", "1500"},
      {Field(FMT_Unformatted), "12 apples", nullptr, nullptr},
      {Field(FMT_Currency), "$1,234.50", "1234.5", "$1,234.50"},
      {Field(FMT_Currency), "($5.00)", "-5", "($5.00)"},
      {Field(FMT_Decimal), "1,234.5", "1234.5", "1,234.5"},
      {Field(FMT_Decimal, "", "", 49), "1.234,5", "1234.5", "1.234,5"},
      {Field(FMT_Decimal), "abc", nullptr, nullptr},
      {Field(FMT_Percentage), "12%", "0.12", "12%"},
      {Field(FMT_Percentage), "150", "1.5", "150%"},
      {Field(FMT_Picture, "#,##0.00"), "1,234.50", "1234.5", "1,234.50"},
      {Field(FMT_Picture, "0.00;(0.00)"), "(3.25)", "-3.25", "(3.25)"},
      {Field(FMT_Unformatted, "", "(999) 999-9999"), "(555) 123-4567", "5551234567", "(555) 123-4567"},
      {Field(FMT_Decimal), "1.2E+3", "1200", "1,200"},  // the fallback picture reads exponents
      {Field(FMT_Date), "12", nullptr, nullptr},         // no number format
  };
  for (const NumberCase& c : kCases) {
    SCOPED_TRACE(std::string(c.text) + " as " + std::to_string(c.field.format));
    boxes.clear();
    NUMBER n;
    BOOL ok = FmtTextToNumberAs(c.field, &n, c.text, TRUE);
    if (!c.value) {
      EXPECT_FALSE(ok);
      // A refused text leaves NULL in the result, not whatever n held before.
      EXPECT_TRUE(NumIsNull(&n));
      ASSERT_EQ(1u, boxes.size());
      // A refused case has no value to format, and its shown text is null.
      continue;
    }
    ASSERT_TRUE(ok);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(c.value, Plain(n));
    char out[kValueTextBytes];
    ASSERT_TRUE(FmtFormatNumberAs(c.field, out, &n, TRUE));
    EXPECT_STREQ(c.shown, out);
  }
}

TEST_F(FormatsTest, LargeNumbersInAFieldTakeTheFallbackPicture) {
  NUMBER n;
  NumFromText(&n, "3000000000000000");
  char out[kValueTextBytes];
  // In a field, 3000000000000000 is written with an exponent whichever of these formats the field
  // has; even the currency sign is dropped.
  for (int format : {FMT_Unformatted, FMT_Decimal, FMT_Currency}) {
    ASSERT_TRUE(FmtFormatNumberAs(Field(format), out, &n, TRUE));
    EXPECT_STREQ("3.0E+15", out) << format;
  }
  // The same number with FALSE as the last argument keeps all its digits, so the short form
  // belongs to the TRUE calls.
  ASSERT_TRUE(FmtFormatNumberAs(Field(FMT_Decimal), out, &n, FALSE));
  EXPECT_STREQ("3,000,000,000,000,000", out);
  // This number, also of 16 digits, is still written in full: the change lies between it and
  // 3000000000000000, not at a count of digits.
  NumFromText(&n, "2147483647000000");
  ASSERT_TRUE(FmtFormatNumberAs(Field(FMT_Unformatted), out, &n, TRUE));
  EXPECT_STREQ("2147483647000000", out);
}

// The longest percentages a Number gives, its smallest and largest with
// every digit kept: the sign fits the field's text and reads back.
TEST_F(FormatsTest, TheLongestPercentagesKeepTheirSignWithinTheText) {
  for (const char* text : {"1.234567890123456789012E-62", "-1.234567890123456789012E+59"}) {
    SCOPED_TRACE(text);
    NUMBER n, back;
    ASSERT_EQ(NUM_OK, NumFromText(&n, text));
    // Eight bytes more than the formatter may use, filled with '#'. The byte at index
    // kValueTextBytes is the first beyond its buffer, and it must still be '#' afterwards.
    char out[kValueTextBytes + 8];
    std::memset(out, '#', sizeof out);
    ASSERT_TRUE(FmtFormatNumberAs(Field(FMT_Percentage), out, &n, FALSE));
    size_t length = std::strlen(out);
    // Must hold before the last character is looked at.
    ASSERT_LT(length, static_cast<size_t>(kValueTextBytes));
    EXPECT_EQ('%', out[length - 1]);
    EXPECT_EQ('#', out[kValueTextBytes]) << "nothing beyond the text's buffer";
    ASSERT_TRUE(FmtTextToNumberAs(Field(FMT_Percentage), &back, out, FALSE));
    EXPECT_EQ(Plain(n), Plain(back));
  }
}

struct DateCase {
  FieldFormat field;
  const char* text;
  const char* canonical;  // null: refused
  // The mark bits expected in the value's first byte: date only, time only, or 0 when the text
  // gave both.
  BYTE marks;
  const char* shown;
};

TEST_F(FormatsTest, DatesToAndFromTextUnderEachFormatAndPicture) {
  // A time alone is put on 1899-01-01 and marked as time only. The country decides the order of
  // day and month: "3/1/95" by default and "1/3/95" under country 44 are both 1 March 1995.
  const DateCase kCases[] = {
      {Field(FMT_Unformatted), "1995-03-01-13.45.00.000000", "1995-03-01-13.45.00.000000", 0,
       "1995-03-01-13.45.00.000000"},
      {Field(FMT_Unformatted), "1995-03-01", "1995-03-01-00.00.00.000000", NUM_MARK_DATE_ONLY,
       "1995-03-01-00.00.00.000000"},
      {Field(FMT_Unformatted), "3/1/1995 1:45 PM", "1995-03-01-13.45.00.000000", 0, "1995-03-01-13.45.00.000000"},
      {Field(FMT_Date), "3/1/95", "1995-03-01-00.00.00.000000", NUM_MARK_DATE_ONLY, "3/1/95"},
      {Field(FMT_Date, "", "", 44), "1/3/95", "1995-03-01-00.00.00.000000", NUM_MARK_DATE_ONLY, "01/03/95"},
      {Field(FMT_Time), "1:45:00 PM", "1899-01-01-13.45.00.000000", NUM_MARK_TIME_ONLY, "1:45:00 PM"},
      {Field(FMT_DateTime), "3/1/95 1:45:00 PM", "1995-03-01-13.45.00.000000", 0, "3/1/95 1:45:00 PM"},
      {Field(FMT_Picture, "dd.MM.yyyy"), "01.03.1995", "1995-03-01-00.00.00.000000", NUM_MARK_DATE_ONLY,
       "01.03.1995"},
      {Field(FMT_Picture, "yyyy MMMM d hh:mm"), "1995 March 1 13:45", "1995-03-01-13.45.00.000000", 0,
       "1995 March 1 13:45"},
      {Field(FMT_Date), "13/45/95", nullptr, 0, nullptr},
      {Field(FMT_Unformatted), "soon", nullptr, 0, nullptr},
      {Field(FMT_Decimal), "3/1/95", nullptr, 0, nullptr},
  };
  for (const DateCase& c : kCases) {
    SCOPED_TRACE(std::string(c.text) + " as " + std::to_string(c.field.format));
    boxes.clear();
    NUMBER d;
    BOOL ok = FmtTextToDateAs(c.field, &d, c.text, TRUE);
    if (!c.canonical) {
      EXPECT_FALSE(ok);
      ASSERT_EQ(1u, boxes.size());
      continue;
    }
    ASSERT_TRUE(ok);
    EXPECT_TRUE(boxes.empty());
    // Only the mark bits are compared; the rest of the byte is masked off.
    EXPECT_EQ(c.marks, d.b[0] & NUM_MARK_MASK);
    char out[kValueTextBytes];
    // The canonical text shows the whole value, including the century and the time that a shown
    // text such as "3/1/95" leaves out.
    FmtDateTimeToCanonicalText(out, &d);
    EXPECT_STREQ(c.canonical, out);
    ASSERT_TRUE(FmtDateToTextAs(c.field, out, &d));
    EXPECT_STREQ(c.shown, out);
  }
}

TEST_F(FormatsTest, BlankAndNullDates) {
  NUMBER d;
  ASSERT_TRUE(FmtTextToDateAs(Field(FMT_Date), &d, "  ", TRUE));
  // A blank text is accepted as NULL, yet the value still carries the mark of its format. The
  // whole byte is compared, so nothing but the mark may be in it.
  EXPECT_EQ(NUM_MARK_DATE_ONLY, d.b[0]);
  EXPECT_TRUE(NumIsNull(&d));
  ASSERT_TRUE(FmtTextToDateAs(Field(FMT_Time), &d, "", TRUE));
  EXPECT_EQ(NUM_MARK_TIME_ONLY, d.b[0]);
  ASSERT_TRUE(FmtTextToDateAs(Field(FMT_Unformatted), &d, "", TRUE));
  EXPECT_EQ(0, d.b[0]);
  // Starts as "x" to prove that a NULL date writes an empty text and does not just leave the
  // buffer alone.
  char out[kValueTextBytes] = "x";
  EXPECT_TRUE(FmtDateToTextAs(Field(FMT_Date), out, &d));
  EXPECT_STREQ("", out);
  FmtDateTimeToCanonicalText(out, &d);
  EXPECT_STREQ("", out);
}

TEST_F(FormatsTest, DateTimeLiterals) {
  const struct {
    const char* text;
    // The count of characters used, leading blanks included: "  1995-03-01)" gives 2 + 10 = 12. It
    // is 0 when the text does not start with a date literal, and -1 when it has the form of one
    // but names an impossible date or time, such as month 13.
    int read;
    const char* canonical;
  } kCases[] = {
      {"1995-03-01-13.45.00.000000", 26, "1995-03-01-13.45.00.000000"},
      {"1995-03-01", 10, "1995-03-01-00.00.00.000000"},
      {"1995-03-01 + 1", 10, "1995-03-01-00.00.00.000000"},
      {"  1995-03-01)", 12, "1995-03-01-00.00.00.000000"},
      {"1995-03-01-x", 10, "1995-03-01-00.00.00.000000"},  // the '-' stays for the next token
      {"1995/03/01", 0, ""},
      {"1995-03", 0, ""},
      {"x1995-03-01", 0, ""},
      {"1995-13-01", -1, ""},
      {"1995-03-01-25.00.00.000000", -1, ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    NUMBER d;
    EXPECT_EQ(c.read, FmtTextToDateTime(c.text, &d));
    char out[32];
    // Checked for the failures too: they must leave a NULL date, whose text is empty.
    FmtDateTimeToCanonicalText(out, &d);
    EXPECT_STREQ(c.canonical, out);
    if (c.read > 0) {
      // A literal gets no mark even when it has no time, unlike the same "1995-03-01" read through
      // FmtTextToDateAs, which is marked as date only.
      EXPECT_EQ(0, d.b[0] & NUM_MARK_MASK);
    }
  }
}

TEST_F(FormatsTest, NormalizingAndUnmaskingFieldTexts) {
  // Normalizing strips the signs and separators of the format but does not scale: "12 %" becomes
  // "12", where FmtTextToNumberAs would give 0.12. When the result is FALSE the text stays as it
  // was.
  const struct {
    FieldFormat field;
    const char* text;
    BOOL ok;
    const char* plain;
  } kCases[] = {
      {Field(FMT_Decimal), "1,234.50", TRUE, "1234.5"},
      {Field(FMT_Currency), "($1,234.00)", TRUE, "-1234"},
      {Field(FMT_Currency), "-$7.10", TRUE, "-7.1"},
      {Field(FMT_Percentage), "12 %", TRUE, "12"},
      {Field(FMT_Picture, "#,##0.00"), "9,876.00", TRUE, "9876"},
      {Field(FMT_Decimal), "1.5E+3", TRUE, "1.5E+3"},
      {Field(FMT_Unformatted), "1,234", FALSE, "1,234"},
      {Field(FMT_Decimal), "", FALSE, ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    char text[kValueTextBytes];
    // The text is rewritten in place, so each case needs a writable copy.
    std::strcpy(text, c.text);
    EXPECT_EQ(c.ok, FmtNormalizeNumberTextAs(c.field, text));
    EXPECT_STREQ(c.plain, text);
    NUMBER n;
    if (c.ok) {
      // The point of normalizing: what comes out can be read by NumFromText, which knows nothing
      // of the field's format.
      EXPECT_EQ(NUM_OK, NumFromText(&n, text));
    }
  }
  char text[kValueTextBytes] = "(555) 123-4567";
  // The result is the length of the text left after unmasking, here the ten digits. Without a
  // mask, as in the "abc" case below, the text is kept and its own length comes back.
  EXPECT_EQ(10, RunUnmaskTextAs(Field(FMT_Unformatted, "", "(999) 999-9999"), text));
  EXPECT_STREQ("5551234567", text);
  std::strcpy(text, "abc");
  EXPECT_EQ(3, RunUnmaskTextAs(Field(FMT_Unformatted), text));
}

TEST_F(FormatsTest, MessagesQuoteAtMost39Characters) {
  NUMBER n;
  std::string text(60, '7');
  // The leading 'x' makes the text no number; the other 59 characters are digits. The message must
  // stop after the first 39.
  text[0] = 'x';
  EXPECT_FALSE(FmtTextToNumber(0, &n, text.c_str(), TRUE));
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ("Invalid number value: " + text.substr(0, 39), boxes[0].text);
  EXPECT_FALSE(FmtTextToNumber(0, &n, "x", FALSE));  // quiet
  EXPECT_EQ(1u, boxes.size());
  EXPECT_EQ(nullptr, FmtGetCountryRecord(999));
  // The quiet call above added no box, so this is the second one, and back() finds it.
  EXPECT_EQ("Undefined country: 999", boxes.back().text);
  ASSERT_NE(nullptr, FmtGetCountryRecord(49));
  // The parts add up: 1 for a date, 2 for a time, 3 for a picture with both.
  EXPECT_EQ(3, FmtDateTimeParts(kCanonicalDateTimePicture));
  EXPECT_EQ(1, FmtDateTimeParts(kDateLiteralPicture));
  EXPECT_EQ(2, FmtDateTimeParts("hh:mm"));
}

}  // namespace
