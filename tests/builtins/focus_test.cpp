// The window the application is told has the focus, and a focus change
// asked for while a field's validation runs.
#include "table_fixture.h"

#include "builtins/services.h"
#include "builtins/tev.h"
#include "table/run_builtins.h"
#include "windows/containers.h"
#include "windows/control_procs.h"

namespace {

using FocusTest = TableBuiltinsTest;

TEST_F(FocusTest, ACellEditorStandsForItsTablesFocusColumn) {
  LibWindowServices services;
  // TevGetFocus can turn a cell editor into its column only through this callback.
  services.tableFocus = TevTblQueryFocus;  // as the shell installs it
  LibSetWindowServices(services);
  Make(2, {{"a", "b"}, {"c", "d"}});
  ASSERT_TRUE(TevTblSetFocusCell(table, 1, Column(1), 0, -1));
  HWND focus = GetFocus();
  ASSERT_TRUE(focus);
  // These checks make sure the real focus is a child of the table, since otherwise the column
  // answer below would prove little.
  ASSERT_NE(focus, table);
  ASSERT_TRUE(IsChild(table, focus)) << "the cell editor holds the focus";
  EXPECT_EQ(TevGetFocus(), Column(1));

  // A focus outside any table is the window itself.
  HWND edit = CreateWindow("Edit", "", WS_CHILD | WS_VISIBLE, 0, 320, 50, 20, form, static_cast<HMENU>(9), 0, nullptr);
  SetFocus(edit);
  EXPECT_EQ(TevGetFocus(), edit);
  // Empty services go back in so that the callback does not outlast this test.
  LibSetWindowServices(LibWindowServices{});
}

TEST_F(FocusTest, AFocusChangeDuringValidationIsPostedToTheForm) {
  HWND field = CreateWindow("Edit", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, form, static_cast<HMENU>(8), 0, nullptr);
  HWND other = CreateWindow("Edit", "", WS_CHILD | WS_VISIBLE, 0, 30, 50, 20, form, static_cast<HMENU>(9), 0, nullptr);
  SetActiveWindow(form);
  SetFocus(field);
  // The pending field and the pushed pair together put the form in the state of a running
  // validation.
  WndSetPendingField(field, 0);
  BOOL pushed = FrmPushPendingPair(field, 0);
  ASSERT_TRUE(pushed);

  EXPECT_EQ(TevSetFocus(other), field) << "answers the focus as it stands";
  EXPECT_EQ(GetFocus(), field) << "the validation keeps its field";
  MSG m;
  // The change is put off, not dropped: the form gets a message with the wanted window in wParam.
  ASSERT_TRUE(PeekMessage(&m, form, 0x3007, 0x3007, PM_REMOVE));
  EXPECT_EQ(static_cast<HWND>(m.wParam), other);

  // Once the pair is popped and the pending field cleared, the same call moves the focus directly
  // and still returns the previous holder.
  FrmPopPendingPair(pushed);
  WndClearPendingField();
  EXPECT_EQ(TevSetFocus(other), field);
  EXPECT_EQ(GetFocus(), other) << "with no validation running the focus moves at once";
}

}  // namespace
