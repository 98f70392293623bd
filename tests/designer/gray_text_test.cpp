// A disabled background text painted grayed: the parent's background under
// it and the text drawn; an empty text paints nothing.
#include "designer/gray_text.h"
#include "platform/gdi/gdi.h"
#include "tests/designer/design_fixture.h"

namespace {

using GrayTextTest = designtest::DesignTest;

// Paints a disabled static control over a black fill with FedPaintGrayText, once with a text and
// once with an empty one. The black shows whether the call painted at all: it must vanish in the
// first run and survive in the second.
TEST_F(GrayTextTest, TheTextIsDrawnOverTheParentsBackground) {
  HWND label = CreateWindow("Static", "Grayed text", WS_CHILD | WS_VISIBLE | WS_DISABLED, 10, 10, 160, 30, form, 0,
                            0, nullptr);
  ASSERT_TRUE(label);
  auto paint = [label] {
    HDC dc = GetDC(label);
    RECT r{0, 0, 160, 30};
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    FedPaintGrayText(label, dc);
    // Pixel (159, 29) is the last one of the 160 by 30 label, well outside the scanned 100 by 20
    // area, so it serves as the background colour that inked pixels are told from.
    COLORREF corner = GetPixel(dc, 159, 29);
    int inked = 0;
    for (int x = 0; x < 100; ++x)
      for (int y = 0; y < 20; ++y) inked += GetPixel(dc, x, y) != corner;
    ReleaseDC(label, dc);
    return std::make_pair(corner, inked);
  };
  auto [corner, inked] = paint();
  EXPECT_NE(RGB(0, 0, 0), corner) << "the background is the parent's, not what was there";
  EXPECT_GT(inked, 0) << "the text shows";
  SetWindowText(label, "");
  auto [untouched, none] = paint();
  EXPECT_EQ(RGB(0, 0, 0), untouched);
  EXPECT_EQ(0, none);
  DestroyWindow(label);
}

}  // namespace
