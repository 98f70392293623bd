// Two views of the sample application on the screen, written as a picture
// into the test's folder and read back.
#include "views_fixture.h"

#include <png.h>

namespace viewstest {
namespace {

struct Image {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  COLORREF at(int x, int y) const {
    const unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    return RGB(p[0], p[1], p[2]);
  }
};

bool ReadPng(const std::string& path, Image& img) {
  png_image pi{};
  pi.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&pi, path.c_str())) return false;
  pi.format = PNG_FORMAT_RGB;
  img.width = static_cast<int>(pi.width);
  img.height = static_cast<int>(pi.height);
  img.rgb.resize(PNG_IMAGE_SIZE(pi));
  return png_image_finish_read(&pi, nullptr, img.rgb.data(), 0, nullptr) != 0;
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
  Image img;
  ASSERT_TRUE(ReadPng(shot, img));
  const auto& fb = tarn::display::screen().framebuffer();
  ASSERT_EQ(img.width, fb.width());
  ASSERT_EQ(img.height, fb.height());

  // The selected line is inverted in the active view: its marker is the
  // selected entry.
  POINT o{0, 0};
  ClientToScreen(formView, &o);
  int row = static_cast<int>(ItemLineNumberLong(field)) - GetScrollPos(formView, SB_VERT) - 1;
  int xMarker = (2 * ItemLevel(field) - GetScrollPos(formView, SB_HORZ)) * cw;
  int cx = o.x + xMarker + 3 * cw / 2, cy = o.y + row * lh + lh / 2;
  EXPECT_EQ(img.at(cx, cy), GetSysColor(COLOR_WINDOWTEXT) ^ 0xFFFFFF) << "a filled marker, inverted";
  EXPECT_EQ(img.at(o.x + xMarker, o.y + row * lh), maiDisplay.windowColor ^ 0xFFFFFF);
  // The other view shows the same item plain, at its whole-outline place.
  POINT w{0, 0};
  ClientToScreen(whole, &w);
  EXPECT_EQ(img.at(w.x + 1, w.y + 1), maiDisplay.windowColor);
  EXPECT_EQ(img.at(w.x + cw * 3 / 2, w.y + lh / 2), GetSysColor(COLOR_WINDOWTEXT)) << "the first line's filled marker";
}

}  // namespace
}  // namespace viewstest
