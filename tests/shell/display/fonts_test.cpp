/*
 * Checks how fonts and line colours are derived from the preferences. Each preference test writes
 * keys through Pref, which also reloads them, then calls the creating functions and inspects the
 * resulting handles in maiDisplay with GetObject or text metrics. The outline fonts are made
 * before the enhancement fonts throughout. The last test also watches a real window's update
 * region to see when a change causes a repaint.
 */
#include "display_fixture.h"

#include "platform/user/user.h"

namespace {

TEST_F(DisplayTest, CreateFontSizesFacesByPointsExceptTheSystemFaces) {
  // Set before any font is made, because the system faces take this height whatever the points
  // say.
  MaiSetSystemFontHeight(20);
  struct Case {
    const char* face;
    int points;
    int height;
    BYTE pitch;
    const char* stored;
  } cases[] = {
      {"System", 10, 20, VARIABLE_PITCH, "System"},
      {"System", 0, 20, VARIABLE_PITCH, "System"},
      {"System (Fixed)", 12, 20, FIXED_PITCH, "System"},
      {"Courier", 10, 13, DEFAULT_PITCH, "Courier"},
      {"Arial", 12, 16, DEFAULT_PITCH, "Arial"},
  };
  HDC ic = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.face) + "," + std::to_string(c.points));
    HFONT f = MaiCreateFont(ic, c.face, c.points);
    ASSERT_NE(f, 0);
    LOGFONT lf = Log(f);
    // A negative lfHeight asks for character height without internal leading. The sized faces fit
    // 96 dots per inch: 10 points * 96 / 72 is 13.3, giving 13, and 12 points give 16.
    EXPECT_EQ(lf.lfHeight, -c.height);
    EXPECT_EQ(lf.lfPitchAndFamily, c.pitch);
    EXPECT_STREQ(lf.lfFaceName, c.stored);
    EXPECT_EQ(lf.lfWeight, 400);
    EXPECT_EQ(lf.lfItalic | lf.lfUnderline | lf.lfStrikeOut, 0);
    DeleteObject(f);
  }
  DeleteDC(ic);
}

TEST_F(DisplayTest, OutlineFontFollowsItsPreferenceAndKeepsItsMetrics) {
  Pref("OutlineFont", "Courier, 10");
  MaiCreateOutlineFonts(FALSE);
  EXPECT_STREQ(Log(maiDisplay.hfontOutline).lfFaceName, "Courier");
  TEXTMETRIC tm = Metrics(maiDisplay.hfontOutline);
  EXPECT_EQ(maiDisplay.outlineCharWidth, tm.tmAveCharWidth);
  EXPECT_EQ(maiDisplay.outlineLineHeight, tm.tmHeight + tm.tmExternalLeading);
  EXPECT_EQ(maiDisplay.outlineExtLeading, tm.tmExternalLeading);
  // MaiCreateCustomFonts has not run here, so the list font must come from MaiCreateOutlineFonts.
  EXPECT_STREQ(Log(maiDisplay.hfontList).lfFaceName, "Helv") << "CustFont's default";

  // No face: the stock system font.
  Pref("OutlineFont", "");
  MaiCreateOutlineFonts(FALSE);
  EXPECT_EQ(maiDisplay.hfontOutline, static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
}

TEST_F(DisplayTest, EnhancementsChangeTheFontOrTheColourOfALine) {
  COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
  struct Case {
    const char* enhancement;
    const char* color;
    int weight;
    BYTE italic, underline;
    COLORREF expected;
  } cases[] = {
      {"Bold", "0", 700, 0, 0, text},  // a colour index counts only with "Color"
      {"Color", "0", 400, 0, 0, RGB(255, 0, 0)},
      {"Italic", "4", 400, 1, 0, text},
      {"Underline", "1", 400, 0, 1, text},
      {"None", "2", 400, 0, 0, text},
      {"Color", "5", 400, 0, 0, RGB(255, 0, 255)},
      {"Color", "77", 400, 0, 0, RGB(0, 0, 0)},
  };
  // Once is enough: the cases change only enhancement keys. They run in sequence on the same
  // resources, so the red of the second case must be gone again when "Italic" expects the window
  // text colour.
  MaiCreateOutlineFonts(FALSE);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.enhancement) + " " + c.color);
    Pref("BreakEnhancement", c.enhancement);
    Pref("BreakColor", c.color);
    MaiCreateEnhancementFonts(FALSE);
    LOGFONT lf = Log(maiDisplay.hfontBreak);
    EXPECT_EQ(lf.lfWeight, c.weight);
    EXPECT_EQ(lf.lfItalic, c.italic);
    EXPECT_EQ(lf.lfUnderline, c.underline);
    EXPECT_EQ(maiDisplay.breakColor, c.expected);
  }
}

TEST_F(DisplayTest, IncludedBreakpointLinesTakeBothEnhancements) {
  Pref("IncludedEnhancement", "Bold");
  Pref("BreakEnhancement", "Italic");
  Pref("CommentsEnhancement", "Underline");
  MaiCreateOutlineFonts(FALSE);
  MaiCreateEnhancementFonts(FALSE);
  // Bold comes from the included lines and italic from the breakpoints. The underline belongs to
  // comments and must not reach the combined font, nor the italic the plain included one.
  LOGFONT both = Log(maiDisplay.hfontIncludedBreak);
  EXPECT_EQ(both.lfWeight, 700);
  EXPECT_EQ(both.lfItalic, 1);
  EXPECT_EQ(both.lfUnderline, 0);
  EXPECT_EQ(Log(maiDisplay.hfontComment).lfUnderline, 1);
  EXPECT_EQ(Log(maiDisplay.hfontIncluded).lfItalic, 0);
  EXPECT_EQ(Log(maiDisplay.hfontListIncluded).lfWeight, 700);
  EXPECT_EQ(Log(maiDisplay.hfontListBold).lfWeight, 700);
}

TEST_F(DisplayTest, AChangedEnhancementRepaintsTheFrameOnlyWhenAskedAndChanged) {
  tarn::user::register_recording_class("Frame");
  HWND frame = CreateWindow("Frame", "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, 0, 0, 0, nullptr);
  MaiSetOutlineFrame(frame);
  Pref("IncludedEnhancement", "Bold");
  MaiCreateOutlineFonts(FALSE);
  MaiCreateEnhancementFonts(FALSE);
  // A new visible window starts out invalid; pumping lets it paint, so that a later update region
  // can come only from the calls under test.
  tarn::user::pump_until_idle();
  RECT r;
  // GetUpdateRect leaves the region as it is, so asking does not clear it.
  auto invalid = [&] { return GetUpdateRect(frame, &r, FALSE) != 0; };

  MaiCreateEnhancementFonts(TRUE);
  EXPECT_FALSE(invalid()) << "nothing changed";
  Pref("IncludedEnhancement", "Italic");
  MaiCreateEnhancementFonts(FALSE);
  EXPECT_FALSE(invalid()) << "no repaint asked";
  // The silent call before must have taken over "Italic", or going back to "Bold" would look like
  // no change and nothing would be repainted.
  Pref("IncludedEnhancement", "Bold");
  MaiCreateEnhancementFonts(TRUE);
  EXPECT_TRUE(invalid());
  // Clears the region left by the previous repaint, which would otherwise satisfy the next check
  // by itself.
  tarn::user::pump_until_idle();
  Pref("IncludedColor", "2");
  Pref("IncludedEnhancement", "Color");
  MaiCreateEnhancementFonts(TRUE);
  EXPECT_TRUE(invalid()) << "a colour changed";
  // Neither SetUp nor TearDown calls MaiSetOutlineFrame, so the handle of this test's window is
  // dropped here.
  MaiSetOutlineFrame(0);
}

}  // namespace
