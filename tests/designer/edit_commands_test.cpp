// The edit commands on a running form's data field: which ones make sense
// for its selection and its Editable? setting, and what running one does.
#include "designer/designer.h"
#include "windows/edit_commands.h"
#include "model/data_records.h"
#include "platform/user/clipboard.h"
#include "platform/user/controls.h"
#include "tests/windows/app_fixture.h"
#include "windows/prop_block.h"

namespace {

using FieldEditCommandsTest = wintest::AppWindowsTest;

// Puts known text into a form's data field, then asks which edit commands are available as the
// selection and the editable state change, and finally runs a cut and an undo. The command
// functions are given no window, so the test first asserts that the field holds the focus. Each
// step builds on the one before: the cut at the end uses the selection made earlier.
TEST_F(FieldEditCommandsTest, CopyNeedsASelectionAndCutAlsoAnEditableField) {
  Open("tests/windows/apps/create.apt");
  HWND form = Build(Find("Form Window:", "frmMain"), TRUE);
  ASSERT_TRUE(form);
  HWND field = ItemWindow(Find("Data Field:", "dfName"));
  ASSERT_TRUE(field);
  SetWindowText(field, "Hello");
  SetFocus(field);
  ASSERT_EQ(field, GetFocus());

  SendMessage(field, EM_SETSEL, 0, MAKELPARAM(0, 0));
  EXPECT_FALSE(FedEditCommandState(WM_COPY)) << "nothing selected";
  EXPECT_FALSE(FedEditCommandState(WM_CUT));

  SendMessage(field, EM_SETSEL, 0, MAKELPARAM(0, 5));
  EXPECT_TRUE(FedEditCommandState(WM_COPY));
  EXPECT_TRUE(FedEditCommandState(WM_CUT));
  EXPECT_TRUE(FedEditCommandState(WM_CLEAR));

  // The old state word must go back before the cut below, because with 0 in it WM_CUT is
  // unavailable.
  WORD editable = WndGetPropWordAt(field, WND_EXT_FIELD_STATE);
  WndSetPropWordAt(field, WND_EXT_FIELD_STATE, 0);  // Editable? No
  EXPECT_TRUE(FedEditCommandState(WM_COPY)) << "a read-only field can still be copied";
  EXPECT_FALSE(FedEditCommandState(WM_CUT));
  EXPECT_FALSE(FedEditCommandState(WM_CLEAR));
  EXPECT_FALSE(FedEditCommandState(WM_PASTE));
  WndSetPropWordAt(field, WND_EXT_FIELD_STATE, editable);

  // The selection 0 to 5 covers all five letters of "Hello", so the cut leaves an empty field.
  EXPECT_EQ(1, LOWORD(FedEditCommand(WM_CUT)));
  char text[16] = "";
  GetWindowText(field, text, sizeof text);
  EXPECT_STREQ("", text);
  EXPECT_TRUE(FedEditCommandState(WM_PASTE)) << "the cut text is on the clipboard";
  EXPECT_TRUE(FedEditCommandState(WM_UNDO));
  FedEditCommand(WM_UNDO);
  GetWindowText(field, text, sizeof text);
  EXPECT_STREQ("Hello", text);
}

}  // namespace
