// Form units in the character sizes of several fonts.
#include <gtest/gtest.h>

#include "tests/windows/library_fixture.h"
#include "windows/fonts.h"
#include "windows/geometry.h"
#include "windows/windows.h"

namespace {

using FormUnits = WindowLibraryTest;

// Pixels turned into units and back must give the same pixels, negative ones too. This works
// because a unit is finer than a pixel: at a width of 8, 1000 units are 80 pixels, so 1 pixel
// becomes 13 units, which are 1.04 pixels and round to 1.
TEST_F(FormUnits, ConversionsFollowTheFontOfTheWindow) {
  struct Case {
    const char* face;
    int points;
    WORD enh;
  } fonts[] = {{"", 0, FONT_EnhDefault}, {"Sans", 8, 0}, {"Sans", 12, FONT_EnhBold}, {"Serif", 20, 0}, {"Mono", 10, 0}};
  POINT previous{0, 0};
  for (const Case& f : fonts) {
    SCOPED_TRACE(testing::Message() << f.face << " " << f.points);
    // The empty face stands for font handle 0, which is measured like the others but has nothing
    // to delete afterwards.
    HFONT font = f.face[0] ? WndCreateFont(0, f.face, f.points, f.enh) : 0;
    POINT size;
    WndGetFontCharSize(font, &size);
    ASSERT_GT(size.x, 0);
    ASSERT_GT(size.y, 0);
    EXPECT_EQ(0, size.y % 2);
    // One form inch is 10 widths across and 6 heights down.
    EXPECT_EQ(10 * size.x, WndUnitsToPixels(size.x, size.y, FALSE, 1000));
    EXPECT_EQ(6 * size.y, WndUnitsToPixels(size.x, size.y, TRUE, 1000));
    for (int pixels : {0, 1, 7, 33, 250, -1, -40}) {
      LONG across = WndPixelsToUnits(pixels, FALSE, size.x, size.y);
      LONG down = WndPixelsToUnits(pixels, TRUE, size.x, size.y);
      EXPECT_EQ(pixels, WndUnitsToPixels(size.x, size.y, FALSE, across)) << pixels;
      EXPECT_EQ(pixels, WndUnitsToPixels(size.x, size.y, TRUE, down)) << pixels;
    }
    if (font) DeleteObject(font);
    previous = size;
  }
  // 1000 units are 80 pixels here, so -1 pixel is -12.5 units, and the half is rounded away from
  // zero.
  EXPECT_EQ(-13, WndPixelsToUnits(-1, FALSE, 8, 16));
}

// The expected numbers are those of 96 dots and 72 points to the inch: 10 points are 13.3 pixels,
// rounded to 13, and 12 points are exactly 16.
TEST_F(FormUnits, PointsAndPixelsOnTheDisplay) {
  EXPECT_EQ(13, WndPointsToPixelsDc(0, 10));
  EXPECT_EQ(16, WndPointsToPixelsDc(0, 12));
  EXPECT_EQ(12, WndPixelsToPoints(0, 16));
}

// Text far longer than a number is still accepted, but hex digits without the 0x prefix are
// refused with 0.
TEST_F(FormUnits, HexTextIsReadThroughABoundedCopy) {
  std::string text = "0x1F" + std::string(5000, '0');
  DWORD v = 0;
  EXPECT_EQ(1, WndParseHex(&v, text.c_str()));
  EXPECT_EQ(0, WndParseHex(&v, "1F"));
}

}  // namespace

namespace {

TEST_F(FormUnits, DefaultSizesScaleByTheCharacterSize) {
  POINT pair{8, 16}, size;
  ASSERT_TRUE(WndGetToolDefaultSize(4, 0, 2, &pair, &size));
  // The factors are hundredths of a character, rounded to the nearest pixel: 6650 / 100 gives 66
  // across and 2450 / 100 gives 24 down.
  EXPECT_EQ((8 * 825 + 50) / 100, size.x);
  EXPECT_EQ((16 * 150 + 50) / 100, size.y);
  EXPECT_FALSE(WndGetToolDefaultSize(4, 0, 3, &pair, &size));
  // 32767 comes back unchanged under a factor of 50 instead of being scaled.
  POINT values{0, 32767}, factors{50, 50}, out;
  FrmScalePoint(&values, &factors, &out);
  EXPECT_EQ(0, out.x);
  EXPECT_EQ(32767, out.y);
}

// Ten character widths and six heights are one form inch each way, hence 1000 units for both. The
// form itself reports one page and a width of 0.
TEST_F(FormUnits, AControlsExtentIsItsSizeInItsOwnUnits) {
  HWND form = Form();
  HWND field = Make("Tarn:Text", 4, WS_CHILD | WS_VISIBLE, form, 1, WND_CREATE_USER, 0, 0, 10 * wndSys.charSize.x,
                    6 * wndSys.charSize.y);
  WORD pages = 0;
  LONG width = 0, height = 0;
  WndGetItemExtent(field, &pages, &width, &height);
  EXPECT_EQ(1, pages);
  EXPECT_EQ(1000, width);
  EXPECT_EQ(1000, height);
  WndGetItemExtent(form, &pages, &width, &height);
  EXPECT_EQ(1, pages);
  EXPECT_EQ(0, width);
}

}  // namespace

namespace {

TEST_F(FormUnits, AFormKeepsItsProportionsWhenItsFontChanges) {
  HWND form = Form();
  POINT before, after;
  WndGetFontCharSize(0, &before);
  HWND field = Make("Tarn:Text", 4, WS_CHILD | WS_VISIBLE, form, 1, WND_CREATE_USER, 2 * before.x, 3 * before.y,
                    10 * before.x, 2 * before.y);
  ASSERT_TRUE(FrmSetObjectFont(form, "Sans", 24, FONT_EnhBold, FALSE, TRUE));
  WndGetFontCharSize(static_cast<HFONT>(SendMessage(form, WM_GETFONT, 0, 0)), &after);
  // With equal heights the vertical checks below would pass even if nothing had been scaled.
  ASSERT_NE(before.y, after.y);
  RECT r;
  WndGetItemRect(field, &r);
  // The field must still lie at the same multiples of the character size, now the new font's; one
  // pixel is allowed for rounding.
  EXPECT_NEAR(2 * after.x, r.left, 1);
  EXPECT_NEAR(3 * after.y, r.top, 1);
  EXPECT_NEAR(10 * after.x, r.right - r.left, 1);
  EXPECT_NEAR(2 * after.y, r.bottom - r.top, 1);
}

}  // namespace
