// The page marks of a design form: a line at the page width and one at
// every page bottom, painted with the designer's pattern.
#include "designer/page_marks.h"
#include "tests/designer/design_fixture.h"
#include "windows/host_callbacks.h"

namespace {

using designtest::DesignTest;

// Two pages of 2 by 1 form inches.
void TwoPages(HWND, WORD* pages, WORD* width, WORD* height) {
  *pages = 2;
  *width = 2000;
  *height = 1000;
}

TEST_F(DesignTest, PageMarksStandAtThePageWidthAndEveryPageBottom) {
  auto saved = WndGetHostCallback(11);
  WndSetHostCallback(11, TwoPages);
  POINT ch = FedFormCharSize(form);
  int width = WndUnitsToPixels(ch.x, ch.y, FALSE, 2000);
  int height = WndUnitsToPixels(ch.x, ch.y, TRUE, 1000);
  ASSERT_GT(width, 0);
  RECT lines[8];
  ASSERT_EQ(3, FedPageMarkLines(form, lines, 8)) << "the width line and two page bottoms";
  EXPECT_EQ(2 * height - 1, lines[2].top);
  EXPECT_EQ(width - 1, lines[0].left);
  EXPECT_EQ(1, lines[0].right - lines[0].left);
  EXPECT_EQ(2 * height, lines[0].bottom);
  EXPECT_EQ(height - 1, lines[1].top);
  EXPECT_EQ(width, lines[1].right - lines[1].left);

  WndSetFormFlags(form, WND_FF_GRID, FALSE);
  FedUpdatePageMarks(form);
  UpdateWindow(form);
  HDC dc = GetDC(form);
  int onLine = 0, beside = 0;
  COLORREF back = GetPixel(dc, width + 4, 20);
  for (int y = 20; y < 30; ++y) {
    onLine += GetPixel(dc, width - 1, y) != back ? 1 : 0;
    beside += GetPixel(dc, width + 4, y) != back ? 1 : 0;
  }
  ReleaseDC(form, dc);
  WndSetHostCallback(11, saved);
  EXPECT_GT(onLine, 0) << "the pattern shows on the line";
  EXPECT_EQ(0, beside);
}

}  // namespace
