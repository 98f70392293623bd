// The object painters drawn into a memory bitmap: printed scroll bars
// carry the system's arrows in their end boxes, pointing out of the bar.
#include <gtest/gtest.h>

#include "platform/user/controls.h"
#include "tests/windows/library_fixture.h"
#include "windows/prt_objects.h"

namespace {

class ObjectPrintTest : public WindowLibraryTest {
 protected:
  void SetUp() override {
    WindowLibraryTest::SetUp();
    form = Form();
    HDC screen = GetDC(0);
    dc = CreateCompatibleDC(screen);
    bitmap = CreateCompatibleBitmap(screen, 300, 300);
    ReleaseDC(0, screen);
    old = SelectObject(dc, bitmap);
    PatBlt(dc, 0, 0, 300, 300, WHITENESS);
  }
  void TearDown() override {
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    WindowLibraryTest::TearDown();
  }
  // Dark pixels inside the rectangle and where they lean from its centre.
  struct Marks {
    int count = 0;
    double x = 0, y = 0;
  };
  Marks MarksIn(RECT r) {
    Marks m;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        if ((GetPixel(dc, x, y) & 0xFF) < 128) {
          ++m.count;
          m.x += x - (r.left + r.right - 1) / 2.0;
          m.y += y - (r.top + r.bottom - 1) / 2.0;
        }
    if (m.count) m.x /= m.count, m.y /= m.count;
    return m;
  }

  HWND form = 0;
  HDC dc = 0;
  HBITMAP bitmap = 0;
  HGDIOBJ old = 0;
};

TEST_F(ObjectPrintTest, ScrollBarsPrintArrowsPointingOutOfTheirEnds) {
  struct Case {
    LPCSTR cls;
    WORD type;
    RECT place;
    int dx, dy;  // where the first end's arrow points; the second's points the other way
  } cases[] = {{"Tarn:HScrl", 10, {20, 20, 240, 44}, -1, 0}, {"Tarn:VScrl", 11, {20, 60, 44, 280}, 0, -1}};
  for (const Case& c : cases) {
    PatBlt(dc, 0, 0, 300, 300, WHITENESS);
    HWND bar = Control(form, c.cls, c.type);
    MoveWindow(bar, c.place.left, c.place.top, c.place.right - c.place.left, c.place.bottom - c.place.top, FALSE);
    PrtPrintObject(dc, bar, 0);
    int side = GetSystemMetrics(c.dx ? SM_CXHTHUMB : SM_CYVTHUMB);
    // The end boxes, inside their outlines.
    RECT first = c.place, second = c.place;
    if (c.dx) {
      first.right = first.left + side;
      second.left = second.right - side;
    } else {
      first.bottom = first.top + side;
      second.top = second.bottom - side;
    }
    InflateRect(&first, -3, -3);
    InflateRect(&second, -3, -3);
    Marks a = MarksIn(first), b = MarksIn(second);
    EXPECT_GT(a.count, 20) << c.cls;
    EXPECT_GT(b.count, 20) << c.cls;
    // A solid head: its marks lean to its broad end, away from its point.
    EXPECT_LT(a.x * c.dx + a.y * c.dy, -0.25) << c.cls;
    EXPECT_LT(b.x * -c.dx + b.y * -c.dy, -0.25) << c.cls;
    DestroyWindow(bar);
  }
}

}  // namespace
