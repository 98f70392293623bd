// Modal dialogs with the program's other windows disabled, and the list of
// modeless dialogs.
#include "loop_fixture.h"

#include "platform/kernel/kernel_test_support.h"
#include "platform/kernel/local_heap.h"
#include "shell/loop/dialogs.h"

namespace {

class DialogsTest : public LoopTest {};

TEST_F(DialogsTest, AModalDialogDisablesOnlyTheProgramsEnabledWindowsAndRestoresThem) {
  HWND a = top("a"), b = top("b");
  HWND off = top("already disabled");
  EnableWindow(off, FALSE);
  HWND foreign = top("another program's", 0);
  std::vector<bool> during;
  int step = 0;
  // The dialog procedure is a lambda turned into a plain function pointer, so it cannot capture. A
  // static variable is reachable without a capture, and it is cleared by hand because it outlives
  // one run of the test.
  static HWND dialog;
  dialog = 0;
  // The hook runs while the modal dialog waits for messages. Its first step records which windows
  // are enabled and ends the dialog with 3, the answer expected below. The limit of 50 steps is
  // there for a dialog that does not end.
  tarn::user::set_idle_hook([&] {
    if (++step == 1) {
      for (HWND h : {a, b, off, foreign}) during.push_back(IsWindowEnabled(h));
      during.push_back(IsWindowEnabled(dialog));
      EndDialog(dialog, 3);
    }
    return step < 50;
  });
  int answer = MaiRunModalDialog("LT_KEYS", a, [](HWND dlg, UINT m, WPARAM, LPARAM) -> BOOL {
    if (m == WM_INITDIALOG) dialog = dlg;
    return m == WM_INITDIALOG;
  });
  EXPECT_EQ(answer, 3);
  // The order is a, b, off, foreign, dialog.
  EXPECT_EQ(during, (std::vector<bool>{false, false, false, true, true}));
  EXPECT_TRUE(IsWindowEnabled(a));
  EXPECT_TRUE(IsWindowEnabled(b));
  // Restoring covers the windows that the call itself disabled, so one that was off beforehand
  // stays off.
  EXPECT_FALSE(IsWindowEnabled(off));
  EXPECT_TRUE(IsWindowEnabled(foreign));
}

TEST_F(DialogsTest, AMissingDialogShowsItsErrorAndAnswersZero) {
  HWND a = top("a");
  EXPECT_EQ(MaiRunModalDialog("NO_SUCH_DIALOG", a, [](HWND, UINT, WPARAM, LPARAM) -> BOOL { return FALSE; }), 0);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0], "Not enough System Resources to create dialog box.");
  // A dialog that cannot be created must not leave the program's windows disabled.
  EXPECT_TRUE(IsWindowEnabled(a));
}

TEST_F(DialogsTest, AtMostFiftyWindowsAreDisabledAndExactlyThoseComeBack) {
  std::vector<HWND> windows;
  for (int i = 0; i < 60; ++i) windows.push_back(top("w"));
  HWND except = windows[59];  // the newest is first in the z-order
  // The walk goes from the newest window to the oldest and skips windows[59]. Fifty windows from
  // there are numbers 58 down to 9, so 0 to 8 stay enabled.
  HLOCAL list = MaiDisableAppWindows(except, kMaiDisable, 0);
  ASSERT_TRUE(list);
  int disabled = 0;
  for (HWND h : windows) disabled += !IsWindowEnabled(h);
  EXPECT_EQ(disabled, 50);
  EXPECT_TRUE(IsWindowEnabled(except));
  // The oldest ten lie beyond the first fifty.
  for (int i = 0; i < 9; ++i) EXPECT_TRUE(IsWindowEnabled(windows[i])) << i;
  // A window disabled by someone else meanwhile is not the list's to enable.
  EnableWindow(windows[0], FALSE);
  EXPECT_EQ(MaiDisableAppWindows(0, kMaiReenable, list), 0);
  for (int i = 1; i < 60; ++i) EXPECT_TRUE(IsWindowEnabled(windows[i])) << i;
  EXPECT_FALSE(IsWindowEnabled(windows[0]));
  EXPECT_EQ(MaiDisableAppWindows(0, kMaiReenable, 0), 0);  // nothing saved: nothing to do
}

TEST_F(DialogsTest, ARunningApplicationKeepsItsDebuggingWindowsAndTheFrame) {
  HWND frame = top("frame"), find = top("find"), debug = top("debug"), form = top("form");
  // The frame and the Find dialog are registered by the address of their handles, so these locals
  // must live as long as the calls that read them. The debug dialog is stored as a handle.
  MaiLoopWindows.outlineFrame = &frame;
  MaiLoopWindows.findDialog = &find;
  dbgDebugDialog = debug;
  CreateWindow("ComboBox", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 5, 5, 80, 60, form, 9, own(), nullptr);
  HWND drop = 0;  // the combo box's drop-down list: a top-level window of its own
  // The list is not a child of the form, so it is looked for by class name among the desktop's
  // children.
  for (HWND h = GetWindow(GetDesktopWindow(), GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
    char cls[16] = "";
    GetClassName(h, cls, sizeof cls);
    if (std::string(cls) == "ComboLBox") drop = h;
  }
  ASSERT_TRUE(drop);

  RunState.running = TRUE;
  HLOCAL list = MaiDisableAppWindows(0, kMaiDisable, 0);
  EXPECT_TRUE(IsWindowEnabled(frame));
  EXPECT_TRUE(IsWindowEnabled(find));
  EXPECT_TRUE(IsWindowEnabled(debug));
  EXPECT_TRUE(IsWindowEnabled(drop));
  EXPECT_FALSE(IsWindowEnabled(form));
  MaiDisableAppWindows(0, kMaiReenable, list);

  RunState.running = FALSE;
  list = MaiDisableAppWindows(0, kMaiDisable, 0);
  EXPECT_FALSE(IsWindowEnabled(frame));
  EXPECT_FALSE(IsWindowEnabled(find));
  // Enabling goes by the saved list and not by the rule for a running application. The frame and
  // the Find dialog were disabled while nothing ran, so they must come back even though that rule
  // would now pass them over.
  RunState.running = TRUE;  // a run started while the dialog was up
  MaiDisableAppWindows(0, kMaiReenable, list);
  EXPECT_TRUE(IsWindowEnabled(frame));
  EXPECT_TRUE(IsWindowEnabled(find));
}

TEST_F(DialogsTest, WithoutMemoryForTheListNothingIsDisabled) {
  HWND a = top("a"), b = top("b");
  // Only LocalAlloc requests fail. Without the list there would be no record of what to enable
  // again, so the call has to give up before it disables a window.
  tarn::KernelSetAllocFailHook([](tarn::AllocKind kind, DWORD) { return kind == tarn::AllocKind::LocalAlloc; });
  EXPECT_EQ(MaiDisableAppWindows(0, kMaiDisable, 0), 0);
  tarn::KernelSetAllocFailHook(nullptr);
  EXPECT_TRUE(IsWindowEnabled(a));
  EXPECT_TRUE(IsWindowEnabled(b));
}

std::vector<HWND> Listed() { return MaiModelessDialogs(); }

TEST_F(DialogsTest, AModelessListThatCannotGrowEndsTheProgram) {
  ASSERT_TRUE(MaiAllocModelessList());
  // The handles are made-up numbers, as the list only stores them. At two bytes each, 24 entries
  // and the end mark fill the 50 bytes exactly, so the next entry needs a larger block.
  for (WORD i = 1; i <= 24; ++i) MaiRegisterModelessDialog(static_cast<HWND>(0x100 + 4 * i));
  // The statement runs in a child process, which must end with code 2. The failing hook and the
  // attempted entry exist only there, so the list in this process keeps its 24 entries.
  EXPECT_EXIT(
      {
        tarn::KernelSetAllocFailHook([](tarn::AllocKind kind, DWORD) { return kind == tarn::AllocKind::LocalGrow; });
        MaiRegisterModelessDialog(0x400);
      },
      ::testing::ExitedWithCode(2), "");
  EXPECT_EQ(Listed().size(), 24u);  // in this process nothing was written
}

TEST_F(DialogsTest, TheModelessListGrowsInStepsOfFiftyAndKeepsItsOrder) {
  ASSERT_TRUE(MaiAllocModelessList());
  EXPECT_EQ(MaiModelessCapacity, 50);
  std::vector<HWND> dialogs;
  for (WORD i = 1; i <= 30; ++i) dialogs.push_back(static_cast<HWND>(0x100 + 4 * i));
  for (int i = 0; i < 23; ++i) MaiRegisterModelessDialog(dialogs[i]);
  EXPECT_EQ(MaiModelessCapacity, 50);  // 23 entries and the end mark fit in 48 bytes
  MaiRegisterModelessDialog(dialogs[23]);
  EXPECT_EQ(MaiModelessCapacity, 50);
  // With 24 entries the end mark starts at byte 48. That is past 46, so the block grows by 50 to
  // 100 bytes before the 25th entry is written.
  MaiRegisterModelessDialog(dialogs[24]);  // the end mark stood past 46: grow first
  EXPECT_EQ(MaiModelessCapacity, 100);
  EXPECT_EQ(LocalSize(MaiModelessList), 100u);
  for (int i = 25; i < 30; ++i) MaiRegisterModelessDialog(dialogs[i]);
  // Registering an entry again neither adds a second one nor moves the first, as the unchanged
  // order shows.
  MaiRegisterModelessDialog(dialogs[3]);  // listed once
  EXPECT_EQ(Listed(), dialogs);

  MaiUnregisterModelessDialog(dialogs[3]);
  MaiUnregisterModelessDialog(dialogs[29]);
  MaiUnregisterModelessDialog(0x7777);  // absent: no change
  std::vector<HWND> left = dialogs;
  // The higher index goes first; erasing 3 first would move entry 29 to 28.
  left.erase(left.begin() + 29);
  left.erase(left.begin() + 3);
  EXPECT_EQ(Listed(), left);
  for (HWND h : left) MaiUnregisterModelessDialog(h);
  EXPECT_TRUE(Listed().empty());
  // A list emptied entry by entry must still have a valid end mark, so that a new entry lands at
  // its start.
  MaiRegisterModelessDialog(dialogs[0]);
  EXPECT_EQ(Listed(), std::vector<HWND>{dialogs[0]});
}

}  // namespace
