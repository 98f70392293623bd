// The Open Control Library dialog: a file without a class lists its
// classes and asks for one; a class chosen goes into the item.
#include <deque>
#include <functional>

#include "model/data_records.h"
#include "platform/kernel/module.h"
#include "platform/kernel/msgbox.h"
#include "platform/user/controls.h"
#include "platform/user/dialogs.h"
#include "tests/windows/vbx_fixture.h"
#include "windows/ctl_choose_library.h"
#include "windows/item_attrs.h"
#include "tests/support/idle_steps.h"

namespace wintest {
namespace {

// Runs a modal dialog with no user. Steps queued with then() act on the dialog from the idle hook
// while the call that opened it is still running, and message boxes are answered with IDOK and
// their texts kept in boxes_.
class CtlChooseLibrary : public VbxWorld {
 protected:
  void SetUp() override {
    VbxWorld::SetUp();
    // The dialog's template is the program's, as the layer's instance is
    // when the program runs.
    wndInstance = tarn::ProgramInstance();
    steps_.Install();
    old_ = tarn::SetMessageBoxHandler([this](HWND, const char* text, const char*, UINT) {
      boxes_.push_back(text);
      return IDOK;
    });
  }
  void TearDown() override {
    // The handler captures this fixture, so it must be gone before the fixture is destroyed.
    tarn::SetMessageBoxHandler(old_);
    tarn::user::set_idle_hook(nullptr);
    VbxWorld::TearDown();
    wndInstance = kInstance;
  }
  void then(std::function<void(HWND)> step) { steps_.Then(std::move(step)); }
  testsupport::IdleSteps steps_;
  std::vector<std::string> boxes_;
  tarn::MessageBoxHandler old_;
};

TEST_F(CtlChooseLibrary, AFileWithoutAClassListsItsClassesFirst) {
  Open("tests/windows/apps/vbx.apt");
  HITEM item = Find("Custom Control:", "ccSpin");
  std::string path = dir / "spin.vbx";
  int classes = -1;
  // This and the count of -1 start at values the test rejects, so a step that never ran makes it
  // fail.
  bool defaultShown = true;
  // Steps are queued before the dialog opens because the opening call returns only once it has
  // closed. This first OK gives a path but no class, so the dialog stays open and fills its list.
  then([&](HWND d) {
    defaultShown = IsWindowVisible(GetDlgItem(d, 1002));
    SetDlgItemText(d, 1152, path.c_str());
    SendMessage(d, WM_COMMAND, IDOK, 0);
  });
  // The second step finds the list filled, picks entry 0 and presses OK again, which ends the
  // dialog with 1.
  then([&](HWND d) {
    HWND list = GetDlgItem(d, 1000);
    classes = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
    SendMessage(list, LB_SETCURSEL, 0, 0);
    SendMessage(d, WM_COMMAND, IDOK, 0);
  });
  EXPECT_EQ(1, CtlChooseLibraryFile(FALSE, outline_, item));
  EXPECT_FALSE(defaultShown);
  EXPECT_EQ(1, classes);
  // One box for two presses of OK: only the press without a class raised it.
  EXPECT_EQ(std::vector<std::string>{"A Library and Class name must be selected"}, boxes_);
  char text[261] = {};
  WndAttrText(item, itype::DLLName, text, sizeof text);
  EXPECT_EQ(path, text);
  WndAttrText(item, itype::MSWinClass, text, sizeof text);
  EXPECT_STREQ("Spin", text);
}

TEST_F(CtlChooseLibrary, CancelLeavesTheItem) {
  Open("tests/windows/apps/vbx.apt");
  HITEM item = Find("Custom Control:", "ccSpin");
  bool defaultShown = false;
  then([&](HWND d) {
    defaultShown = IsWindowVisible(GetDlgItem(d, 1002));
    SendMessage(d, WM_COMMAND, IDCANCEL, 0);
  });
  // TRUE shows control 1002, which FALSE hid in the test above, and cancelling returns 0.
  EXPECT_EQ(0, CtlChooseLibraryFile(TRUE, outline_, item));
  EXPECT_TRUE(defaultShown);
  char text[261] = {};
  WndAttrText(item, itype::DLLName, text, sizeof text);
  EXPECT_STREQ("SPIN.VBX", text);
}

}  // namespace
}  // namespace wintest
