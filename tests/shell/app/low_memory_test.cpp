// The low-memory dialog: Retry by default, the second button named for
// the way out, the program's windows disabled while it runs.
#include "app_fixture.h"

#include "model/low_memory.h"
#include "platform/user/dialogs.h"
#include "shell/app/low_memory_dialog.h"

namespace {

using apptest::AppTest;

TEST_F(AppTest, TheLowMemoryDialogOffersRetryAndTheWayOut) {
  ASSERT_TRUE(Start("sample.apt"));

  // Enter takes the default button.
  tarn::user::inject_key(VK_RETURN);
  EXPECT_EQ(1, MemLowMemoryDialog());

  std::string second, caption;
  BOOL frameEnabled = TRUE;
  tarn::user::set_idle_hook([&] {
    HWND dialog = GetActiveWindow();
    char text[64] = "";
    GetDlgItemText(dialog, 2, text, sizeof text);
    second = text;
    GetWindowText(dialog, text, sizeof text);
    caption = text;
    frameEnabled = IsWindowEnabled(hwndOutlineFrame);
    PostMessage(dialog, WM_COMMAND, 2, 0);
    tarn::user::set_idle_hook(nullptr);
    return true;
  });
  EXPECT_EQ(2, MemLowMemoryDialog());
  EXPECT_EQ("Exit", second);
  EXPECT_EQ("Tarnwick", caption);
  EXPECT_FALSE(frameEnabled);
  EXPECT_TRUE(IsWindowEnabled(hwndOutlineFrame));
}

}  // namespace
