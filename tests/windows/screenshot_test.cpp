// The customer form of the sample application on the headless screen, in
// design mode and in user mode, written as pictures and compared with the
// reference pictures in tests/windows/refs. TARN_UPDATE_REFS=1 writes the
// references instead.
#include <cstdlib>
#include <vector>

#include "platform/display/display.h"
#include "platform/user/test_support.h"
#include "tests/support/screen_compare.h"
#include "tests/windows/app_fixture.h"
#include "windows/run_hooks.h"
#include "windows/window_identity.h"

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
  testsupport::ExpectScreenLooksLike(r.left, r.top, r.right - r.left, r.bottom - r.top, RefPath(name), name + ".png");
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

// An etched form: its fields, list and combo box framed in 3-D on the
// form, in design mode over its grid and in user mode.
TEST_F(Screenshot, AnEtchedFormInDesignAndUserMode) {
  Open("tests/windows/apps/etched.apt");
  WndRunHooks hooks = WndGetRunHooks();
  hooks.designPrefs = [](WndDesignPrefs* p) { *p = WndDesignPrefs{FALSE, TRUE, TRUE, 10, 10}; };
  WndSetRunHooks(&hooks);
  HITEM item = Find("Form Window:", "frmEtched");
  ASSERT_NE(item, 0u);
  for (BOOL run : {FALSE, TRUE}) {
    HWND form = Build(item, run);
    ASSERT_TRUE(form);
    EXPECT_TRUE(WndFormHasFlag(form, WND_FF_ETCHED));
    SetWindowPos(form, 0, 20, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    tarn::user::pump_until_idle();
    ExpectWindowLooksLike(form, run ? "etched_user" : "etched_design");
    DestroyWindow(form);
    tarn::user::pump_until_idle();
  }
}

}  // namespace
}  // namespace wintest
