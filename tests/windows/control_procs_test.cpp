// The controls of a user-mode form: validation before the focus moves, the
// saved pairs of running validations, Tab in fields and combo box texts.
#include "tests/windows/app_fixture.h"

#include "windows/containers.h"
#include "windows/control_procs.h"
#include "windows/prop_block.h"

namespace wintest {
namespace {

using ControlProcs = AppWindowsTest;

// The host refuses a field whose text is "bad".
BOOL RefuseBad(HWND field, HWND, LONG) {
  char text[16] = {};
  GetWindowText(field, text, sizeof text);
  return std::string(text) != "bad";
}

struct FocusCase {
  const char* fieldText;
  int target;  // child index on frmMain: 2 combo, 3 radio, 5 push button, 6 list box
  bool moves;
};
const FocusCase kFocusCases[] = {
    {"good", 2, true}, {"good", 3, true}, {"good", 5, true}, {"good", 6, true},
    {"bad", 2, false}, {"bad", 3, false}, {"bad", 5, false}, {"bad", 6, false},
};

// The control at an outline position of frmMain; position 0, its
// background text, is drawn by the user-mode form and has no window.
HWND Child(HWND form, int index) {
  HWND c = GetWindow(form, GW_CHILD);
  for (int i = 1; c && i < index; ++i) c = GetWindow(c, GW_HWNDNEXT);
  return c;
}

TEST_F(ControlProcs, AFieldThatFailsValidationKeepsTheFocus) {
  WndSetHostCallback(4, RefuseBad);
  Open("tests/windows/apps/create.apt");
  HWND form = Build(Find("Form Window:", "frmMain"), TRUE);
  ASSERT_TRUE(form);
  HWND field = Child(form, 1);
  for (const FocusCase& c : kFocusCases) {
    SCOPED_TRACE(std::string(c.fieldText) + " to child " + std::to_string(c.target));
    SetFocus(field);
    ASSERT_EQ(field, GetFocus());
    LONG value = 0;
    EXPECT_EQ(field, WndGetPendingField(&value));
    SetWindowText(field, c.fieldText);
    HWND target = Child(form, c.target);
    SetFocus(target);
    EXPECT_EQ(c.moves ? target : field, GetFocus());
    EXPECT_EQ(c.moves, (WndGetPropWord(field, WND_FIX_OBJECT_FLAGS) & WND_OF_VALIDATED) != 0);
    EXPECT_EQ(0, FrmPendingPairDepth());
  }
  SetWindowText(field, "good");
}

TEST_F(ControlProcs, PairsPastTenAreNotKeptAndTheirPopsTakeNothing) {
  BOOL pushed[11];
  for (int i = 0; i < 11; ++i) pushed[i] = FrmPushPendingPair(static_cast<HWND>(100 + i), i);
  EXPECT_FALSE(pushed[10]);
  EXPECT_EQ(10, FrmPendingPairDepth());
  // The refused push's pop leaves the ten kept pairs.
  FrmPopPendingPair(pushed[10]);
  EXPECT_EQ(10, FrmPendingPairDepth());
  EXPECT_TRUE(FrmPendingPairStacked(static_cast<HWND>(109)));
  for (int i = 9; i >= 0; --i) FrmPopPendingPair(pushed[i]);
  EXPECT_EQ(0, FrmPendingPairDepth());
  FrmPopPendingPair(TRUE);
  EXPECT_EQ(0, FrmPendingPairDepth());
}

TEST_F(ControlProcs, APopMakesItsFieldPendingAgain) {
  HWND form = Form();
  HWND a = Control(form, "Tarn:Text", 4, WS_CHILD | WS_VISIBLE, 1), b = Control(form, "Tarn:Text", 4, WS_CHILD, 2);
  WndSetPendingField(a, 7);
  BOOL pushed = FrmPushPendingPair(a, 7);
  ASSERT_TRUE(pushed);
  WndSetPendingField(b, 0);  // what the validation's own actions made pending
  FrmPopPendingPair(pushed);
  LONG value = 0;
  EXPECT_EQ(a, WndGetPendingField(&value));
  EXPECT_EQ(7, value);
  WndClearPendingField();
}

TEST_F(ControlProcs, TabInAFieldMovesOnAndComboTextsFollowTheList) {
  Open("tests/windows/apps/create.apt");
  HWND form = Build(Find("Form Window:", "frmMain"), TRUE);
  ASSERT_TRUE(form);
  HWND field = Child(form, 8), combo = Child(form, 2);
  SetFocus(field);
  SendMessage(field, WM_KEYDOWN, VK_TAB, 0);
  SendMessage(field, WM_CHAR, '\t', 0);
  EXPECT_NE(field, GetFocus());
  EXPECT_EQ(0, SendMessage(field, WM_GETTEXTLENGTH, 0, 0)) << "no tab character went in";

  // A drop-down list combo box that is not editable selects the text set.
  SetWindowText(combo, "Paris");
  EXPECT_EQ(1, SendMessage(combo, CB_GETCURSEL, 0, 0));
  char buf[8] = {'x', 'x', 'x', 'x', 'x', 'x', 'x', 0};
  EXPECT_EQ(5, SendMessage(combo, WM_GETTEXT, sizeof buf, reinterpret_cast<LPARAM>(buf)));
  EXPECT_STREQ("Paris", buf);
  // A short buffer gets a cut text; a buffer of no bytes is left alone.
  EXPECT_EQ(2, SendMessage(combo, WM_GETTEXT, 3, reinterpret_cast<LPARAM>(buf)));
  EXPECT_STREQ("Pa", buf);
  buf[0] = 'z';
  EXPECT_EQ(0, SendMessage(combo, WM_GETTEXT, 0, reinterpret_cast<LPARAM>(buf)));
  EXPECT_EQ('z', buf[0]);
  SetWindowText(combo, "Madrid");
  EXPECT_EQ(-1, SendMessage(combo, CB_GETCURSEL, 0, 0));
  EXPECT_EQ(0, SendMessage(combo, WM_GETTEXTLENGTH, 0, 0));
}

}  // namespace
}  // namespace wintest
