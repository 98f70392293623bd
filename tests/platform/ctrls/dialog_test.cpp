// The library's controls in a dialog of the library's dialog class, and
// driven by the keyboard next to their system counterparts.
#include "ctrls_fixture.h"

#include "tests/platform/user/dlg_fixture.h"

#include <functional>
#include <string>

namespace {

// Runs the library's controls inside a dialog built from a memory template, and then types the
// same keys into each system control and its library counterpart. Keys are injected into the input
// queue and take effect when the queue is pumped. The dialog test pumps through IsDialogMessage,
// which gives Tab its meaning; the comparison test pumps without it, so keys go to the control
// with the focus. The counter below shows that the dialog procedure was initialised once, and is
// reset before the dialog is made.
int g_init = 0;

// TRUE for WM_INITDIALOG lets the dialog manager place the focus, which is why the test finds it
// on the edit control, the first tab stop.
BOOL colouring_dialog_proc(HWND, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_INITDIALOG) {
    ++g_init;
    return TRUE;
  }
  if (msg == KPM_QUERYCOLORS && HIWORD(static_cast<DWORD>(lp)) == KPK_CHECKBOX) {
    KpSetTextColor(static_cast<HWND>(wp), -1, RGB(255, 0, 0));
    return TRUE;
  }
  return FALSE;
}

// IsDialogMessage gets each message first and has already dealt with those it accepts; dispatching
// them too would handle them twice. The limit of 10000 ends the loop if messages keep coming.
void pump_dialog(HWND dlg) {
  MSG m;
  for (int i = 0; i < 10000 && PeekMessage(&m, 0, 0, 0, PM_REMOVE); ++i) {
    if (!IsDialogMessage(dlg, &m)) {
      TranslateMessage(&m);
      DispatchMessage(&m);
    }
  }
}

void press(HWND dlg, UINT vk) {
  tarn::user::inject_key(vk);
  pump_dialog(dlg);
}

}  // namespace

TEST_F(CtrlsTest, DialogOfTheLibraryClassNavigatesItsControls) {
  TemplateBuilder t(WS_POPUP | WS_CAPTION | WS_VISIBLE, 10, 10, 200, 100, "Test", "Helv", 8, "BorDlgKPDialog21");
  t.item("KPEdit21", "text", 101, WS_TABSTOP | WS_BORDER, 5, 5, 80, 12)
      .item("KPCheckBox21", "Check", 102, WS_TABSTOP | BS_AUTOCHECKBOX, 5, 25, 80, 12)
      .item("KPCommandButton21", "OK", IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON, 5, 45, 40, 14);
  g_init = 0;
  HWND dlg = CreateDialogIndirect(0, t.data(), parent_, colouring_dialog_proc);
  ASSERT_TRUE(dlg);
  pump_dialog(dlg);
  EXPECT_EQ(g_init, 1);
  char cls[32];
  GetClassName(dlg, cls, sizeof cls);
  EXPECT_STREQ(cls, "BorDlgKPDialog21");
  HWND edit = GetDlgItem(dlg, 101), check = GetDlgItem(dlg, 102);
  EXPECT_EQ(GetFocus(), edit);
  press(dlg, VK_TAB);
  EXPECT_EQ(GetFocus(), check);
  press(dlg, VK_SPACE);
  EXPECT_EQ(IsDlgButtonChecked(dlg, 102), 1u);
  // The default id comes from the template's one BS_DEFPUSHBUTTON item.
  EXPECT_EQ(SendMessage(dlg, DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID));
  // The dialog procedure answered the check box's colour query.
  EXPECT_EQ(KpSetTextColor(check, -1, RGB(255, 0, 0)), RGB(255, 0, 0));
  DestroyWindow(dlg);
}

TEST_F(CtrlsTest, KeyboardInputActsAlikeOnBothClasses) {
  struct Case {
    const char* system;
    const char* maker;
    DWORD style;
    std::function<void(HWND)> fill;
    std::vector<UINT> keys;
    UINT read;  // answered after the keys
    LRESULT expect;
  } cases[] = {
      {"ListBox", "KPListBox21", LBS_NOTIFY | LBS_HASSTRINGS,
       [](HWND h) {
         for (const char* s : {"a", "b", "c", "d"}) SendMessage(h, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
       },
       {VK_DOWN, VK_DOWN, VK_END, VK_UP}, LB_GETCURSEL, 2},
      {"ComboBox", "KPComboBox21", CBS_DROPDOWNLIST | CBS_HASSTRINGS,
       [](HWND h) {
         for (const char* s : {"x", "y", "z"}) SendMessage(h, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
       },
       {VK_DOWN, VK_DOWN}, CB_GETCURSEL, 1},
      {"Edit", "KPEdit21", ES_AUTOHSCROLL, [](HWND h) { SetWindowText(h, "abc"); },
       {VK_END, VK_BACK, 'Q'}, WM_GETTEXTLENGTH, 3},
      {"Button", "KPCheckBox21", BS_AUTOCHECKBOX, [](HWND) {}, {VK_SPACE}, BM_GETCHECK, 1},
  };
  // In the list of four, End goes to index 3 and Up to 2. The drop-down list starts with no
  // selection, so two Downs give 0 and then 1. In the edit control, Backspace turns "abc" into
  // "ab" and the letter key makes the length 3 again.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.maker);
    HWND pair[2] = {make(c.system, "", c.style | WS_TABSTOP, 10, 10, 120, 100, 1),
                    make(c.maker, "", c.style | WS_TABSTOP, 200, 10, 120, 100, 2)};
    LRESULT answer[2];
    std::vector<int> got[2];
    for (int i = 0; i < 2; ++i) {
      c.fill(pair[i]);
      SetFocus(pair[i]);
      tarn::user::pump_until_idle();
      // Cleared after the filling and the focus change, so that just the notifications caused by
      // the keys are compared.
      tarn::user::clear_recorded();
      for (UINT vk : c.keys) {
        tarn::user::inject_key(vk);
        tarn::user::pump_until_idle();
      }
      answer[i] = SendMessage(pair[i], c.read, 0, 0);
      got[i] = notes(i + 1);
    }
    EXPECT_EQ(answer[0], c.expect);
    EXPECT_EQ(answer[0], answer[1]);
    // Keeps the comparison below from passing on two empty lists.
    EXPECT_FALSE(got[1].empty());
    EXPECT_EQ(got[0], got[1]);
    char a[32] = {}, b[32] = {};
    GetWindowText(pair[0], a, sizeof a);
    GetWindowText(pair[1], b, sizeof b);
    EXPECT_STREQ(a, b);
    DestroyWindow(pair[0]);
    DestroyWindow(pair[1]);
  }
}
