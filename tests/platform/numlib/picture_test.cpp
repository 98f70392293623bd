// Pictures: every picture the system uses formats and parses back, the
// picture block's kinds, and the country rules.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/numlib/picture.h"

namespace {

// Turns a literal into a NUMBER for the tests below. A failed parse is recorded with its text but
// does not stop the test, because ASSERT macros cannot be used in a function that returns a value.
NUMBER num(const char* text) {
  NUMBER n;
  EXPECT_EQ(NumFromText(&n, text), NUM_OK) << text;
  return n;
}

// Looks the country up by code and unpacks its record into a COUNTRYFMT. The code must be in the
// table: the lookup gives null for an unknown one such as 999, and the result is passed on
// unchecked.
COUNTRYFMT country(WORD code) {
  COUNTRYFMT c;
  CountryRecordRead(&c, CountryRecordFind(code));
  return c;
}

// Takes the parts year first, but DATEREC itself starts with month, day, year, so rec(1995, 3, 1)
// builds {3, 1, 1995, 0, 0, 0, 0}. Microseconds go up to 999999 and so need a DWORD.
DATEREC rec(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int us = 0) {
  return DATEREC{WORD(mo), WORD(d), WORD(y), WORD(h), WORD(mi), WORD(s), DWORD(us)};
}

// A refused format comes back as "(failed)", so it shows up as a plain text mismatch in the
// caller's EXPECT_EQ. Code 1, the default, gives the dollar, comma and period formats.
std::string fmtNum(const char* value, const char* picture, WORD code = 1) {
  NUMBER n = num(value);
  COUNTRYFMT c = country(code);
  char buf[128];
  if (!PicFormatNumberText(&n, picture, &c, buf, sizeof buf)) return "(failed)";
  return buf;
}

// Works like fmtNum, but with country 1 fixed, so the names and separators expected by the callers
// are those of that country.
std::string fmtDate(const DATEREC& d, const char* picture) {
  COUNTRYFMT c = country(1);
  char buf[128];
  if (!PicFormatDateText(&d, picture, &c, buf, sizeof buf)) return "(failed)";
  return buf;
}

TEST(NumberPicture, FormatsAndReadsBack) {
  struct {
    const char* picture;
    const char* value;
    // The text after rounding to the places shown. 9.996 rounds up to 10.00 and is normalized
    // again to 1.0E+1, 999.5 carries into a new group as 1,000, 0.125 becomes 12.5 and then 13%,
    // and -0.004 rounds to zero and loses its sign.
    const char* text;
  } cases[] = {
      {"0.0#E+0#", "12345.678", "1.23E+4"},
      {"0.0#E+0#", "-0.000123", "-1.23E-4"},
      {"0.0#E+0#", "9.996", "1.0E+1"},
      {"0.0#E+0#", "3000000000000000000", "3.0E+18"},
      {"#,##0.00", "1234567.891", "1,234,567.89"},
      {"#,##0.00", "-0.004", "0.00"},
      {"#,##0", "999.5", "1,000"},
      {"0.000", "2.5", "2.500"},
      {"#.##", "0.5", ".5"},
      {"0%", "0.125", "13%"},
      {"0.00%", "0.12", "12.00%"},
      {"$#,##0.00;($#,##0.00)", "-1234.5", "($1,234.50)"},
      {"$#,##0.00;($#,##0.00)", "1234.5", "$1,234.50"},
      {"0.00;-0.00;'zero'", "0", "zero"},
      {"0.00E+00", "0.000015", "1.50E-05"},
      {"'No. '000", "7", "No. 007"},
  };
  for (const auto& c : cases) {
    std::string text = fmtNum(c.value, c.picture);
    EXPECT_EQ(text, c.text) << c.picture << " " << c.value;
    if (std::string(c.text) == "zero") continue;  // a literal zero text has no digits to read
    COUNTRYFMT us = country(1);
    NUMBER back;
    // The original value cannot be compared here: 12345.678 is shown as 1.23E+4 and reads back as
    // 12300. A failed parse ends the test, since back is formatted next.
    ASSERT_EQ(PicParseNumberText(text.c_str(), c.picture, &us, &back), 1) << c.picture << " " << text;
    // The text read back is the value shown: formatting it again gives the same text.
    char again[128];
    ASSERT_TRUE(PicFormatNumberText(&back, c.picture, &us, again, sizeof again));
    EXPECT_EQ(again, text) << c.picture;
  }
}

TEST(NumberPicture, ExactValuesRoundTrip) {
  // Values that a picture shows in full read back to the same Number.
  struct {
    const char* picture;
    // Each value has no more digits than its picture shows, so nothing is rounded away. 0.1234 is
    // shown as 12.34% and must be divided by 100 again, and -0.5 goes through the parenthesized
    // section, so its sign has to be recovered from the parentheses.
    const char* value;
  } cases[] = {{"0.0#E+0#", "1.25E+30"}, {"0.0#E+0#", "-4.5E-12"}, {"#,##0.00", "-98765.43"},
               {"0.00%", "0.1234"}, {"$#,##0.00;($#,##0.00)", "-0.5"}, {"0.000", "0"}};
  COUNTRYFMT us = country(1);
  for (const auto& c : cases) {
    NUMBER v = num(c.value), back;
    char text[128];
    ASSERT_TRUE(PicFormatNumberText(&v, c.picture, &us, text, sizeof text));
    ASSERT_EQ(PicParseNumberText(text, c.picture, &us, &back), 1) << text;
    // Compares the numbers and not their texts, which is stricter than the test above and possible
    // only because no digit was lost.
    EXPECT_EQ(NumCompare(&v, &back), 0) << c.picture << " " << text;
  }
}

TEST(NumberPicture, RejectsBadPicturesAndText) {
  // In order: an empty picture, one without a digit place, an unclosed quote, four sections where
  // three are the most used above, and a backslash with nothing after it.
  for (const char* bad : {"", "abc", "'0.00", "0;0;0;0", "\\"}) {
    PICBLOCK pb;
    // Each block in these tests is cleared before it is filled, so that the fields a test does not
    // set have a known state.
    PicClear(&pb);
    pb.picture = bad;
    EXPECT_FALSE(PicIsValidNumberPicture(&pb)) << bad;
  }
  COUNTRYFMT us = country(1);
  NUMBER n;
  // Text that has no number, a second decimal point, nothing at all or a trailing letter gives 0.
  // The whole text has to fit, so "12x" is not read as 12.
  for (const char* bad : {"abc", "1.2.3", "", "12x"}) EXPECT_EQ(PicParseNumberText(bad, "#,##0.00", &us, &n), 0) << bad;
}

TEST(NumberPicture, CountrySeparators) {
  // The picture stays in its stored form, with a comma for groups and a period for decimals. Only
  // the output takes the separators of country 49.
  EXPECT_EQ(fmtNum("1234567.891", "#,##0.00", 49), "1.234.567,89");
  COUNTRYFMT de = country(49);
  NUMBER n;
  // One decimal is enough although the picture shows two: reading is less strict about the number
  // of places than formatting is.
  ASSERT_EQ(PicParseNumberText("1.234,5", "#,##0.00", &de, &n), 1);
  NUMBER want = num("1234.5");
  EXPECT_EQ(NumCompare(&n, &want), 0);
  char buf[64];
  // The two separators change places outside the quotes only, so the picture can be shown to a
  // user in the country's own form and turned back without loss.
  ASSERT_TRUE(PicToDisplayForm("#,##0.00' ,.'", CountryRecordFind(49), buf, sizeof buf));
  EXPECT_STREQ(buf, "#.##0,00' ,.'");  // quoted text keeps its characters
  // The same buffer is source and target, so the conversion has to work in place.
  ASSERT_TRUE(PicToStoredForm(buf, CountryRecordFind(49), buf, sizeof buf));
  EXPECT_STREQ(buf, "#,##0.00' ,.'");
  EXPECT_TRUE(PicIsStoredForm(buf));
}

TEST(PictureBlock, DecimalAndCurrencyKinds) {
  struct {
    WORD kind;
    WORD country;
    const char* value;
    // Only the plain number kind follows this count. The currency rows pass 0 and still expect two
    // decimals, as in $1,234.50, and PIC_ALL_DECIMALS keeps the digits the value has.
    WORD decimals;
    // Zero means no grouping for the plain number kind. The currency rows also pass 0 but are
    // grouped by their country's rules, with a period for 49 and a blank for 33.
    char thousand;
    // The pound sign literal is split in two because a hex escape takes in all the hex digits that
    // follow, and the 2 of "2.00" would become part of it.
    const char* text;
  } cases[] = {
      {PIC_NUMBER, 1, "1234.5", 2, ',', "1,234.50"},
      {PIC_NUMBER, 1, "-0.25", PIC_ALL_DECIMALS, 0, "-0.25"},
      {PIC_NUMBER, 1, "1e30", PIC_ALL_DECIMALS, 0, "1E+30"},
      {PIC_NUMBER, 1, "7", 0, 0, "7"},
      {PIC_CURRENCY, 1, "1234.5", 0, 0, "$1,234.50"},
      {PIC_CURRENCY, 1, "-1234.5", 0, 0, "($1,234.50)"},
      {PIC_CURRENCY, 44, "-2", 0, 0, "-\xA3" "2.00"},
      {PIC_CURRENCY, 49, "-1234.5", 0, 0, "-1.234,50 DM"},
      {PIC_CURRENCY, 33, "1234.5", 0, 0, "1 234,50 F"},
  };
  for (const auto& c : cases) {
    PICBLOCK pb;
    PicClear(&pb);
    char out[64];
    pb.kind = c.kind;
    // The block takes the packed country record itself, not the COUNTRYFMT that the text functions
    // above are given.
    pb.country = CountryRecordFind(c.country);
    pb.number = num(c.value);
    pb.decimals = c.decimals;
    pb.thousandSep = c.thousand;
    pb.leadZero = 1;
    // The caller supplies the output buffer, and out must outlive the parse below, which reads the
    // same text.
    pb.output = out;
    pb.outSize = sizeof out;
    pb.flags = PICF_NUMBER;
    ASSERT_TRUE(PicFormatNumber(&pb)) << c.value;
    EXPECT_STREQ(out, c.text) << c.value;
    // A fresh block for reading, so that nothing left over from formatting, such as the number,
    // can make the parse look right. It needs the kind, the country, the group separator and the
    // text.
    PICBLOCK in;
    PicClear(&in);
    in.kind = c.kind;
    in.country = pb.country;
    in.thousandSep = c.thousand;
    in.input = out;
    ASSERT_EQ(PicParseNumber(&in), 1) << out;
    NUMBER want = num(c.value);
    // The text holds only the decimals shown, so the expected value is rounded the same way: two
    // places for currency, otherwise the row's own count. PIC_ALL_DECIMALS is a marker and not a
    // count, so it must not reach NumRound.
    if (c.kind == PIC_CURRENCY || c.decimals != PIC_ALL_DECIMALS) NumRound(&want, c.kind == PIC_CURRENCY ? 2 : c.decimals);
    EXPECT_EQ(NumCompare(&in.number, &want), 0) << out;
  }
  PICBLOCK small;
  PicClear(&small);
  // "123456" needs six characters and a terminator, seven bytes against the four here. The format
  // must fail as a whole and not hand back a shortened number.
  char tiny[4];
  small.kind = PIC_NUMBER;
  small.number = num("123456");
  small.output = tiny;
  small.outSize = sizeof tiny;
  EXPECT_FALSE(PicFormatNumber(&small));  // never past the buffer
}

TEST(DatePicture, FormatsAndReadsBack) {
  // The seven parts all have different values, so a mix-up between two of them shows in the text.
  // The one-digit month, day and second also tell padded places from unpadded ones.
  DATEREC d = rec(1995, 3, 1, 13, 45, 7, 123456);
  struct {
    // The length and position of a run give its meaning. After the hours mm is minutes, mmm is
    // milliseconds, where 123456 is cut to 123, and mmmmmm is microseconds. MM is the month, and
    // AMPM turns hour 13 into 1.
    const char* picture;
    const char* text;
  } cases[] = {
      {"yyyy-MM-dd-hhhh.mm.ss.mmmmmm", "1995-03-01-13.45.07.123456"},
      {"yyyy-MM-dd", "1995-03-01"},
      {"hhhh.mm.ss.mmmmmm", "13.45.07.123456"},
      {"hhhh:mm:ss", "13:45:07"},
      {"MM/dd/yy", "03/01/95"},
      {"dd.MM.yy", "01.03.95"},
      {"M/d/yy", "3/1/95"},
      {"dddd, MMMM dd, yyyy", "Wednesday, March 01, 1995"},
      {"ddd d MMM yyyy", "Wed 1 Mar 1995"},
      {"h:mm AMPM", "1:45 PM"},
      {"hh:mm:ss.mmm", "13:45:07.123"},
      {"'at' HH'h'mm", "at 13h45"},
  };
  COUNTRYFMT us = country(1);
  for (const auto& c : cases) {
    ASSERT_TRUE(PicIsValidDatePicture(c.picture)) << c.picture;
    std::string text = fmtDate(d, c.picture);
    EXPECT_EQ(text, c.text) << c.picture;
    // A picture may lack some parts, so the record starts from 1899-01-01 at midnight and the
    // parse has a defined value to leave in them.
    DATEREC back = rec(1899, 1, 1);
    BOOL hasDate = FALSE, hasTime = FALSE;
    ASSERT_EQ(PicParseDateText(text.c_str(), c.picture, &us, PIC_DATETIME, &back, &hasDate, &hasTime), 1) << c.picture;
    char buf[128];
    ASSERT_TRUE(PicFormatDateText(&back, c.picture, &us, buf, sizeof buf));
    // Compares texts, because "M/d/yy" loses the time and "h:mm AMPM" the date and seconds, so the
    // record itself cannot equal d.
    EXPECT_EQ(std::string(buf), text) << c.picture;
  }
  // The full picture keeps every part.
  DATEREC back = rec(1, 1, 1);
  BOOL hd, ht;
  ASSERT_EQ(PicParseDateText("1995-03-01-13.45.07.123456", "yyyy-MM-dd-hhhh.mm.ss.mmmmmm", &us, PIC_DATETIME, &back, &hd, &ht), 1);
  // The byte compare takes in every field at once, down to the microseconds, which only works here
  // because the picture shows all of them.
  EXPECT_EQ(std::memcmp(&back, &d, sizeof d), 0);
  EXPECT_TRUE(hd && ht);
}

TEST(DatePicture, ParseFailuresAndBadShapes) {
  COUNTRYFMT us = country(1);
  DATEREC r = rec(1899, 1, 1);
  BOOL hd, ht;
  // The result tells two failures apart. 0 means the text does not have the picture's shape, as
  // with slashes for hyphens or a trailing x. -1 means the shape fits but the value cannot exist,
  // as with month 13, 29 February 1995 or hour 25.
  EXPECT_EQ(PicParseDateText("1995/03/01", "yyyy-MM-dd", &us, PIC_DATE, &r, &hd, &ht), 0);
  EXPECT_EQ(PicParseDateText("1995-13-01", "yyyy-MM-dd", &us, PIC_DATE, &r, &hd, &ht), -1);
  EXPECT_EQ(PicParseDateText("1995-02-29", "yyyy-MM-dd", &us, PIC_DATE, &r, &hd, &ht), -1);
  EXPECT_EQ(PicParseDateText("1995-03-01x", "yyyy-MM-dd", &us, PIC_DATE, &r, &hd, &ht), 0);
  EXPECT_EQ(PicParseDateText("25.61.00.000000", "hhhh.mm.ss.mmmmmm", &us, PIC_TIME, &r, &hd, &ht), -1);
  for (const char* bad : {"", "!#@", "'yyyy", "\\"}) EXPECT_FALSE(PicIsValidDatePicture(bad)) << bad;
}

TEST(DatePicture, FreeFormTextByCountry) {
  struct {
    WORD country;
    WORD kind;
    const char* text;
    // The complete record expected, including the parts the text does not give, which stay at
    // 1899-01-01 and midnight. "12:30 am" is hour 0, and the .5 in "13:45:07.5" is half a second,
    // 500000 microseconds.
    DATEREC want;
    BOOL hasDate, hasTime;
  } cases[] = {
      {1, PIC_DATE, "3/1/95", rec(1995, 3, 1), TRUE, FALSE},
      {1, PIC_DATE, "March 1, 1995", rec(1995, 3, 1), TRUE, FALSE},
      {44, PIC_DATE, "1/3/1995", rec(1995, 3, 1), TRUE, FALSE},
      {49, PIC_DATE, "01.03.95", rec(1995, 3, 1), TRUE, FALSE},
      {1, PIC_DATETIME, "1995-03-01-13.45.00.000000", rec(1995, 3, 1, 13, 45), TRUE, TRUE},
      {1, PIC_DATETIME, "3/1/95 1:45 PM", rec(1995, 3, 1, 13, 45), TRUE, TRUE},
      {1, PIC_DATETIME, "12:30 am", rec(1899, 1, 1, 0, 30), FALSE, TRUE},
      {1, PIC_TIME, "13:45:07.5", rec(1899, 1, 1, 13, 45, 7, 500000), FALSE, TRUE},
      {1, PIC_DATETIME, "2024-02-29", rec(2024, 2, 29), TRUE, FALSE},
  };
  for (const auto& c : cases) {
    COUNTRYFMT cf = country(c.country);
    DATEREC r = rec(1899, 1, 1);
    BOOL hd = FALSE, ht = FALSE;
    // Without a picture the country decides the order of the parts: "3/1/95" for country 1 and
    // "1/3/1995" for country 44 are both 1 March 1995. The ISO-like forms are read year first.
    ASSERT_EQ(PicParseDateText(c.text, nullptr, &cf, c.kind, &r, &hd, &ht), 1) << c.text;
    EXPECT_EQ(std::memcmp(&r, &c.want, sizeof r), 0) << c.text << ": " << r.year << "-" << r.month << "-" << r.day << " " << r.hour << ":" << r.minute;
    EXPECT_EQ(hd, c.hasDate) << c.text;
    EXPECT_EQ(ht, c.hasTime) << c.text;
  }
  COUNTRYFMT us = country(1);
  DATEREC r = rec(1899, 1, 1);
  BOOL hd, ht;
  // Either failure code will do here, so the check is only that the result is not 1.
  for (const char* bad : {"13/45/95", "1995/03/01 25:00", "noon", "3/1/95 10:00 x"})
    EXPECT_NE(PicParseDateText(bad, nullptr, &us, PIC_DATETIME, &r, &hd, &ht), 1) << bad;
  // A time alone is no answer when a date is asked for, although the same kind of text is accepted
  // for PIC_DATETIME above.
  EXPECT_EQ(PicParseDateText("10:00", nullptr, &us, PIC_DATE, &r, &hd, &ht), 0);
}

TEST(PictureBlock, DateKindsByDefaultSettings) {
  PICBLOCK pb;
  PicClear(&pb);
  char out[64];
  pb.kind = PIC_DATETIME;
  // With no country and no picture set, the default settings give the month-first date and the
  // 12-hour clock.
  pb.useDefaults = 1;
  pb.date = rec(1995, 3, 1, 13, 5, 9);
  pb.output = out;
  pb.outSize = sizeof out;
  ASSERT_TRUE(PicFormatDate(&pb));
  EXPECT_STREQ(out, "3/1/95 1:05:09 PM");
  pb.kind = PIC_TIME;
  // useDefaults is still 1, yet the country set here decides: 13:05:09 comes out on the 24-hour
  // clock with a leading zero.
  pb.country = CountryRecordFind(49);
  ASSERT_TRUE(PicFormatDate(&pb));
  EXPECT_STREQ(out, "13:05:09");
  PICBLOCK in;
  PicClear(&in);
  in.kind = PIC_TIME;
  in.useDefaults = 1;
  in.input = "1:05:09 PM";
  // The text has no date, so the one put in here has to survive the parse, as the comparison with
  // want checks.
  in.date = rec(1899, 1, 1);
  ASSERT_EQ(PicParseDate(&in), 1);
  DATEREC want = rec(1899, 1, 1, 13, 5, 9);
  EXPECT_EQ(std::memcmp(&in.date, &want, sizeof want), 0);
  EXPECT_TRUE(in.hasTime);
  EXPECT_FALSE(in.hasDate);
}

TEST(Country, RecordLayoutAndTable) {
  // Code 0 stands for the default country and finds the record whose code is 1.
  const BYTE* us = CountryRecordFind(0);
  ASSERT_NE(us, nullptr);
  // The offsets are part of the record's fixed format, so moving a field breaks whoever reads the
  // bytes directly.
  EXPECT_EQ(us[0], 1);
  EXPECT_EQ(us[3], '$');
  EXPECT_EQ(us[14], ',');
  EXPECT_EQ(us[15], '.');
  EXPECT_STREQ(reinterpret_cast<const char*>(us + 42), "M/d/yy");
  EXPECT_EQ(CountryRecordFind(999), nullptr);
  COUNTRYFMT c;
  CountryRecordRead(&c, CountryRecordFind(49));
  BYTE again[COUNTRY_RECORD_SIZE];
  CountryRecordWrite(again, &c);
  // Reading and writing back must lose nothing: a byte that COUNTRYFMT does not carry would differ
  // here.
  EXPECT_EQ(std::memcmp(again, CountryRecordFind(49), COUNTRY_RECORD_SIZE), 0);
  // The resource is just the records one after another, with no header or padding between them.
  EXPECT_EQ(CountryResourceBytes().size(), size_t(CountryCount()) * COUNTRY_RECORD_SIZE);
}

}  // namespace

namespace {

TEST(PictureBlock, AsTheCallersFillIt) {
  // The canonical text of a Date/Time: kind 3, the fixed picture, leading zeros.
  PICBLOCK pb;
  PicClear(&pb);
  char out[64];
  pb.kind = PIC_DATETIME;
  pb.datePicture = "yyyy-MM-dd-hhhh.mm.ss.mmmmmm";
  pb.timeLeadZero = 1;
  // Written in the record's own order, month, day, year, unlike the arguments of rec.
  pb.date = DATEREC{12, 31, 1999, 23, 59, 58, 999999};
  pb.output = out;
  pb.outSize = sizeof out;
  ASSERT_TRUE(PicFormatDate(&pb));
  EXPECT_STREQ(out, "1999-12-31-23.59.58.999999");
  // A date/time literal is read with the date picture alone, then the time.
  PICBLOCK in;
  PicClear(&in);
  in.kind = PIC_DATE;
  in.datePicture = "yyyy-MM-dd";
  in.input = "1995-03-01";
  // Gives the same three results as the text function: 1 when read, 0 for a wrong shape and -1 for
  // an impossible date such as 30 February.
  EXPECT_EQ(PicParseDateWithPicture(&in), 1);
  in.input = "1995/03/01";
  EXPECT_EQ(PicParseDateWithPicture(&in), 0);
  in.input = "1995-02-30";
  EXPECT_EQ(PicParseDateWithPicture(&in), -1);
  in.datePicture = nullptr;
  EXPECT_EQ(PicParseDateWithPicture(&in), 0);  // no picture given
  // A number with a picture, by the default country's separators.
  PICBLOCK nb;
  PicClear(&nb);
  nb.kind = PIC_NUMBER_PICTURE;
  nb.useDefaults = 1;
  nb.picture = "0.0#E+0#";
  // 2.1474...E+15 has to be rounded to two decimals, which gives 2.15E+15. The value read back
  // below is that rounded one.
  NumFromText(&nb.number, "2147483648000000.5");
  nb.output = out;
  nb.outSize = sizeof out;
  nb.flags = PICF_NUMBER;
  ASSERT_TRUE(PicIsValidNumberPicture(&nb));
  ASSERT_TRUE(PicFormatNumber(&nb));
  EXPECT_STREQ(out, "2.15E+15");
  PICBLOCK back;
  PicClear(&back);
  back.useDefaults = 1;
  back.picture = "0.0#E+0#";
  // Reads the text just formatted, so out must not be reused between the two calls.
  back.input = out;
  ASSERT_EQ(PicParseNumberWithPicture(&back), 1);
  NUMBER want;
  NumFromText(&want, "2.15E+15");
  EXPECT_EQ(NumCompare(&back.number, &want), 0);
}

}  // namespace

namespace {

TEST(DatePicture, CountryPicturesReadBack) {
  // In record order this is 7 November 2031. Day and month differ, so swapping them is noticed,
  // and a two-digit year must come back right: "M/d/yy" shows 11/7/31, and 31 has to be read as
  // 2031, whereas 95 is 1995.
  DATEREC d{11, 7, 2031, 8, 5, 0, 0};
  for (int i = 0; i < CountryCount(); ++i) {
    COUNTRYFMT c;
    CountryRecordRead(&c, CountryRecordAt(i));
    for (const char* pic : {c.shortDate, c.longDate}) {
      ASSERT_TRUE(PicIsValidDatePicture(pic)) << pic;
      char text[128];
      ASSERT_TRUE(PicFormatDateText(&d, pic, &c, text, sizeof text)) << pic;
      DATEREC back{1, 1, 1899, 0, 0, 0, 0};
      BOOL hd, ht;
      ASSERT_EQ(PicParseDateText(text, pic, &c, PIC_DATE, &back, &hd, &ht), 1) << pic << " " << text;
      EXPECT_EQ(back.year, 2031) << pic;
      EXPECT_EQ(back.month, 11) << pic;
      EXPECT_EQ(back.day, 7) << pic;
      // The same text is read without the picture, by the country's order.
      DATEREC free{1, 1, 1899, 0, 0, 0, 0};
      // Pictures that show a weekday name, with ddd or dddd, are left out of the free-form
      // reading, as are those without a day.
      if (std::strchr(pic, 'd') && !std::strstr(pic, "ddd")) {
        EXPECT_EQ(PicParseDateText(text, nullptr, &c, PIC_DATE, &free, &hd, &ht), 1) << text;
        // Both ways of reading have to agree on the whole record, so a country's order of parts
        // must match its own pictures.
        EXPECT_EQ(std::memcmp(&free, &back, sizeof free), 0) << text;
      }
    }
  }
}

}  // namespace
