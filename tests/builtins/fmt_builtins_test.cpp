/*
 * Checks how fields show, read back and validate their values under formats, country profiles,
 * pictures and input masks. The form comes from an application file, so fields are looked up by
 * item name. Most tests set a text or value, change the format or profile, and then compare the
 * shown text with the plain value, which must survive the change. Strings come back from the
 * built-ins as handles, which the class's helpers copy and release.
 */
#include "builtins/fmt_builtins.h"

#include <cstdlib>
#include <filesystem>

#include "model/formats.h"
#include "platform/kernel/profile.h"
#include "platform/numlib/ordinals.h"
#include "platform/user/controls.h"
#include "tests/builtins/field_fixture.h"
#include "windows/colours.h"
#include "windows/form_extent.h"

namespace {

// These are the numbers 175 takes and 148 gives back. 148 can also answer -1, for a field with its
// own picture, but 175 refuses -1.
constexpr LONG kUnformatted = 0, kCurrency = 1, kDate = 2, kDecimal = 4, kInvisible = 5, kUpper = 9;

class FormatTest : public FieldAppTest {
 protected:
  static BOOL SetFormat(HWND w, LONG f) { return LibCallBuiltin<BOOL, HWND, LONG>(175, w, f); }
  static LONG GetFormat(HWND w) { return LibCallBuiltin<LONG, HWND>(148, w); }
  static BOOL SetProfile(HWND w, LONG p) { return LibCallBuiltin<BOOL, HWND, LONG>(180, w, p); }
  static BOOL SetInt(HWND w, LONG parm, LONG v) { return LibCallBuiltin<BOOL, HWND, LONG, LONG>(177, w, parm, v); }
  static BOOL SetStr(HWND w, LONG parm, LPCSTR v) { return LibCallBuiltin<BOOL, HWND, LONG, LPCSTR>(178, w, parm, v); }
  // The start value -99 is not expected by any caller, so a call that leaves it untouched cannot
  // pass by chance.
  static LONG GetInt(HWND w, LONG parm) {
    LONG v = -99;
    EXPECT_TRUE((LibCallBuiltin<BOOL, HWND, LONG, LONG*>(150, w, parm, &v))) << parm;
    return v;
  }
  static std::string GetStr(HWND w, LONG parm) {
    HSTRING h = 0;
    EXPECT_TRUE((LibCallBuiltin<BOOL, HWND, LONG, HSTRING*>(151, w, parm, &h))) << parm;
    std::string s = Str(h);
    HstrRelease(h);
    return s;
  }
  // With formatted TRUE the text comes as shown, such as "$1,234.50"; with FALSE it is the plain
  // value, "1234.5". The caller passes ok where the result matters, since "" may also be a
  // successful answer.
  static std::string FieldToStr(HWND w, BOOL formatted, BOOL* ok = nullptr) {
    HSTRING h = 0;
    BOOL r = LibCallBuiltin<BOOL, HWND, HSTRING*, BOOL>(145, w, &h, formatted);
    if (ok) *ok = r;
    std::string s = Str(h);
    HstrRelease(h);
    return s;
  }
  static BOOL StrToField(HWND w, LPCSTR text, BOOL formatted) {
    return LibCallBuiltin<BOOL, HWND, LPCSTR, BOOL>(181, w, text, formatted);
  }
  // The text has to be copied before the handle is released. A zero handle gives "" and is not
  // released, so this can also follow a failed call.
  static std::string Taken(HSTRING h) {
    std::string s = Str(h);
    if (h) HstrRelease(h);
    return s;
  }
};

TEST_F(FormatTest, FormatsFollowTheDataTypeAndKeepTheValue) {
  HWND n = Field("dfNum");
  SetWindowText(n, "1234.5");
  EXPECT_FALSE(SetFormat(n, kDate)) << "a Number field shows no date";
  EXPECT_EQ(GetFormat(n), kUnformatted);
  EXPECT_EQ(Text(n), "1234.5");
  ASSERT_TRUE(SetFormat(n, kCurrency));
  EXPECT_EQ(GetFormat(n), kCurrency);
  EXPECT_EQ(Text(n), "$1,234.50");
  ASSERT_TRUE(SetFormat(n, kUnformatted));
  EXPECT_EQ(Text(n), "1234.5");

  // A text that does not convert stays as it was.
  SetWindowText(n, "abc");
  // The call succeeds even though "abc" is no number: the format is set and only the text stays
  // behind.
  ASSERT_TRUE(SetFormat(n, kDecimal));
  EXPECT_EQ(Text(n), "abc");

  struct Case {
    WORD data;
    LONG format;
    BOOL ok;
  } cases[] = {{1, kDate, TRUE}, {1, kCurrency, FALSE}, {4, kUpper, TRUE}, {4, kDecimal, FALSE},
               {6, kInvisible, TRUE}, {2, 6, TRUE}, {2, 10, FALSE}, {2, -1, FALSE}};
  HWND any = Field("dfStr2");
  for (const Case& c : cases) {
    // One field stands in for all the data types by having its data type word rewritten. The table
    // pairs each type with formats it takes or refuses; 10 and -1 are refused for a Number.
    WndSetPropWordAt(any, WND_EXT_DATA_TYPE, c.data);
    EXPECT_EQ(SetFormat(any, c.format), c.ok) << c.data << " " << c.format;
  }
  EXPECT_FALSE(SetFormat(Child("Pushbutton:", "pbGo"), kUnformatted)) << "a push button keeps no format";
}

TEST_F(FormatTest, InvisibleAndCaseFormatsSetTheEditStyles) {
  HWND s = Field("dfStr"), m = Child("Multiline Field:", "mlNotes");
  WndSetPropWordAt(m, WND_EXT_DATA_TYPE, 4);
  ASSERT_TRUE(SetFormat(s, kInvisible));
  EXPECT_TRUE(GetWindowLong(s, GWL_STYLE) & ES_PASSWORD);
  ASSERT_TRUE(SetFormat(s, kUpper));
  // Going from one format to the next has to take off the old edit style as well as add the new
  // one, or upper-case text would still be masked.
  EXPECT_FALSE(GetWindowLong(s, GWL_STYLE) & ES_PASSWORD);
  EXPECT_TRUE(GetWindowLong(s, GWL_STYLE) & ES_UPPERCASE);

  // ES_PASSWORD works only in single-line edit controls, so here the text colour is set to the
  // background colour, and a later format has to bring the default colour back.
  ASSERT_TRUE(SetFormat(m, kInvisible));
  DWORD text = 0, background = 0;
  WndGetItemColors(m, &text, &background);
  EXPECT_EQ(text, WND_COLOR_BACKGROUND) << "a multi-line field hides its text by colour";
  EXPECT_FALSE(GetWindowLong(m, GWL_STYLE) & ES_PASSWORD);
  ASSERT_TRUE(SetFormat(m, kUnformatted));
  WndGetItemColors(m, &text, &background);
  EXPECT_EQ(text, WND_COLOR_DEFAULT);
}

TEST_F(FormatTest, APrivateProfileTakesParameters) {
  HWND n = Field("dfNum");
  EXPECT_EQ((LibCallBuiltin<LONG, HWND>(170, n)), 0);  // TevFmtGetProfile
  EXPECT_FALSE(SetInt(n, 1, 3)) << "the default profile cannot change";
  EXPECT_EQ(GetStr(n, 10), ".");
  // -1 gives the window a private profile record, which makes the parameters below changeable.
  ASSERT_TRUE(SetProfile(n, -1));
  ASSERT_TRUE(SetProfile(n, -1)) << "a second time changes nothing";
  EXPECT_EQ((LibCallBuiltin<LONG, HWND>(170, n)), -1);

  EXPECT_TRUE(SetInt(n, 1, 3));  // iCurrency
  EXPECT_EQ(GetInt(n, 1), 3);
  EXPECT_FALSE(SetInt(n, 1, 4));
  // The date picture is rebuilt from the separator and the order whenever either changes: "." with
  // order 1 gives "dd.MM.yy", order 0 gives "MM.dd.yy", and "-" then gives "MM-dd-yy".
  ASSERT_TRUE(SetStr(n, 9, "."));  // sDate
  ASSERT_TRUE(SetInt(n, 2, 1));    // iDate: day, month, year
  EXPECT_EQ(GetStr(n, 14), "dd.MM.yy");
  EXPECT_EQ(GetInt(n, 13), 1) << "the date type follows";
  ASSERT_TRUE(SetInt(n, 2, 0));
  EXPECT_EQ(GetStr(n, 14), "MM.dd.yy");
  ASSERT_TRUE(SetStr(n, 9, "-"));
  EXPECT_EQ(GetStr(n, 14), "MM-dd-yy");

  // The currency text takes four characters but not five. An unknown parameter number such as 99
  // is accepted. The refused picture comes after the good one, so reading back "dd/MM/yyyy" shows
  // that a refusal changes nothing.
  struct Case {
    LONG parm;
    const char* text;
    BOOL ok;
  } texts[] = {{6, "a.m.", FALSE}, {6, "am", TRUE}, {8, "EURO", TRUE}, {8, "EUROS", FALSE}, {12, ":::", FALSE},
               {14, "dd/MM/yyyy", TRUE}, {14, "this is no picture at all", FALSE}, {9, "", FALSE}, {99, "x", TRUE}};
  for (const Case& c : texts) EXPECT_EQ(SetStr(n, c.parm, c.text), c.ok) << c.parm << " " << c.text;
  EXPECT_EQ(GetStr(n, 6), "am");
  EXPECT_EQ(GetStr(n, 14), "dd/MM/yyyy");

  // Some values are adjusted instead of refused: 40 for parameter 3 reads back as 18, and 7 for
  // parameter 4 as 1. The last column is not looked at where the call is refused.
  struct IntCase {
    LONG parm, value;
    BOOL ok;
    LONG back;
  } ints[] = {{3, 40, TRUE, 18}, {4, 7, TRUE, 1}, {13, 4, FALSE, 1}, {17, 9, TRUE, 9}, {18, 8, FALSE, 0},
              {20, 1, TRUE, 1}};
  for (const IntCase& c : ints) {
    EXPECT_EQ(SetInt(n, c.parm, c.value), c.ok) << c.parm;
    if (c.ok) { EXPECT_EQ(GetInt(n, c.parm), c.back) << c.parm; }
  }
  LONG v = 0;
  EXPECT_FALSE((LibCallBuiltin<BOOL, HWND, LONG, LONG*>(150, n, 6, &v))) << "a string parameter read as a number";

  // Back to the default: the private record goes.
  ASSERT_TRUE(SetProfile(n, 0));
  EXPECT_EQ(WndGetFormatData(n), nullptr);
  EXPECT_FALSE(SetInt(n, 1, 0));
  EXPECT_FALSE(SetProfile(n, 0x7777));
  EXPECT_EQ(boxes.size(), 1u) << "an unknown country says so";
}

TEST_F(FormatTest, AProfileChangeKeepsTheValueInTheNewSeparators) {
  HWND n = Field("dfNum");
  ASSERT_TRUE(SetFormat(n, kDecimal));
  SetWindowText(n, "1234.5");
  ASSERT_TRUE(SetProfile(n, -1));
  // The thousands separator goes first. It is still "," here, so setting the decimal sign to ","
  // before it would give both the same character.
  ASSERT_TRUE(SetStr(n, 11, " "));  // sThousand
  ASSERT_TRUE(SetStr(n, 10, ","));  // sDecimal
  EXPECT_EQ(FieldToStr(n, FALSE), "1234.5");
  EXPECT_EQ(Text(n), "1 234,5");
  ASSERT_TRUE((LibCallBuiltin<BOOL, HWND, LONG>(144, n, 0)));  // TevFmtCopyProfile: the default again
  EXPECT_EQ(FieldToStr(n, FALSE), "1234.5");
  EXPECT_EQ(GetStr(n, 10), ".");
  EXPECT_FALSE((LibCallBuiltin<BOOL, HWND, LONG>(144, Field("dfNum2"), 0))) << "only a private profile is copied into";
}

// A field of the default profile shows its Number with the separators of
// the system's country settings, read again when those change; its value
// stays the same.
TEST_F(FormatTest, TheDefaultProfileFollowsTheSystemsCountrySettings) {
  // A writable array is needed because mkdtemp fills in the X characters in place. The directory
  // stands in for the Windows directory, so the test writes its own WIN.INI and not one in use.
  char dir[] = "/tmp/tarn-intlXXXXXX";
  ASSERT_NE(nullptr, mkdtemp(dir));
  const char* was = std::getenv("TARN_WINDIR");
  // The old value is copied because setenv may invalidate the pointer from getenv. Afterwards that
  // pointer only tells whether the variable was set at all.
  std::string previous = was ? was : "";
  ::setenv("TARN_WINDIR", dir, 1);
  HWND n = Field("dfNum");
  ASSERT_TRUE(SetFormat(n, kDecimal));
  struct Case {
    const char* country;
    const char* shown;
    const char* decimal;
  } cases[] = {{"49", "1.234,5", ","}, {"33", "1 234,5", ","}, {nullptr, "1,234.5", "."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    // A null value deletes the key, so the last case shows the separators used when no country is
    // given.
    WriteProfileString("intl", "iCountry", c.country);
    // The separators are read at startup, so this has to follow the write and come before the
    // field is filled.
    NumlibStartup();  // as the frame does when WIN.INI changes
    ASSERT_TRUE(StrToField(n, "1234.5", FALSE));
    EXPECT_EQ(Text(n), c.shown);
    EXPECT_EQ(FieldToStr(n, FALSE), "1234.5");
    EXPECT_EQ(GetStr(n, 10), c.decimal);  // sDecimal of the default profile
  }
  if (was) ::setenv("TARN_WINDIR", previous.c_str(), 1);
  else ::unsetenv("TARN_WINDIR");
  // The settings are read once more, now from the restored directory, so that later tests do not
  // run on those of this one.
  NumlibStartup();
  std::filesystem::remove_all(dir);
}

TEST_F(FormatTest, FieldTextsToAndFromStrings) {
  HWND n = Field("dfNum"), s = Field("dfStr"), d = Field("dfDate");
  BOOL ok = FALSE;
  EXPECT_EQ(FieldToStr(n, TRUE, &ok), "");
  EXPECT_TRUE(ok) << "an empty field is the empty string";
  ASSERT_TRUE(SetFormat(n, kCurrency));
  ASSERT_TRUE(StrToField(n, "1234.5", FALSE));
  EXPECT_EQ(Text(n), "$1,234.50");
  EXPECT_EQ(FieldToStr(n, TRUE), "$1,234.50");
  EXPECT_EQ(FieldToStr(n, FALSE), "1234.5");
  // With TRUE the text is read in the field's format, so the currency sign and separators are
  // understood and the plain value is 2000.
  ASSERT_TRUE(StrToField(n, "$2,000.00", TRUE));
  EXPECT_EQ(FieldToStr(n, FALSE), "2000");
  EXPECT_FALSE(StrToField(n, "lots", FALSE));
  EXPECT_EQ(FieldToStr(n, FALSE), "2000") << "a failed conversion leaves the field";
  ASSERT_TRUE(StrToField(n, "", FALSE));
  EXPECT_EQ(Text(n), "");

  ASSERT_TRUE(StrToField(s, "as it is", TRUE));
  EXPECT_EQ(FieldToStr(s, TRUE), "as it is");

  ASSERT_TRUE(SetFormat(d, kDate));
  ASSERT_TRUE(StrToField(d, "2026-12-28-00.00.00.000000", FALSE));
  // Only the date part is compared. The shown text depends on the country settings, so below it
  // just has to be non-empty.
  EXPECT_EQ(FieldToStr(d, FALSE).substr(0, 10), "2026-12-28");
  EXPECT_NE(Text(d), "");

  // Validation writes a convertible text back in the format.
  SetWindowText(n, "1234");
  EXPECT_TRUE((LibCallBuiltin<BOOL, HWND>(171, n)));  // TevFmtIsValidField
  // Unlike 171, which only answers, this call rewrites the field: "1234" becomes "$1,234.00". Its
  // last argument selects silence with 0 or a message with 1.
  EXPECT_TRUE((LibCallBuiltin<BOOL, HWND, LONG>(183, n, 0)));  // TevFmtValidateField
  EXPECT_EQ(Text(n), "$1,234.00");
  SetWindowText(n, "1x2");
  EXPECT_FALSE((LibCallBuiltin<BOOL, HWND>(171, n)));
  EXPECT_FALSE((LibCallBuiltin<BOOL, HWND, LONG>(183, n, 0)));
  EXPECT_TRUE(boxes.empty());
  EXPECT_FALSE((LibCallBuiltin<BOOL, HWND, LONG>(183, n, 1)));
  EXPECT_EQ(boxes.size(), 1u) << "the dialog mode shows the conversion's message";
}

TEST_F(FormatTest, PicturesAreNamedAndFollowed) {
  HWND n = Field("dfNum"), s = Field("dfStr");
  SetWindowText(n, "1234.5");
  EXPECT_TRUE((LibCallBuiltin<BOOL, LPCSTR, LONG>(173, "#,##0.00", 2)));   // TevFmtIsValidPicture
  EXPECT_TRUE((LibCallBuiltin<BOOL, LPCSTR, LONG>(173, "yyyy-MM-dd", 1)));
  // The second argument names the data type as the field's data type word does, 1 for dates and 2
  // for Numbers, so the picture accepted above is refused here for 3.
  EXPECT_FALSE((LibCallBuiltin<BOOL, LPCSTR, LONG>(173, "#,##0.00", 3)));
  ASSERT_TRUE((LibCallBuiltin<BOOL, HWND, LPCSTR>(179, n, "#,##0.00")));   // TevFmtSetPicture
  EXPECT_EQ(GetFormat(n), -1);
  EXPECT_EQ(Text(n), "1,234.50");
  HSTRING h = 0;
  ASSERT_TRUE((LibCallBuiltin<BOOL, HWND, HSTRING*>(168, n, &h)));  // TevFmtGetPicture
  EXPECT_EQ(Taken(h), "#,##0.00");
  // The handle is zeroed because Taken has already released it; if the failing call leaves h
  // alone, the next Taken must not release it again.
  h = 0;
  EXPECT_FALSE((LibCallBuiltin<BOOL, HWND, HSTRING*>(168, Field("dfNum2"), &h)));
  Taken(h);
  EXPECT_FALSE((LibCallBuiltin<BOOL, HWND, LPCSTR>(179, s, "#,##0.00"))) << "String fields take no picture";
  EXPECT_FALSE((LibCallBuiltin<BOOL, HWND, LPCSTR>(179, n, "yyyy-MM-dd")));
}

TEST_F(FormatTest, InputMasksAreSetAndTakenOff) {
  HWND s = Field("dfStr");
  EXPECT_TRUE((LibCallBuiltin<BOOL, LPCSTR>(172, "999-9999")));  // TevFmtIsValidInputMask
  EXPECT_FALSE((LibCallBuiltin<BOOL, LPCSTR>(172, "")));
  HSTRING h = 0;
  EXPECT_FALSE((LibCallBuiltin<BOOL, HWND, HSTRING*>(182, s, &h))) << "no mask to take off";  // TevFmtUnmaskInput
  Taken(h);
  ASSERT_TRUE((LibCallBuiltin<BOOL, HWND, LPCSTR>(176, s, "999-9999")));  // TevFmtSetInputMask
  h = 0;
  ASSERT_TRUE((LibCallBuiltin<BOOL, HWND, HSTRING*>(149, s, &h)));  // TevFmtGetInputMask
  EXPECT_EQ(Taken(h), "999-9999");
  SetWindowText(s, "555-1234");
  h = 0;
  ASSERT_TRUE((LibCallBuiltin<BOOL, HWND, HSTRING*>(182, s, &h)));
  // Unmasking drops the mask's literal characters, here the hyphen.
  EXPECT_EQ(Taken(h), "5551234");
  SetWindowText(s, "");
  h = 0;
  EXPECT_TRUE((LibCallBuiltin<BOOL, HWND, HSTRING*>(182, s, &h)));
  EXPECT_EQ(Taken(h), "");
  // 172 does not count an empty text as a mask, but 176 accepts it as the way to take the mask
  // off.
  ASSERT_TRUE((LibCallBuiltin<BOOL, HWND, LPCSTR>(176, s, "")));
  h = 0;
  EXPECT_FALSE((LibCallBuiltin<BOOL, HWND, HSTRING*>(149, s, &h))) << "the mask is gone";
  Taken(h);
  EXPECT_EQ((LibCallBuiltin<BOOL, BOOL>(174, TRUE)), TRUE);  // TevFmtKeepMask
  EXPECT_EQ((LibCallBuiltin<BOOL, BOOL>(174, FALSE)), FALSE);
}

TEST_F(FormatTest, NumbersAndDatesFormatWithPictures) {
  NUMBER n = Num("1234.5"), null = Num("");
  struct Case {
    const char* picture;
    // An empty or unusable picture falls back to the plain number, while "0" has no decimals and
    // rounds 1234.5 up to 1235.
    const char* text;
  } numbers[] = {{"#,##0.00", "1,234.50"}, {"", "1234.5"}, {"no picture", "1234.5"}, {"0", "1235"}};
  for (const Case& c : numbers)
    EXPECT_EQ(Taken(LibCallBuiltin<HSTRING, const BYTE*, LPCSTR>(147, n.b, c.picture)), c.text) << c.picture;
  EXPECT_EQ(Taken(LibCallBuiltin<HSTRING, const BYTE*, LPCSTR>(147, null.b, "0")), "");

  // The record starts with month, day and year, so 12, 28, 2026 has to come out as "2026-12-28".
  DATEREC rec{12, 28, 2026, 9, 5, 0, 0};
  NUMBER date{};
  ASSERT_NE(DateBuild(&date, &rec), 0);
  EXPECT_EQ(Taken(LibCallBuiltin<HSTRING, const BYTE*, LPCSTR>(146, date.b, "yyyy-MM-dd")), "2026-12-28");
  EXPECT_NE(Taken(LibCallBuiltin<HSTRING, const BYTE*, LPCSTR>(146, date.b, "")), "");
  EXPECT_EQ(Taken(LibCallBuiltin<HSTRING, const BYTE*, LPCSTR>(146, null.b, "yyyy")), "");
}

TEST_F(FormatTest, AFormsSizeAndPages) {
  NUMBER out;
  DWORD extent = WndGetFormExtent(form);
  ASSERT_TRUE((LibCallBuiltin<BOOL, HWND, LONG, BYTE*>(188, form, 1, out.b)));  // TevFormGetParmNum
  NUMBER expect;
  NumFromLong(&expect, LOWORD(extent));
  // The expected size is worked out from the window layer's own extent, its low word shifted by
  // -3, so the test needs no fixed form size.
  NumShift(&expect, -3);
  EXPECT_EQ(NumText(out.b), NumText(expect.b));
  ASSERT_TRUE((LibCallBuiltin<BOOL, HWND, LONG, BYTE*>(188, form, 3, out.b)));
  EXPECT_EQ(NumText(out.b), "1") << "no pages counts as one";
  WndSetPropWordAt(form, WND_EXT_PAGES, 3);
  ASSERT_TRUE((LibCallBuiltin<BOOL, HWND, LONG, BYTE*>(188, form, 3, out.b)));
  EXPECT_EQ(NumText(out.b), "3");
  // Parameter 4 is refused, and so is a window that is not a form, even with a valid parameter.
  EXPECT_FALSE((LibCallBuiltin<BOOL, HWND, LONG, BYTE*>(188, form, 4, out.b)));
  EXPECT_FALSE((LibCallBuiltin<BOOL, HWND, LONG, BYTE*>(188, Field("dfNum"), 1, out.b)));
}

}  // namespace
