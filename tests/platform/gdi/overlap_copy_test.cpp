// Copies inside one bitmap whose source and destination overlap, as
// scrolling a window does: every pixel must come from the source as it was
// before the call, and nothing outside the destination may change.
#include "gdi_fixture.h"

#include <vector>

namespace {

class OverlapCopy : public Canvas {
 protected:
  // Each pixel tells where it was.
  static COLORREF Original(int x, int y) { return RGB(x * 3, y * 5, 7); }
  void Paint() {
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) SetPixel(dc, x, y, Original(x, y));
  }
  // Every pixel of the bitmap after copying (sx, sy, w, h) to (dx, dy):
  // inside the destination the source pixel when it lies on the bitmap,
  // elsewhere the pixel as it was.
  void ExpectCopied(int dx, int dy, int sx, int sy, int w, int h) {
    int wrong = 0;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        int fx = x - dx + sx, fy = y - dy + sy;
        bool inDest = x >= dx && x < dx + w && y >= dy && y < dy + h;
        bool onBitmap = fx >= 0 && fx < W && fy >= 0 && fy < H;
        COLORREF want = inDest && onBitmap ? Original(fx, fy) : Original(x, y);
        if (px(x, y) != want && ++wrong <= 3) ADD_FAILURE() << "pixel " << x << "," << y;
      }
    EXPECT_EQ(wrong, 0);
  }
};

TEST_F(OverlapCopy, EveryDirectionReadsTheSourceBeforeWriting) {
  struct Case {
    const char* name;
    int dx, dy, sx, sy, w, h;
  };
  const Case cases[] = {
      {"up", 5, 4, 5, 9, 40, 30},      {"down", 5, 9, 5, 4, 40, 30},     {"left", 4, 6, 9, 6, 40, 30},
      {"right", 9, 6, 4, 6, 40, 30},   {"diagonal", 10, 12, 7, 8, 30, 20}, {"onto itself", 3, 3, 3, 3, 20, 20},
      {"source off the bottom edge", 0, 0, 0, 20, W, 40}, {"source off the left edge", 10, 0, -6, 0, 30, H},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Paint();
    ASSERT_TRUE(BitBlt(dc, c.dx, c.dy, c.w, c.h, dc, c.sx, c.sy, SRCCOPY));
    ExpectCopied(c.dx, c.dy, c.sx, c.sy, c.w, c.h);
  }
}

TEST_F(OverlapCopy, AStretchInsideOneBitmapReadsTheOldPixels) {
  Paint();
  // Doubling a 10 x 10 block onto an area that covers it.
  ASSERT_TRUE(StretchBlt(dc, 4, 4, 20, 20, dc, 8, 8, 10, 10, SRCCOPY));
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) ASSERT_EQ(px(4 + x, 4 + y), Original(8 + x / 2, 8 + y / 2)) << x << "," << y;
  EXPECT_EQ(px(30, 30), Original(30, 30));
}

}  // namespace
