// Two views of the sample application on the screen, written as a picture
// into the test's folder and read back.
#include "views_fixture.h"

#include "tests/support/png_image.h"

namespace viewstest {
namespace {

// A pixel of the picture as a colour of the screen.
COLORREF PixelAt(const testsupport::Image& img, int x, int y) {
  unsigned long v = img.at(x, y);
  return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

class ScreenshotTest : public ViewsTest {};

TEST_F(ScreenshotTest, TwoViewsOfTheSampleApplication) {
  Open(ReadFile(SourcePath("samples/sample.apt")));
  HWND whole = View(App(), 0, 0, 500, 690, "sample.apt:1");
  HITEM form = Find("Form Window:", "frmCustomer");
  ASSERT_NE(form, 0);
  HWND formView = View(form, 505, 0, 500, 690, "sample.apt:2 - frmCustomer");
  HITEM field = Find("Data Field:", "dfName");
  ASSERT_TRUE(OedSelectItem(field, 1, formView));
  tarn::user::pump_until_idle();

  const std::string shot = "outline_views.png";
  ASSERT_TRUE(tarn::display::write_png(shot, tarn::display::screen().framebuffer()));
  testsupport::Image img;
  ASSERT_TRUE(testsupport::ReadPng(shot, img));
  const auto& fb = tarn::display::screen().framebuffer();
  ASSERT_EQ(img.width, fb.width());
  ASSERT_EQ(img.height, fb.height());

  // The selected line is inverted in the active view: its marker is the
  // selected entry.
  POINT o{0, 0};
  ClientToScreen(formView, &o);
  int row = static_cast<int>(ItemLineNumberLong(field)) - OedViewTopLine(formView) - 1;
  int xMarker = (2 * ItemLevel(field) - GetScrollPos(formView, SB_HORZ)) * cw;
  int cx = o.x + xMarker + 3 * cw / 2, cy = o.y + row * lh + lh / 2;
  EXPECT_EQ(PixelAt(img, cx, cy), GetSysColor(COLOR_WINDOWTEXT) ^ 0xFFFFFF) << "a filled marker, inverted";
  EXPECT_EQ(PixelAt(img, o.x + xMarker, o.y + row * lh), maiDisplay.windowColor ^ 0xFFFFFF);
  // The other view shows the same item plain, at its whole-outline place.
  POINT w{0, 0};
  ClientToScreen(whole, &w);
  EXPECT_EQ(PixelAt(img, w.x + 1, w.y + 1), maiDisplay.windowColor);
  EXPECT_EQ(PixelAt(img, w.x + cw * 3 / 2, w.y + lh / 2), GetSysColor(COLOR_WINDOWTEXT)) << "the first line's filled marker";
}

}  // namespace
}  // namespace viewstest
