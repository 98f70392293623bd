// What the designer draws and places for the window layer: lines drawn by their
// style, a design combo box's list kept under its box and its edit acting
// for it, the class style of design objects, and a design form showing a
// disabled text grayed on the gray-text colour (reference tests/designer/refs).
#include "designer/line_drawing.h"
#include "designer/selection.h"
#include "platform/gdi/gdi.h"
#include "platform/user/test_support.h"
#include "platform/user/window_styles.h"
#include "tests/designer/design_fixture.h"
#include "tests/support/screen_compare.h"
#include "windows/colours.h"

namespace {

using RunDrawing = designtest::DesignTest;

constexpr COLORREF kInk = RGB(0, 0, 255), kPaper = RGB(0, 255, 0), kWhite = RGB(255, 255, 255);

// A 40 x 40 bitmap filled with paper, the line drawn from start to end.
struct Canvas {
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ old;
  Canvas() {
    HDC screen = GetDC(0);
    dc = CreateCompatibleDC(screen);
    bitmap = CreateCompatibleBitmap(screen, 40, 40);
    ReleaseDC(0, screen);
    old = SelectObject(dc, bitmap);
    HBRUSH paper = CreateSolidBrush(kPaper);
    RECT all{0, 0, 40, 40};
    FillRect(dc, &all, paper);
    DeleteObject(paper);
    SetTextColor(dc, kInk);
  }
  ~Canvas() {
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  COLORREF At(int x, int y) const { return GetPixel(dc, x, y); }
  int Count(COLORREF c) const {
    int n = 0;
    for (int x = 0; x < 40; ++x)
      for (int y = 0; y < 40; ++y) n += At(x, y) == c;
    return n;
  }
};

struct LineCase {
  const char* what;
  DWORD style;
  POINT start, end;
  bool drawn;
};
const LineCase kLines[] = {
    {"solid", 0x0201, {5, 10}, {30, 10}, true},
    {"etched flat", 0x00010001, {5, 10}, {30, 10}, true},
    {"etched steep", 0x00010001, {10, 5}, {10, 30}, true},
    {"no style", 0x0001, {5, 10}, {30, 10}, false},
    {"solid with etched", 0x00010201, {5, 10}, {30, 10}, false},
    {"drop shadow", 0x0401, {5, 10}, {30, 10}, false},
};

TEST_F(RunDrawing, LinesAreDrawnByTheirStyle) {
  for (const LineCase& c : kLines) {
    SCOPED_TRACE(c.what);
    Canvas canvas;
    FedDrawLine(canvas.dc, c.end, c.start, c.style, TRUE);
    if (!c.drawn) {
      EXPECT_EQ(0, canvas.Count(kInk));
      EXPECT_EQ(0, canvas.Count(kWhite));
      continue;
    }
    bool flat = c.start.y == c.end.y, etched = HIWORD(c.style) == 1;
    POINT mid = flat ? POINT{15, 10} : POINT{10, 17};
    EXPECT_EQ(kInk, canvas.At(mid.x, mid.y));
    EXPECT_EQ(etched, canvas.Count(kWhite) > 0);
    if (etched) {
      // The light line lies below a flat line and right of a steep one.
      EXPECT_EQ(kWhite, flat ? canvas.At(15, 11) : canvas.At(11, 17));
      EXPECT_EQ(kPaper, flat ? canvas.At(15, 9) : canvas.At(9, 17));
    }
  }
  // Without its own colour a line takes the window-text colour, which the
  // context gets back afterwards.
  Canvas canvas;
  FedDrawLine(canvas.dc, POINT{30, 10}, POINT{5, 10}, 0x0201, FALSE);
  EXPECT_EQ(GetSysColor(COLOR_WINDOWTEXT), canvas.At(15, 10));
  EXPECT_EQ(kInk, GetTextColor(canvas.dc));
  // A printed line is black in its border width.
  Canvas printed;
  FedDrawFrameLine(printed.dc, POINT{30, 20}, POINT{5, 20}, 0x0202);
  EXPECT_EQ(RGB(0, 0, 0), printed.At(15, 20));
  EXPECT_EQ(0, printed.Count(kInk));
}

TEST_F(RunDrawing, ADesignComboKeepsItsListUnderItsBoxAndItsEditSelectsIt) {
  HWND combo = Place(15, POINT{40, 40}, POINT{200, 140});
  ASSERT_TRUE(combo);
  HWND list = WndGetLinkedWindow(combo), edit = WndGetComboEditWindow(combo);
  ASSERT_TRUE(list && edit);
  EXPECT_EQ(form, GetParent(list));
  RECT box, under;
  GetWindowRect(combo, &box);
  GetWindowRect(list, &under);
  EXPECT_EQ(box.right, under.right);
  EXPECT_EQ(box.bottom - GetSystemMetrics(SM_CYBORDER), under.top);

  FedSelectWindowAlone(form);
  ASSERT_FALSE(Marked(combo));
  SendMessage(edit, WM_LBUTTONDOWN, MK_LBUTTON, At(4, 4));
  SendMessage(edit, WM_LBUTTONUP, 0, At(4, 4));
  EXPECT_TRUE(Marked(combo)) << "a press on the edit is one on its combo box";
}

TEST_F(RunDrawing, DesignObjectsDrawWithTheirOwnContext) {
  HWND first = Click(6, POINT{10, 10});
  ASSERT_TRUE(first);
  SetClassWord(first, GCW_STYLE, static_cast<WORD>(GetClassWord(first, GCW_STYLE) | CS_PARENTDC));
  HWND second = Click(6, POINT{10, 80});
  ASSERT_TRUE(second);
  EXPECT_FALSE(GetClassWord(second, GCW_STYLE) & CS_PARENTDC);
}

TEST_F(RunDrawing, ADisabledTextOnTheGrayTextColourShowsGrayed) {
  SetWindowPos(form, 0, 260, 220, 300, 120, SWP_NOZORDER | SWP_NOACTIVATE);
  WndSetGlobalFlags(1, TRUE);
  HWND label = Place(12, POINT{16, 16}, POINT{200, 40});
  WndSetGlobalFlags(1, FALSE);
  ASSERT_TRUE(label);
  FedEndCaptionEdit();
  SetWindowText(label, "Not available");
  FrmSetObjectColors(label, WND_COLOR_DEFAULT, GetSysColor(COLOR_GRAYTEXT), FALSE);
  EnableWindow(label, FALSE);
  FedSelectWindowAlone(form);
  InvalidateRect(form, nullptr, TRUE);
  tarn::user::pump_until_idle();
  RECT r;
  GetWindowRect(form, &r);
  testsupport::ExpectScreenLooksLike(r.left, r.top, r.right - r.left, r.bottom - r.top,
                                     testsupport::SourcePath("tests/designer/refs/run_drawing.png"),
                                     "run_drawing.png");
}

}  // namespace
