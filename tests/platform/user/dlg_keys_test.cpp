/*
 * Drives dialogs by injected keys and checks where the focus goes, which button counts as default
 * and which commands come out. Most tests use one modeless dialog built from sample(); each press
 * injects a key and then drains the queue through IsDialogMessage, and record_proc logs the
 * resulting commands in g_commands, which has to be cleared between steps. The modal test cannot
 * pump for itself, because DialogBoxParam does not return until the dialog ends, so an idle hook
 * feeds it keys from inside its loop. The last test covers an edit control, which takes characters
 * for itself.
 */
#include "platform/kernel/resource.h"
#include "dlg_fixture.h"

using namespace tarn::user;

namespace {

// Shared between record_proc and the tests. Comparing the whole vector also catches a command that
// arrives twice.
std::vector<int> g_commands;

// Answering TRUE to WM_INITDIALOG leaves the initial focus to the dialog manager. EndDialog does
// not destroy this modeless dialog, and tests go on using its window after OK or Cancel.
BOOL record_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM) {
  if (msg == WM_INITDIALOG) return TRUE;
  if (msg == WM_COMMAND) {
    g_commands.push_back(static_cast<int>(wp));
    if (wp == IDOK || wp == IDCANCEL) EndDialog(dlg, static_cast<int>(wp));
    return TRUE;
  }
  return FALSE;
}

// A label, a field (the program's own class), a check box, a group of
// three radio buttons, a label with a doubled & and OK and Cancel.
TemplateBuilder sample(DWORD extra_style = WS_VISIBLE) {
  // The order of the items is the tab order, and WS_GROUP marks where each arrow-key group starts:
  // 103 to 105, then 106 alone, then OK with Cancel. Only the first radio button is a tab stop.
  // The "&Name:" label must stay directly before 101, since its mnemonic moves to the control
  // after it.
  TemplateBuilder t(WS_POPUP | WS_CAPTION | DS_MODALFRAME | extra_style, 10, 10, 200, 120, "Options");
  t.item(kStatic, "&Name:", 0xFFFF, SS_LEFT, 5, 6, 40, 8)
      .item("Rec", "", 101, WS_TABSTOP | WS_BORDER, 50, 4, 100, 12)
      .item(kButton, "&Check", 102, BS_AUTOCHECKBOX | WS_TABSTOP, 5, 22, 60, 10)
      .item(kButton, "&One", 103, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 5, 40, 60, 10)
      .item(kButton, "&Two", 104, BS_AUTORADIOBUTTON, 5, 52, 60, 10)
      .item(kButton, "T&hree", 105, BS_AUTORADIOBUTTON, 5, 64, 60, 10)
      .item(kStatic, "A&&B", 106, SS_LEFT | WS_GROUP, 80, 40, 40, 8)
      .item(kButton, "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 150, 80, 40, 14)
      .item(kButton, "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 105, 80, 40, 14);
  return t;
}

class DialogKeys : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    g_commands.clear();
    tmpl_ = sample();
    dlg_ = CreateDialogIndirect(0, tmpl_.data(), parent_, record_proc);
    // A fatal failure in SetUp keeps the test body from running, so the tests can use dlg_ without
    // checking it.
    ASSERT_NE(dlg_, 0);
    // Messages left from creation are drained first, so that each later press starts from a
    // settled dialog.
    pump_dialog(dlg_);
  }
  TemplateBuilder tmpl_ = sample();
  HWND dlg_ = 0;
};

TEST_F(DialogKeys, TabAndShiftTabFollowTheTabStops) {
  EXPECT_EQ(GetActiveWindow(), dlg_);
  EXPECT_EQ(id_of_focus(), 101) << "WM_INITDIALOG answered TRUE: the first tab stop";
  // 104 and 105 are missing because they have no WS_TABSTOP; after Cancel the order wraps to 101.
  const int forward[] = {102, 103, IDOK, IDCANCEL, 101};
  for (int id : forward) {
    press(dlg_, VK_TAB);
    EXPECT_EQ(id_of_focus(), id);
  }
  press_with(dlg_, VK_SHIFT, VK_TAB);
  EXPECT_EQ(id_of_focus(), IDCANCEL) << "backwards past the first";
  // Disabled and hidden controls are passed over.
  EnableWindow(GetDlgItem(dlg_, 101), FALSE);
  // The focus is on Cancel here, so Tab wraps to the front, passes 101 (disabled) and 102 (hidden)
  // and stops at 103.
  ShowWindow(GetDlgItem(dlg_, 102), SW_HIDE);
  press(dlg_, VK_TAB);
  EXPECT_EQ(id_of_focus(), 103);
  EXPECT_TRUE(g_commands.empty());
}

TEST_F(DialogKeys, ArrowsMoveWithinTheGroupAndCheckRadioButtons) {
  SetFocus(GetDlgItem(dlg_, 103));
  press(dlg_, VK_DOWN);
  EXPECT_EQ(id_of_focus(), 104);
  EXPECT_EQ(IsDlgButtonChecked(dlg_, 104), 1u);
  // Two presses go from 104 to 105 and then around to 103; Up from there wraps the other way, to
  // 105.
  press(dlg_, VK_DOWN);
  press(dlg_, VK_DOWN);
  EXPECT_EQ(id_of_focus(), 103) << "wraps at the end of the group";
  EXPECT_EQ(IsDlgButtonChecked(dlg_, 103), 1u);
  EXPECT_EQ(IsDlgButtonChecked(dlg_, 104), 0u);
  press(dlg_, VK_UP);
  EXPECT_EQ(id_of_focus(), 105);
  // OK and Cancel are a group of their own.
  SetFocus(GetDlgItem(dlg_, IDOK));
  press(dlg_, VK_RIGHT);
  EXPECT_EQ(id_of_focus(), IDCANCEL);
  // FALSE asks for the next item, so from Cancel, the last of its group, the search wraps to OK.
  EXPECT_EQ(GetNextDlgGroupItem(dlg_, GetDlgItem(dlg_, IDCANCEL), FALSE), GetDlgItem(dlg_, IDOK));
}

TEST_F(DialogKeys, EnterPressesTheDefaultOrFocusedButton) {
  // The low word is the default button's id and the high word the marker that there is one.
  EXPECT_EQ(SendMessage(dlg_, DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID));
  EXPECT_TRUE(looks_default(dlg_, IDOK));
  press(dlg_, VK_TAB);  // to the check box: Enter still means OK
  press(dlg_, VK_RETURN);
  EXPECT_EQ(g_commands, std::vector<int>{IDOK});

  // A focused push button is the default while it has the focus.
  g_commands.clear();
  // With TRUE in lParam, wParam is the handle of the control to focus, not a direction. Going
  // through the dialog, rather than calling SetFocus, lets it update the default button as well.
  SendMessage(dlg_, WM_NEXTDLGCTL, GetDlgItem(dlg_, IDCANCEL), TRUE);
  EXPECT_TRUE(looks_default(dlg_, IDCANCEL));
  EXPECT_FALSE(looks_default(dlg_, IDOK));
  press(dlg_, VK_RETURN);
  EXPECT_EQ(g_commands, std::vector<int>{IDCANCEL});
  press(dlg_, VK_TAB);
  EXPECT_EQ(id_of_focus(), 101);
  EXPECT_TRUE(looks_default(dlg_, IDOK)) << "the default comes back when the focus leaves the buttons";
  EXPECT_FALSE(looks_default(dlg_, IDCANCEL));

  // DM_SETDEFID moves it; a disabled default only beeps.
  g_commands.clear();
  // The focus is on 101, not on a push button, so Enter depends on the id set here. With a button
  // focused, that button would be pressed instead.
  SendMessage(dlg_, DM_SETDEFID, IDCANCEL, 0);
  EXPECT_EQ(LOWORD(SendMessage(dlg_, DM_GETDEFID, 0, 0)), IDCANCEL);
  EXPECT_TRUE(looks_default(dlg_, IDCANCEL));
  EXPECT_FALSE(looks_default(dlg_, IDOK));
  EnableWindow(GetDlgItem(dlg_, IDCANCEL), FALSE);
  press(dlg_, VK_RETURN);
  EXPECT_TRUE(g_commands.empty());
  EnableWindow(GetDlgItem(dlg_, IDCANCEL), TRUE);
  press(dlg_, VK_RETURN);
  EXPECT_EQ(g_commands, std::vector<int>{IDCANCEL});
}

TEST_F(DialogKeys, EscapeAndCloseMeanCancel) {
  press(dlg_, VK_ESCAPE);
  EXPECT_EQ(g_commands, std::vector<int>{IDCANCEL});
  g_commands.clear();
  SendMessage(dlg_, WM_CLOSE, 0, 0);
  // The pump lets a command that WM_CLOSE has posted reach record_proc before the check.
  pump_dialog(dlg_);
  EXPECT_EQ(g_commands, std::vector<int>{IDCANCEL});
  g_commands.clear();
  EnableWindow(GetDlgItem(dlg_, IDCANCEL), FALSE);
  // Both routes, the key and WM_CLOSE, are tried before the single check, so neither may produce a
  // command.
  press(dlg_, VK_ESCAPE);
  SendMessage(dlg_, WM_CLOSE, 0, 0);
  pump_dialog(dlg_);
  EXPECT_TRUE(g_commands.empty()) << "a disabled Cancel button cannot be pressed";
}

TEST_F(DialogKeys, MnemonicsPickTheirControl) {
  struct Case {
    bool alt;
    char ch;
    int focus_after;  // 0: unchanged
    int checked;      // a button checked after it, 0 for none
  };
  const Case cases[] = {
      {false, 'c', 102, 102},  // a check box: focus and toggle
      {false, 'h', 105, 105},  // the radio button is checked
      {true, 'n', 101, 0},     // a label: focus to the control after it
      {false, 'b', 101, 0},    // && is a plain &: no mnemonic
  };
  for (const Case& c : cases) {
    // Each case starts from the field again, so that an expected 101 means the focus did not move
    // or came back to it.
    SetFocus(GetDlgItem(dlg_, 101));
    if (c.alt) {
      inject_key_down(VK_MENU);
      // Keys are injected as virtual key codes, which for letters are the capitals: 'C' is 0x43,
      // while 'c' is 0x63, the code of a numeric keypad key.
      inject_key(static_cast<UINT>(std::toupper(c.ch)));
      inject_key_up(VK_MENU);
    } else {
      inject_key(static_cast<UINT>(std::toupper(c.ch)));
    }
    pump_dialog(dlg_);
    EXPECT_EQ(id_of_focus(), c.focus_after) << c.ch;
    if (c.checked) {
      EXPECT_EQ(IsDlgButtonChecked(dlg_, c.checked), 1u) << c.ch;
    }
  }
}

TEST_F(DialogKeys, FocusComesBackWhenTheDialogIsActivatedAgain) {
  // 103 is not the first tab stop, so finding the focus there later shows that it was remembered
  // and not set afresh to 101.
  SetFocus(GetDlgItem(dlg_, 103));
  HWND other = top(400, 300, 200, 100);
  SetActiveWindow(other);
  pump_dialog(dlg_);
  EXPECT_EQ(GetActiveWindow(), other);
  SetActiveWindow(dlg_);
  pump_dialog(dlg_);
  EXPECT_EQ(id_of_focus(), 103);
}

TEST_F(DialogKeys, ControlsWhoseKeysTheyWantKeepThem) {
  // A control asking for every key gets Tab and Enter itself.
  HWND field = GetDlgItem(dlg_, 101);
  // Only WM_GETDLGCODE is answered here; key messages stay unhandled and go their usual way, where
  // they are recorded.
  set_handler(field, [](HWND, UINT msg, WPARAM, LPARAM, bool& handled) -> LRESULT {
    handled = msg == WM_GETDLGCODE;
    return handled ? DLGC_WANTALLKEYS | DLGC_WANTCHARS : 0;
  });
  SetFocus(field);
  clear_recorded();
  press(dlg_, VK_TAB);
  press(dlg_, VK_RETURN);
  EXPECT_EQ(GetFocus(), field);
  EXPECT_TRUE(g_commands.empty());
  int keys = 0;
  for (const Recorded& r : recorded())
    if (r.hwnd == field && r.msg == WM_KEYDOWN) ++keys;
  // One WM_KEYDOWN for Tab and one for Enter, both delivered to the field instead of being used by
  // the dialog.
  EXPECT_EQ(keys, 2);
}

// ---- modal dialogs ----------------------------------------------------------

LPARAM g_init = 0;
// The results 42 and 7 differ from IDOK and IDCANCEL on purpose: they can only come from this
// procedure's EndDialog, so a dialog ended by other means can be told apart.
BOOL modal_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_INITDIALOG) {
    g_init = lp;
    CheckDlgButton(dlg, 102, 1);
    return TRUE;
  }
  if (msg == WM_COMMAND && (wp == IDOK || wp == IDCANCEL)) {
    EndDialog(dlg, wp == IDOK ? 42 : 7);
    return TRUE;
  }
  return FALSE;
}

int g_filter_calls = 0;
// Returning 0 lets the message go on to the dialog; another value would swallow it.
LRESULT count_filter(int code, WPARAM, LPARAM) {
  if (code == MSGF_DIALOGBOX) ++g_filter_calls;
  return 0;
}

TEST_F(DialogTest, ModalDialogFromAResourceRunsUntilEndDialog) {
  // Static, because the resource entries point into its bytes and stay registered after the test.
  // The flag below keeps a repeated run in the same process from registering them twice.
  static TemplateBuilder t = sample(0);
  static const tarn::ResourceEntry entries[] = {{nullptr, 5, nullptr, 500, t.data(), static_cast<DWORD>(t.bytes().size())}};
  static bool registered = false;
  if (!registered) tarn::RegisterResources("", entries, 1);
  registered = true;

  // Keys arrive only once the dialog's loop waits: Tab twice, Enter.
  std::vector<UINT> script = {VK_TAB, VK_TAB, VK_RETURN};
  size_t step = 0;
  bool owner_was_disabled = false;
  HWND seen = 0;
  // Returning true reports that new input was queued, and false that nothing more will come. The
  // owner's state is sampled in here because it is disabled only while the modal loop runs. The
  // keys go from 101 to 102 to 103, and Enter on that radio button presses the default OK.
  set_idle_hook([&] {
    if (step >= script.size()) return false;
    owner_was_disabled = !IsWindowEnabled(parent_);
    seen = GetActiveWindow();
    inject_key(script[step++]);
    return true;
  });
  HHOOK hook = SetWindowsHookEx(WH_MSGFILTER, count_filter, 0, 0);
  g_filter_calls = 0;
  int r = DialogBoxParam(tarn::ProgramInstance(), MAKEINTRESOURCE(500), parent_, modal_proc, 1234);
  UnhookWindowsHookEx(hook);
  // The hook holds references to this function's locals, so it must be removed before they go
  // away.
  set_idle_hook(nullptr);
  EXPECT_EQ(r, 42) << "Enter on the default OK";
  EXPECT_EQ(g_init, 1234);
  EXPECT_TRUE(owner_was_disabled);
  EXPECT_NE(seen, parent_);
  EXPECT_TRUE(IsWindowEnabled(parent_));
  EXPECT_EQ(GetActiveWindow(), parent_);
  EXPECT_GT(g_filter_calls, 0);
  EXPECT_EQ(FindWindow(MAKEINTRESOURCE(DIALOG_CLASS_ATOM), "Options"), 0) << "the dialog is gone";

  // Escape cancels; a dialog left without input ends as cancelled too.
  script = {VK_ESCAPE};
  step = 0;
  set_idle_hook([&] {
    if (step >= script.size()) return false;
    inject_key(script[step++]);
    return true;
  });
  // Escape becomes IDCANCEL, which modal_proc turns into 7.
  EXPECT_EQ(DialogBox(tarn::ProgramInstance(), MAKEINTRESOURCE(500), parent_, modal_proc), 7);
  set_idle_hook(nullptr);
  // With no hook to supply input the loop ends the dialog itself, and the result is IDCANCEL, not
  // modal_proc's 7.
  EXPECT_EQ(DialogBox(tarn::ProgramInstance(), MAKEINTRESOURCE(500), parent_, modal_proc), IDCANCEL);
  // No template is registered under 501, so creation fails with -1, and the owner must still end
  // up enabled.
  EXPECT_EQ(DialogBox(tarn::ProgramInstance(), MAKEINTRESOURCE(501), parent_, modal_proc), -1);
  EXPECT_TRUE(IsWindowEnabled(parent_));
}

}  // namespace

namespace {

TEST_F(DialogTest, TabIntoAnEditSelectsItsText) {
  TemplateBuilder t(WS_POPUP | WS_VISIBLE, 0, 0, 200, 60, "edit");
  t.item(0x81, "hello", 201, ES_LEFT | WS_BORDER | WS_TABSTOP, 5, 5, 100, 12)
      .item(kButton, "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 120, 5, 40, 14);
  HWND d = CreateDialogIndirect(0, t.data(), parent_, record_proc);
  ASSERT_NE(d, 0);
  pump_dialog(d);
  HWND edit = GetDlgItem(d, 201);
  EXPECT_EQ(GetFocus(), edit);
  press(d, VK_TAB);
  EXPECT_EQ(id_of_focus(), IDOK);
  // An empty selection at 2 is set while the edit lacks the focus, so the selection from 0 to 5
  // found later must come from tabbing in.
  SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(2, 2));
  press(d, VK_TAB);
  EXPECT_EQ(GetFocus(), edit);
  DWORD sel = static_cast<DWORD>(SendMessage(edit, EM_GETSEL, 0, 0));
  EXPECT_EQ(LOWORD(sel), 0);
  EXPECT_EQ(HIWORD(sel), 5);
  // Characters go to the edit, not to mnemonics.
  press(d, 'O');
  char buf[16];
  GetDlgItemText(d, 201, buf, sizeof buf);
  // The typed letter replaced the selected "hello"; it is lower case because Shift was not down.
  EXPECT_STREQ(buf, "o");
  DestroyWindow(d);
}

}  // namespace
