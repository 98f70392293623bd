// The library's controls answer messages as the system controls they are
// built on.
#include "platform/kernel/module.h"
#include "ctrls_fixture.h"

#include "platform/gdi/gdi.h"
#include "platform/user/dialogs.h"

#include <string>
#include <vector>

namespace {

// Sends the same messages to a system control and to the library control built on it, and compares
// the answers one by one. The table holds no expected values: the system control is the measure,
// so a new step needs just the message and its arguments. Other tests compare a mouse click and
// its notifications, and check that the classes, the exports and the dialog class are registered
// as callers need them.
struct Step {
  UINT msg;
  WPARAM wp;
  const char* text;  // passed as lParam when set
  LPARAM lp;
};

// The steps run in order on one pair of windows, so each works on the state left by those before
// it. Moving or removing one changes what the later ones test.
struct Pair {
  const char* system;
  const char* maker;
  DWORD style;
  std::vector<Step> steps;
};

// Some steps lead up to an edge case. In the edit control, replacing characters 2 to 5 of "hello
// world" with "XY" leaves "heXY world", 10 long. The list becomes zero, one, two; after the first
// entry is deleted two are left, and selecting index 9 must fail alike in both classes.
const std::vector<Pair>& pairs() {
  static const std::vector<Pair> p = {
      {"Button", "KPCheckBox21", BS_AUTOCHECKBOX,
       {{BM_GETCHECK, 0, nullptr, 0}, {BM_SETCHECK, 1, nullptr, 0}, {BM_GETCHECK, 0, nullptr, 0},
        {BM_SETSTATE, 1, nullptr, 0}, {BM_GETSTATE, 0, nullptr, 0}, {WM_GETDLGCODE, 0, nullptr, 0}}},
      {"Button", "KPRadioButton21", BS_AUTORADIOBUTTON,
       {{BM_SETCHECK, 1, nullptr, 0}, {BM_GETCHECK, 0, nullptr, 0}, {BM_SETCHECK, 0, nullptr, 0},
        {BM_GETCHECK, 0, nullptr, 0}, {WM_GETDLGCODE, 0, nullptr, 0}}},
      {"Button", "KPGroupBox21", BS_GROUPBOX, {{WM_GETDLGCODE, 0, nullptr, 0}, {WM_GETTEXTLENGTH, 0, nullptr, 0}}},
      {"Static", "KPStatic21", SS_LEFT,
       {{WM_SETTEXT, 0, "changed", 0}, {WM_GETTEXTLENGTH, 0, nullptr, 0}, {WM_GETDLGCODE, 0, nullptr, 0}}},
      {"Edit", "KPEdit21", ES_AUTOHSCROLL | WS_BORDER,
       {{WM_SETTEXT, 0, "hello world", 0}, {EM_SETSEL, 0, nullptr, MAKELONG(2, 5)}, {EM_GETSEL, 0, nullptr, 0},
        {EM_REPLACESEL, 0, "XY", 0}, {WM_GETTEXTLENGTH, 0, nullptr, 0}, {EM_GETMODIFY, 0, nullptr, 0},
        {EM_LIMITTEXT, 4, nullptr, 0}, {WM_GETDLGCODE, 0, nullptr, 0}}},
      {"ListBox", "KPListBox21", LBS_NOTIFY | LBS_HASSTRINGS | WS_VSCROLL,
       {{LB_ADDSTRING, 0, "one", 0}, {LB_ADDSTRING, 0, "two", 0}, {LB_INSERTSTRING, 0, "zero", 0},
        {LB_GETCOUNT, 0, nullptr, 0}, {LB_SETCURSEL, 2, nullptr, 0}, {LB_GETCURSEL, 0, nullptr, 0},
        {LB_FINDSTRING, static_cast<WPARAM>(-1), "tw", 0}, {LB_GETTEXTLEN, 1, nullptr, 0},
        {LB_DELETESTRING, 0, nullptr, 0}, {LB_GETCOUNT, 0, nullptr, 0}, {LB_SETCURSEL, 9, nullptr, 0}}},
      {"ComboBox", "KPComboBox21", CBS_DROPDOWNLIST | CBS_HASSTRINGS,
       {{CB_ADDSTRING, 0, "red", 0}, {CB_ADDSTRING, 0, "green", 0}, {CB_GETCOUNT, 0, nullptr, 0},
        {CB_SETCURSEL, 1, nullptr, 0}, {CB_GETCURSEL, 0, nullptr, 0}, {WM_GETTEXTLENGTH, 0, nullptr, 0},
        {CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), "red", 0}, {CB_GETDROPPEDSTATE, 0, nullptr, 0}}},
  };
  return p;
}

}  // namespace

TEST_F(CtrlsTest, ControlsAnswerAsTheirSystemClasses) {
  for (const Pair& p : pairs()) {
    SCOPED_TRACE(p.maker);
    HWND sys = make(p.system, "Label", p.style | WS_TABSTOP, 10, 10, 150, 100, 1);
    HWND own = make(p.maker, "Label", p.style | WS_TABSTOP, 200, 10, 150, 100, 2);
    ASSERT_TRUE(sys);
    ASSERT_TRUE(own);
    for (const Step& s : p.steps) {
      SCOPED_TRACE(tarn::user::message_name(s.msg));
      // A step passes either a string or a plain number as lParam; the string wins when it is set.
      LPARAM lp = s.text ? reinterpret_cast<LPARAM>(s.text) : s.lp;
      EXPECT_EQ(SendMessage(sys, s.msg, s.wp, lp), SendMessage(own, s.msg, s.wp, lp));
    }
    // The texts are compared at the end as well, since two controls can give equal answers and
    // still hold different text.
    char a[64] = {}, b[64] = {};
    GetWindowText(sys, a, sizeof a);
    GetWindowText(own, b, sizeof b);
    EXPECT_STREQ(a, b);
    DestroyWindow(sys);
    DestroyWindow(own);
  }
}

TEST_F(CtrlsTest, CheckBoxClickTogglesAndNotifiesLikeTheSystemOne) {
  HWND sys = make("Button", "A", BS_AUTOCHECKBOX, 10, 10, 100, 20, 1);
  HWND own = make("KPCheckBox21", "A", BS_AUTOCHECKBOX, 10, 40, 100, 20, 2);
  // The messages of creating the two controls are dropped, so the lists hold what the clicks
  // caused.
  tarn::user::clear_recorded();
  click(sys, 5, 10);
  click(own, 5, 10);
  EXPECT_EQ(SendMessage(own, BM_GETCHECK, 0, 0), 1);
  EXPECT_EQ(SendMessage(sys, BM_GETCHECK, 0, 0), SendMessage(own, BM_GETCHECK, 0, 0));
  EXPECT_EQ(notes(1), notes(2));
  // Equal lists could both be empty or both be wrong, so the content is also pinned to a single
  // BN_CLICKED.
  EXPECT_EQ(notes(2), std::vector<int>{BN_CLICKED});
}

TEST_F(CtrlsTest, ClassesAreGlobalAndTheModuleExportsByOrdinal) {
  WNDCLASS wc{};
  for (const char* name : {"KPStatic21", "KPEdit21", "KPListBox21", "KPComboBox21", "KPCheckBox21",
                           "KPGroupBox21", "KPRadioButton21", "KPCommandButton21", "KPCanvas21", "KPMeter21",
                           "LinkCtl21", "Vostrel:Marquis21", "BorDlgKPDialog21"})
    EXPECT_TRUE(GetClassInfo(tarn::ProgramInstance(), name, &wc)) << name;
  HINSTANCE lib = LoadLibrary("KCTRL21");
  // A result of LoadLibrary below 32 is an error code and not a module handle.
  ASSERT_GE(lib, 32);
  // The functions are looked up by ordinal, passed in the place of the name through
  // MAKEINTRESOURCE. Each must be the same address that the program calls directly.
  EXPECT_EQ(GetProcAddress(lib, MAKEINTRESOURCE(KP_ORD_SETTEXTCOLOR)), tarn::AsFarProc(KpSetTextColor));
  EXPECT_EQ(GetProcAddress(lib, MAKEINTRESOURCE(KP_ORD_DRAWFRAME)), tarn::AsFarProc(KpDrawFrame));
  EXPECT_EQ(GetProcAddress(lib, MAKEINTRESOURCE(KP_ORD_DRAWITEMTEXT)), tarn::AsFarProc(KpDrawItemText));
  // Registering again keeps what is there.
  EXPECT_EQ(RegisterControlsLibrary(), lib);
  // Balances the LoadLibrary above.
  FreeLibrary(lib);
}

TEST_F(CtrlsTest, DialogClassHasTheDialogWindowBytes) {
  WNDCLASS wc{};
  ASSERT_TRUE(GetClassInfo(0, "BorDlgKPDialog21", &wc));
  // DWL_USER and the dialog manager's own data live in these extra window bytes. The class must
  // reserve them itself, because the window below is made with plain CreateWindow and not from a
  // template.
  EXPECT_EQ(wc.cbWndExtra, DLGWINDOWEXTRA);
  HWND dlg = CreateWindow("BorDlgKPDialog21", "Dlg", WS_POPUP | WS_VISIBLE, 50, 50, 200, 100, parent_, 0, 0, nullptr);
  ASSERT_TRUE(dlg);
  SetWindowLong(dlg, DWL_USER, 1234);
  EXPECT_EQ(GetWindowLong(dlg, DWL_USER), 1234);
  DestroyWindow(dlg);
}
