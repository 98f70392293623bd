// Mnemonic keys of running forms: drawn labels lead to their fields,
// fields that take characters keep them.
#include "model/item_find.h"
#include "tests/windows/app_fixture.h"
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

}  // namespace
}  // namespace wintest
