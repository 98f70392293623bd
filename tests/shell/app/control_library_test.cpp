// Placing a custom control in a design window asks for its control
// library; cancelling the dialog leaves no control behind.
#include <string>

#include "app_fixture.h"
#include "engine/host_callbacks.h"
#include "model/grammar/item_type_codes.h"
#include "model/item_find.h"
#include "model/item_nav.h"
#include "tests/support/idle_steps.h"
#include "windows/item_create.h"

namespace {

using apptest::AppTest;

// Starts the environment on a one-form application and opens that form's design window, so a test
// can place a control through the host callback and count what the outline holds afterwards.
class ControlLibraryTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    apptest::WriteFile(Path("cc.apt"),
                       ".head 0 +  Application Description: custom controls\n.head 1 -  Outline Version - 4.0.22\n"
                       ".head 1 +  Form Window: frmCc\n.head 2 -  Title: Cc\n.head 2 +  Contents\n"
                       ".head 3 -  Pushbutton: pbOne\n");
    ASSERT_TRUE(Start("cc.apt"));
    for (HITEM c = ItemFirstChild(ItemFindByTypePath(0, 29)); c; c = ItemNextSibling(c))
      if (ItemGetType(c) == 1) form = c;
    ASSERT_TRUE(form);
    window = WndCreateItemWindow(OutlCurrentIndex(), form, 0, 0, 0);
    ASSERT_TRUE(window);
    // Installed only now because Start pumps until idle; the steps are meant for the dialog a test
    // opens.
    steps_.Install();
  }
  void TearDown() override {
    tarn::user::set_idle_hook(nullptr);
    AppTest::TearDown();
  }
  int Controls() const {
    int n = 0;
    HITEM contents = ItemFindChildOfType(form, itype::FormContents, FALSE);
    // Only direct children of the form's contents count, and pbOne is of another type, so the
    // fixture starts at 0.
    for (HITEM c = contents ? ItemFirstChild(contents) : 0; c; c = ItemNextSibling(c)) n += ItemGetType(c) == itype::CustControl;
    return n;
  }
  HITEM form = 0;
  HWND window = 0;
  testsupport::IdleSteps steps_;
};

TEST_F(ControlLibraryTest, CancellingTheLibraryDialogDropsTheNewControl) {
  std::string caption;
  // Starts true so that the check below fails if the step never runs.
  bool defaultShown = true;
  // Queued before the create call, which is still inside the dialog when the step reads the
  // caption and sends IDCANCEL.
  steps_.Then([&](HWND dialog) {
    char text[80] = "";
    GetWindowText(dialog, text, sizeof text);
    caption = text;
    defaultShown = IsWindowVisible(GetDlgItem(dialog, 1002));
    SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
  });
  RECT place{10, 40, 110, 65};
  EXPECT_EQ(0, RunHostCreateObject(window, itype::CustControl, &place));
  EXPECT_EQ("Tarnwick - Open Control Library", caption);
  EXPECT_FALSE(defaultShown);
  EXPECT_EQ(0, Controls());
}

}  // namespace
