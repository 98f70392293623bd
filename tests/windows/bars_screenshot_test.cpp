// A running form with its menu bar, form tool bar and status bar (showing
// a menu entry's status text) on the headless screen, compared with the
// reference picture in tests/windows/refs. TARN_UPDATE_REFS=1 writes it.
#include "engine/run_window_services.h"
#include "platform/user/test_support.h"
#include "tests/support/screen_compare.h"
#include "tests/windows/app_fixture.h"
#include "windows/accessory_frames.h"
#include "windows/menu_commands.h"
#include "windows/menu_hooks.h"
#include "windows/status_bar.h"

namespace wintest {
namespace {

using BarsScreenshot = AppWindowsTest;

TEST_F(BarsScreenshot, AFormWithItsMenuBarToolBarAndStatusBar) {
  WndRegisterStatusBarClass(kInstance, "Tarn:StatusBar");
  WndSetHostCallback(38, WndHostFormCreate);
  WndMenuHooks hooks{};
  hooks.findItemByText = RunFindItemByText;
  WndSetMenuHooks(&hooks);
  Open("tests/windows/apps/menus.apt");
  HWND inner = Build(Find("Form Window:", "frmMain"), TRUE);
  ASSERT_TRUE(inner);
  HWND frame = GetParent(inner);
  SetWindowPos(frame, 0, 20, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  // The indicators show the keys as they are; none is toggled here.
  WndMenuSelectText(frame, 0x401, GetMenu(frame), 0);
  tarn::user::pump_until_idle();
  RECT r;
  GetWindowRect(frame, &r);
  testsupport::ExpectScreenLooksLike(r.left, r.top, r.right - r.left, r.bottom - r.top,
                                     testsupport::SourcePath("tests/windows/refs/form_bars_user.png"),
                                     "form_bars_user.png");
  WndSetMenuHooks(nullptr);
}

}  // namespace
}  // namespace wintest
