// The customer form of the sample application on the headless screen, in
// design mode and in user mode, written as pictures and compared with the
// reference pictures in tests/windows/refs. TARN_UPDATE_REFS=1 writes the
// references instead.
#include <cstdlib>
#include <vector>

#include "platform/display/display.h"
#include "platform/user/test_support.h"
#include "tests/support/png_image.h"
#include "tests/windows/app_fixture.h"

namespace wintest {
namespace {

using Screenshot = AppWindowsTest;

std::string RefPath(const std::string& name) {
  return testsupport::SourcePath("tests/windows/refs/" + name + ".png");
}

// The window's rectangle on the screen as a picture, written beside the
// test and compared pixel by pixel with its reference.
void ExpectWindowLooksLike(HWND w, const std::string& name) {
  RECT r;
  GetWindowRect(w, &r);
  const auto& fb = tarn::display::screen().framebuffer();
  int width = r.right - r.left, height = r.bottom - r.top;
  ASSERT_GT(width, 0);
  ASSERT_LE(r.right, fb.width());
  ASSERT_LE(r.bottom, fb.height());
  std::vector<uint32_t> crop(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) crop[static_cast<size_t>(y) * width + x] = fb.row(r.top + y)[r.left + x];
  ASSERT_TRUE(tarn::display::write_png(name + ".png", crop.data(), width, height, width));
  if (std::getenv("TARN_UPDATE_REFS")) {
    ASSERT_TRUE(tarn::display::write_png(RefPath(name), crop.data(), width, height, width));
    return;
  }
  testsupport::Image ref;
  ASSERT_TRUE(testsupport::ReadPng(RefPath(name), ref)) << RefPath(name);
  ASSERT_EQ(ref.width, width);
  ASSERT_EQ(ref.height, height);
  int wrong = 0, firstX = -1, firstY = -1;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if ((crop[static_cast<size_t>(y) * width + x] & 0xFFFFFF) != ref.at(x, y) && !wrong++) firstX = x, firstY = y;
  EXPECT_EQ(wrong, 0) << name << ": first differing pixel at " << firstX << "," << firstY;
}

TEST_F(Screenshot, TheSampleCustomerFormInDesignAndUserMode) {
  Open("samples/sample.apt");
  HITEM item = Find("Form Window:", "frmCustomer");
  ASSERT_NE(item, 0u);
  for (BOOL run : {FALSE, TRUE}) {
    HWND form = Build(item, run);
    ASSERT_TRUE(form);
    SetWindowPos(form, 0, 20, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    tarn::user::pump_until_idle();
    ExpectWindowLooksLike(form, run ? "customer_user" : "customer_design");
    DestroyWindow(form);
    tarn::user::pump_until_idle();
  }
}

}  // namespace
}  // namespace wintest
