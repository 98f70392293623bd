/*
 * Checks the built-ins that place, size and measure windows in inches, and the setting of window
 * texts by control id. Inches travel as NUMBERs, the windows layer counts in thousandths of them,
 * and pixels follow from the character size of a font. A field is measured with its form's font,
 * while window 0 and a top-level window use the default one. An inch is ten character widths
 * across and six character heights down. The text tests set a maximum length on a field and look
 * at what is left after the cut.
 */
#include "builtins/geometry.h"
#include "platform/numlib/text.h"
#include "platform/user/messages.h"
#include "tests/builtins/field_fixture.h"
#include "windows/fonts.h"
#include "windows/windows.h"

namespace {

// Adds the two measurements the tests compare with: the character size of the form's font and a
// child's rectangle in its parent's coordinates.
class GeometryTest : public FieldBuiltinsTest {
 protected:
  // The character size a form child measures with: its form's font.
  POINT FormChars() {
    // If the form has no font set, WM_GETFONT answers 0, which selects the default size.
    POINT size{};
    WndGetFontCharSize(static_cast<HFONT>(SendMessage(form, WM_GETFONT, 0, 0)), &size);
    return size;
  }
  // GetWindowRect answers in screen coordinates, so both corners are mapped to the parent's client
  // area, where a child's position is counted.
  static RECT ChildRect(HWND w) {
    RECT r;
    GetWindowRect(w, &r);
    POINT a{r.left, r.top}, b{r.right, r.bottom};
    ScreenToClient(GetParent(w), &a);
    ScreenToClient(GetParent(w), &b);
    return {a.x, a.y, b.x, b.y};
  }
};

TEST_F(GeometryTest, FieldsMoveAndSizeInFormInchesOfTheirFormsFont) {
  HWND f = Field(4);
  POINT cs = FormChars();
  NUMBER x = Num("1.5"), y = Num("0.25"), w = Num("2"), h = Num("0.5");
  ASSERT_TRUE((LibCallBuiltin<BOOL, HWND, const BYTE*, const BYTE*>(386, f, x.b, y.b)));  // TevSetWindowLoc
  ASSERT_TRUE((LibCallBuiltin<BOOL, HWND, const BYTE*, const BYTE*>(387, f, w.b, h.b)));  // TevSetWindowSize
  RECT r = ChildRect(f);
  // The units are thousandths of an inch, so 1.5 is expected as 1500 and 0.25 as 250. Widths and
  // heights scale separately, which the third argument selects.
  EXPECT_EQ(r.left, WndUnitsToPixels(cs.x, cs.y, FALSE, 1500));
  EXPECT_EQ(r.top, WndUnitsToPixels(cs.x, cs.y, TRUE, 250));
  EXPECT_EQ(r.right - r.left, WndUnitsToPixels(cs.x, cs.y, FALSE, 2000));
  EXPECT_EQ(r.bottom - r.top, WndUnitsToPixels(cs.x, cs.y, TRUE, 500));

  NUMBER gx, gy;
  ASSERT_TRUE((LibCallBuiltin<BOOL, HWND, BYTE*, BYTE*>(217, f, gx.b, gy.b)));  // TevGetWindowLoc
  // Reading back gives the very number that was set, with no trace of the rounding to whole
  // pixels.
  EXPECT_EQ(NumText(gx.b), "1.5");
  EXPECT_EQ(NumText(gy.b), "0.25");

  // A move by nothing leaves it where it is; a move by offsets adds them.
  NUMBER zero = Num("0"), dx = Num("0.5"), dy = Num("-0.25");
  ASSERT_TRUE((LibCallBuiltin<BOOL, HWND, const BYTE*, const BYTE*>(292, f, zero.b, zero.b)));  // TevMoveWindow
  EXPECT_EQ(ChildRect(f).left, r.left);
  EXPECT_EQ(ChildRect(f).top, r.top);
  // The offsets are added to the present place: 1.5 + 0.5 gives 2 and 0.25 - 0.25 gives 0.
  ASSERT_TRUE((LibCallBuiltin<BOOL, HWND, const BYTE*, const BYTE*>(292, f, dx.b, dy.b)));
  ASSERT_TRUE((LibCallBuiltin<BOOL, HWND, BYTE*, BYTE*>(217, f, gx.b, gy.b)));
  EXPECT_EQ(NumText(gx.b), "2");
  EXPECT_EQ(NumText(gy.b), "0");

  NUMBER gw, gh;
  ASSERT_TRUE((LibCallBuiltin<BOOL, HWND, BYTE*, BYTE*>(218, f, gw.b, gh.b)));  // TevGetWindowSize
  EXPECT_EQ(NumText(gw.b), "2");
  EXPECT_EQ(NumText(gh.b), "0.5");
}

TEST_F(GeometryTest, BadWindowsAndNullMeasuresChangeNothing) {
  HWND f = Field(4);
  RECT before = ChildRect(f);
  NUMBER null = Num(""), one = Num("1");
  // One null measure is enough to refuse the whole call; the other one is not applied by itself.
  EXPECT_FALSE((LibCallBuiltin<BOOL, HWND, const BYTE*, const BYTE*>(386, f, null.b, one.b)));
  EXPECT_FALSE((LibCallBuiltin<BOOL, HWND, const BYTE*, const BYTE*>(387, f, one.b, null.b)));
  EXPECT_FALSE((LibCallBuiltin<BOOL, HWND, const BYTE*, const BYTE*>(292, f, null.b, one.b)));
  EXPECT_EQ(ChildRect(f).left, before.left);
  EXPECT_EQ(ChildRect(f).right, before.right);

  HWND gone = Field(4, 101);
  DestroyWindow(gone);
  // Starting from 7 shows that the conversion really writes 0 for a destroyed window and does not
  // just leave the number alone.
  NUMBER out = Num("7");
  LibCallBuiltin<BYTE*, HWND, LONG, BOOL, BYTE*>(362, gone, 100, FALSE, out.b);  // TevPixelsToFormUnits
  EXPECT_EQ(NumText(out.b), "0");
  EXPECT_EQ((LibCallBuiltin<LONG, HWND, const BYTE*, BOOL>(189, gone, one.b, FALSE)), 0);  // TevFormUnitsToPixels
  EXPECT_FALSE((LibCallBuiltin<BOOL, HWND, BYTE*, BYTE*>(217, gone, out.b, out.b)));
}

TEST_F(GeometryTest, PixelsAndInchesConvertWithTheDefaultOrTheParentsFont) {
  POINT sys{};
  WndGetFontCharSize(0, &sys);
  NUMBER out;
  // Window 0 and a top-level window measure with the default size.
  for (HWND w : {static_cast<HWND>(0), form}) {
    // Ten widths across make one inch, and three heights down make half of one.
    LibCallBuiltin<BYTE*, HWND, LONG, BOOL, BYTE*>(362, w, 10 * sys.x, FALSE, out.b);
    EXPECT_EQ(NumText(out.b), "1");
    LibCallBuiltin<BYTE*, HWND, LONG, BOOL, BYTE*>(362, w, 3 * sys.y, TRUE, out.b);
    EXPECT_EQ(NumText(out.b), "0.5");
  }
  POINT cs = FormChars();
  NUMBER two = Num("2");
  // Two inches down are twelve character heights, taken from the form's font because the window is
  // a child.
  EXPECT_EQ((LibCallBuiltin<LONG, HWND, const BYTE*, BOOL>(189, Field(4), two.b, TRUE)), 12 * cs.y);

  // The desktop's size in inches of the default font.
  NUMBER w, h;
  ASSERT_TRUE((LibCallBuiltin<BOOL, HWND, BYTE*, BYTE*>(218, static_cast<HWND>(0), w.b, h.b)));
  NUMBER expect;
  // The width in pixels becomes thousandths of an inch, and the shift by -3 turns those into
  // inches.
  NumFromLong(&expect, WndPixelsToUnits(GetSystemMetrics(SM_CXSCREEN), FALSE, sys.x, sys.y));
  NumShift(&expect, -3);
  EXPECT_EQ(NumText(w.b), NumText(expect.b));
}

TEST_F(GeometryTest, TextsOfStringFieldsAreClippedToTheirMaximumLength) {
  // A String field, a Number field and a multi-line field, addressed below by their ids 100, 101
  // and 102.
  HWND s = Field(4, 100), n = Field(2, 101), m = Add(5, 4, 102);
  WndSetPropWordAt(s, WND_EXT_MAX_LENGTH, 5);
  WndSetPropWordAt(n, WND_EXT_MAX_LENGTH, 5);
  std::string text = "abcdefghij";
  LibSetWindowText(form, 100, text.c_str());
  LibSetWindowText(form, 101, "1234567");
  EXPECT_EQ(Text(s), "abcde");
  // The cut must not be made in the caller's own buffer.
  EXPECT_EQ(text, "abcdefghij") << "the caller's text is kept";
  EXPECT_EQ(Text(n), "1234567") << "only String fields are clipped";

  // A negative maximum is the default: 100 for fields, 1000 for multi-line ones.
  std::string long1200(1200, 'x');
  LibSetWindowText(form, 100, long1200.c_str());
  // 0xFFFF is -1 when the word is read as signed, which selects the default length.
  WndSetPropWordAt(s, WND_EXT_MAX_LENGTH, 0xFFFF);
  LibSetWindowText(form, 100, long1200.c_str());
  LibSetWindowText(form, 102, long1200.c_str());
  EXPECT_EQ(Text(s).size(), 100u);
  EXPECT_EQ(GetWindowTextLength(m), 1000);

  // Id 0 is the form's own caption.
  LibSetWindowText(form, 0, "Caption");
  EXPECT_EQ(Text(form), "Caption");
}

TEST_F(GeometryTest, ADoubleByteCharacterIsNeverSplitByTheCut) {
  static const BYTE kLeads[] = {0x81, 0x9F, 0};
  TxtSetMultiByte(TRUE, kLeads);
  HWND s = Field(4);
  WndSetPropWordAt(s, WND_EXT_MAX_LENGTH, 4);
  // The maximum is 4 bytes. Here the two-byte character would take bytes 4 and 5, so it is dropped
  // whole and 3 bytes remain; in the next text it ends exactly at byte 4 and stays. The literal is
  // split before the d because the hex escape would otherwise take it in as a digit.
  LibSetWindowText(form, 100, "abc\x81\x40" "d");
  EXPECT_EQ(Text(s), "abc");
  LibSetWindowText(form, 100, "ab\x81\x40" "cd");
  EXPECT_EQ(Text(s), "ab\x81\x40");
  // Multi-byte mode is not tied to the field, so it is switched off again for the tests that
  // follow.
  TxtSetMultiByte(FALSE);
}

}  // namespace
