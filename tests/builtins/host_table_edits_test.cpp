// The edit messages that the engine's host answers for a running table
// window.
#include "table_fixture.h"

#include "engine/host_callbacks.h"
#include "engine/host_shell.h"

namespace {

// The table built-ins' answer to the edit messages, as the environment
// installs it.
BOOL EditSelectedRows(HWND table, UINT message) {
  if (message == WM_PASTE) return TevTblPasteRows(table);
  if (message != WM_CLEAR) TevTblCopyRows(table, ROW_Selected, 0);
  if (message != WM_COPY) TevTblSetFlagsAnyRows(table, ROW_MarkDeleted, TRUE, ROW_Selected, 0);
  return TRUE;
}

class TableEditTest : public TableBuiltinsTest {
 protected:
  void SetUp() override {
    TableBuiltinsTest::SetUp();
    RunShellServices s{};
    s.tableEdit = EditSelectedRows;
    RunSetShellServices(s);
  }
  void TearDown() override {
    RunSetShellServices(RunShellServices{});
    TableBuiltinsTest::TearDown();
  }
};

// The edit messages of a running table window act on its selected rows.
TEST_F(TableEditTest, CutCopyPasteAndClearActOnTheSelectedRows) {
  Make(2, {{"a", "b"}, {"c", "d"}, {"e", "f"}});
  TevTblSetRowFlags(table, 1, ROW_Selected, TRUE);
  LRESULT r = -1;
  EXPECT_FALSE(RunHostRunWindowMessage(&r, Column(0), WM_COPY, 0, 0)) << "a column is no table";
  ASSERT_TRUE(RunHostRunWindowMessage(&r, table, WM_COPY, 0, 0));
  EXPECT_EQ("c\td\r\n", Clipboard());
  EXPECT_FALSE(TevTblQueryRowFlags(table, 1, ROW_MarkDeleted)) << "a copy deletes nothing";

  tarn::user::set_clipboard_text(0, "x\ty");
  ASSERT_TRUE(RunHostRunWindowMessage(&r, table, WM_CLEAR, 0, 0));
  EXPECT_TRUE(TevTblQueryRowFlags(table, 1, ROW_MarkDeleted));
  EXPECT_EQ("x\ty", Clipboard()) << "a clear leaves the clipboard";

  TevTblSetRowFlags(table, 1, ROW_Selected, FALSE);
  TevTblSetRowFlags(table, 0, ROW_Selected, TRUE);
  ASSERT_TRUE(RunHostRunWindowMessage(&r, table, WM_CUT, 0, 0));
  EXPECT_EQ("a\tb\r\n", Clipboard());
  EXPECT_TRUE(TevTblQueryRowFlags(table, 0, ROW_MarkDeleted));

  ASSERT_TRUE(RunHostRunWindowMessage(&r, table, WM_PASTE, 0, 0));
  EXPECT_TRUE(TevTblQueryRowFlags(table, 3, ROW_New)) << "the cut row comes back as a new one";
}

}  // namespace
