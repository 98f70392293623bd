/*
 * Checks static controls by reading back the pixels they painted. make() pumps the queue, so a
 * control has been drawn by the time its pixels are read. Text is found by its colour, which gives
 * its alignment and wrapping without depending on exact glyph shapes.
 */
#include "ctl_fixture.h"

using namespace tarn::user;

namespace {

using StaticTest = ControlTest;

// Leftmost and rightmost columns holding a pixel of `color`, -1 when none.
std::pair<int, int> columns_of(HWND h, COLORREF color) {
  // Scans column by column and leaves a column at its first match, so lo keeps the first hit and
  // hi ends on the last.
  RECT r;
  GetClientRect(h, &r);
  HDC dc = GetDC(h);
  int lo = -1, hi = -1;
  for (int x = 0; x < r.right; ++x)
    for (int y = 0; y < r.bottom; ++y)
      if (GetPixel(dc, x, y) == color) {
        if (lo < 0) lo = x;
        hi = x;
        break;
      }
  ReleaseDC(h, dc);
  return {lo, hi};
}

TEST_F(StaticTest, TextFollowsItsAlignment) {
  const COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
  HWND left = make("Static", "Name", SS_LEFT, 0, 0, 200, 20);
  HWND center = make("Static", "Name", SS_CENTER, 0, 30, 200, 20);
  HWND right = make("Static", "Name", SS_RIGHT, 0, 60, 200, 20);
  auto l = columns_of(left, text), c = columns_of(center, text), r = columns_of(right, text);
  ASSERT_GE(l.first, 0);
  EXPECT_LT(l.first, 5);
  EXPECT_GT(r.second, 190);
  // The left-aligned copy supplies the text's width, from which the start of the centred copy is
  // worked out; 3 pixels of slack cover rounding and glyph edges.
  int width = l.second - l.first;
  EXPECT_NEAR(c.first, (200 - width) / 2, 3);
  // Long text wraps in SS_LEFT and is cut in SS_LEFTNOWORDWRAP.
  HWND wrap = make("Static", "one two three four five six", SS_LEFT, 0, 90, 60, 80);
  HWND nowrap = make("Static", "one two three four five six", SS_LEFTNOWORDWRAP, 100, 90, 60, 80);
  // Counts pixel rows that hold text, not lines of text. More than twice the rows of the single
  // cut line means the wrapped text has clearly spread over several lines.
  auto rows = [&](HWND h) {
    HDC dc = GetDC(h);
    int n = 0;
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 60; ++x)
        if (GetPixel(dc, x, y) == text) { ++n; break; }
    ReleaseDC(h, dc);
    return n;
  };
  EXPECT_GT(rows(wrap), rows(nowrap) * 2);
}

TEST_F(StaticTest, RectanglesAndFramesTakeTheirColours) {
  struct Case {
    DWORD style;
    int color;
    bool filled;
  };
  const Case cases[] = {
      {SS_BLACKRECT, COLOR_WINDOWFRAME, true},  {SS_GRAYRECT, COLOR_BACKGROUND, true},
      {SS_WHITERECT, COLOR_WINDOW, true},       {SS_BLACKFRAME, COLOR_WINDOWFRAME, false},
      {SS_GRAYFRAME, COLOR_BACKGROUND, false},  {SS_WHITEFRAME, COLOR_WINDOW, false},
  };
  for (const Case& c : cases) {
    HWND s = make("Static", "", c.style, 20, 20, 40, 30);
    HDC dc = GetDC(s);
    // The first and last pixels of the 40 by 30 control lie on the edge of a frame as well as in a
    // filled rectangle. The centre is checked for the filled styles alone.
    EXPECT_EQ(GetPixel(dc, 0, 0), GetSysColor(c.color)) << "style " << c.style;
    EXPECT_EQ(GetPixel(dc, 39, 29), GetSysColor(c.color)) << "style " << c.style;
    if (c.filled) {
      EXPECT_EQ(GetPixel(dc, 20, 15), GetSysColor(c.color)) << "style " << c.style;
    }
    ReleaseDC(s, dc);
    DestroyWindow(s);
  }
}

TEST_F(StaticTest, ClicksPassToTheParentAndColoursComeFromIt) {
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 200));
  set_handler(parent_, [&](HWND, UINT msg, WPARAM wp, LPARAM lp, bool& handled) -> LRESULT {
    // The high word of lParam names the kind of control asking, and wParam is the DC it will paint
    // with. The text colour is set on that DC, while the background brush goes back as the result.
    if (msg == WM_CTLCOLOR && HIWORD(static_cast<DWORD>(lp)) == CTLCOLOR_STATIC) {
      SetTextColor(static_cast<HDC>(wp), RGB(255, 255, 0));
      return blue;
    }
    handled = false;
    return 0;
  });
  HWND s = make("Static", "Label", SS_LEFT, 10, 10, 100, 20);
  HDC dc = GetDC(s);
  // A point near the bottom right corner, clear of the short left-aligned label, so it shows the
  // brush and not the text.
  EXPECT_EQ(GetPixel(dc, 98, 18), RGB(0, 0, 200));
  ReleaseDC(s, dc);
  EXPECT_GE(columns_of(s, RGB(255, 255, 0)).first, 0) << "the text colour the parent set";
  DeleteObject(blue);

  // Cleared so that a button message found below can come from this click alone. The point lies on
  // the static, yet the parent must be the window that gets it.
  clear_recorded();
  click(s, 5, 5);
  bool parent_got_click = false;
  for (auto& r : recorded())
    if (r.hwnd == parent_ && r.msg == WM_LBUTTONDOWN) parent_got_click = true;
  EXPECT_TRUE(parent_got_click);
  EXPECT_EQ(SendMessage(s, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
}

}  // namespace
