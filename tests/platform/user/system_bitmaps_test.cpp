// The system's own bitmaps: the check mark and the old scroll arrows,
// each pointing its way, and nothing for other numbers or a named bitmap.
#include <gtest/gtest.h>

#include "platform/user/system_bitmaps.h"
#include "platform/user/user.h"

namespace {

// The centre of the black marks, relative to the bitmap's centre.
struct Mass {
  double x = 0, y = 0;
  int count = 0;
};
Mass MarksOf(HBITMAP bitmap) {
  BITMAP info{};
  GetObject(bitmap, sizeof info, &info);
  HDC dc = CreateCompatibleDC(0);
  HGDIOBJ old = SelectObject(dc, bitmap);
  Mass m;
  for (int y = 0; y < info.bmHeight; ++y)
    for (int x = 0; x < info.bmWidth; ++x)
      if (GetPixel(dc, x, y) == RGB(0, 0, 0)) {
        m.x += x - (info.bmWidth - 1) / 2.0;
        m.y += y - (info.bmHeight - 1) / 2.0;
        ++m.count;
      }
  SelectObject(dc, old);
  DeleteDC(dc);
  if (m.count) m.x /= m.count, m.y /= m.count;
  return m;
}

TEST(SystemBitmaps, ArrowsPointTheirWayAndTheCheckMarkHasMarks) {
  struct Case {
    WORD id;
    int dx, dy;  // where the arrow points; its marks lean the other way, to its broad end
  } cases[] = {{OBM_OLD_UPARROW, 0, -1}, {OBM_OLD_DNARROW, 0, 1}, {OBM_OLD_LFARROW, -1, 0},
               {OBM_OLD_RGARROW, 1, 0},  {OBM_CHECK, 0, 0}};
  for (const Case& c : cases) {
    HBITMAP b = LoadBitmap(0, MAKEINTRESOURCE(c.id));
    ASSERT_TRUE(b) << c.id;
    BITMAP info{};
    GetObject(b, sizeof info, &info);
    EXPECT_EQ(info.bmBitsPixel, 1) << c.id;
    Mass m = MarksOf(b);
    EXPECT_GT(m.count, 10) << c.id;
    if (c.dx) {
      EXPECT_LT(m.x * c.dx, -0.5) << c.id;
    }
    if (c.dy) {
      EXPECT_LT(m.y * c.dy, -0.5) << c.id;
    }
    if (c.dx || c.dy) {
      EXPECT_NEAR(c.dx ? m.y : m.x, 0, 0.01) << c.id;
    }
    DeleteObject(b);
  }
  EXPECT_FALSE(LoadBitmap(0, MAKEINTRESOURCE(1)));
  EXPECT_FALSE(LoadBitmap(0, "check"));
}

}  // namespace
