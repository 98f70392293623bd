// Mnemonic keys of running forms: drawn labels lead to their fields,
// fields that take characters keep them.
#include "model/item_find.h"
#include "platform/user/test_support.h"
#include "tests/windows/app_fixture.h"
#include "windows/drawn_objects.h"
#include "windows/mnemonics.h"

namespace wintest {
namespace {

using Mnemonics = AppWindowsTest;

HWND Field(HWND form, int n) {
  HWND c = GetWindow(form, GW_CHILD);
  for (; c; c = GetWindow(c, GW_HWNDNEXT))
    if (WndGetItemType(c) == 4 && n-- == 0) return c;
  return 0;
}

TEST_F(Mnemonics, ADrawnLabelsKeyGivesItsFieldTheFocusWithItsTextSelected) {
  Open("tests/windows/apps/mnemonics.apt");
  HWND form = Build(Find("Form Window:", "frmKeys"), TRUE);
  ASSERT_TRUE(form);
  HWND name = Field(form, 0), city = Field(form, 1);
  ASSERT_TRUE(name && city);
  SetWindowText(name, "Smith");
  SetFocus(city);
  // Typed into a field, the letter is the field's.
  MSG typed{city, WM_CHAR, 'n', 0, 0, {0, 0}};
  EXPECT_FALSE(FrmIsDialogMessage(form, &typed));
  EXPECT_EQ(city, GetFocus());
  // With Alt it reaches the labelled field.
  MSG alt{city, WM_SYSCHAR, 'N', 0, 0, {0, 0}};
  EXPECT_TRUE(FrmIsDialogMessage(form, &alt));
  EXPECT_EQ(name, GetFocus());
  DWORD sel = static_cast<DWORD>(SendMessage(name, EM_GETSEL, 0, 0));
  EXPECT_EQ(0, LOWORD(sel));
  EXPECT_EQ(5, HIWORD(sel));
}

TEST_F(Mnemonics, OnlyItemWindowsAndKnownMnemonicsAreTaken) {
  Open("tests/windows/apps/mnemonics.apt");
  HWND form = Build(Find("Form Window:", "frmKeys"), TRUE);
  HWND city = Field(form, 1);
  SetFocus(city);
  MSG unknown{city, WM_SYSCHAR, 'Q', 0, 0, {0, 0}};
  EXPECT_FALSE(FrmDrawnMnemonicKey(form, &unknown));
  HWND plain = CreateWindow("STATIC", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
  MSG any{plain, WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}};
  EXPECT_FALSE(FrmIsDialogMessage(plain, &any));
  DestroyWindow(plain);
  EXPECT_TRUE(FrmHasMnemonic(form, 'g'));
  EXPECT_TRUE(FrmHasMnemonic(form, 'N'));
  EXPECT_FALSE(FrmHasMnemonic(form, 'x'));
}

// The window of a control item on a form, by the item's name.
HWND Named(HWND form, const std::string& name) {
  for (HWND c = GetWindow(form, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    char value[64] = {};
    ItemTextCopy(static_cast<HITEM>(WndGetPropLongAt(c, 0)), 0xF00, value, sizeof value, FALSE, nullptr);
    if (name == value) return c;
  }
  return 0;
}

std::string Label(HWND control) {
  char text[64] = {};
  FrmGetLabelText(control, text, sizeof text);
  return text;
}

// Alt and a letter on the keyboard, through the form's dialog keys as the
// main loop passes them.
void PressAlt(HWND form, char key) {
  tarn::user::inject_key_down(VK_MENU);
  tarn::user::inject_key(static_cast<UINT>(key));
  tarn::user::inject_key_up(VK_MENU);
  MSG m;
  while (PeekMessage(&m, 0, 0, 0, PM_REMOVE))
    if (!FrmIsDialogMessage(form, &m)) TranslateMessage(&m), DispatchMessage(&m);
}

struct Labelled {
  const char* control;
  const char* label;  // "" when no drawn text names it
  char key;           // 0: no mnemonic leads to it
};
struct LabelForm {
  const char* form;
  std::vector<Labelled> controls;
};

// Each drawn background text names the control that follows it in the
// outline, and its mnemonic moves the focus there from anywhere on the form.
TEST_F(Mnemonics, EachDrawnLabelNamesAndLeadsToTheControlAfterIt) {
  const std::vector<LabelForm> forms = {
      {"frmKeys", {{"dfName", "&Name:", 'N'}, {"dfCity", "", 0}}},
      {"frmTwoLabels", {{"dfName", "&Name:", 'N'}, {"dfCity", "&City:", 'C'}}},
      {"frmMixed", {{"dfName", "&Name:", 'N'}, {"pbGo", "", 0}, {"lbKind", "&Kind:", 'K'}, {"mlMemo", "&Memo:", 'M'}}},
  };
  Open("tests/windows/apps/mnemonics.apt");
  for (const LabelForm& f : forms) {
    SCOPED_TRACE(f.form);
    HWND form = Build(Find("Form Window:", f.form), TRUE);
    ASSERT_TRUE(form);
    std::vector<HWND> windows;
    for (const Labelled& c : f.controls) {
      HWND w = Named(form, c.control);
      ASSERT_TRUE(w) << c.control;
      windows.push_back(w);
      EXPECT_EQ(c.label, Label(w)) << c.control;
    }
    for (size_t i = 0; i < f.controls.size(); ++i) {
      if (!f.controls[i].key) continue;
      // Start from another control, the one before when there is one.
      HWND from = windows[i ? i - 1 : windows.size() - 1];
      SetFocus(from);
      PressAlt(form, f.controls[i].key);
      EXPECT_EQ(windows[i], GetFocus()) << f.controls[i].control << " from " << Text(from);
    }
    DestroyWindow(form);
  }
}

}  // namespace
}  // namespace wintest
