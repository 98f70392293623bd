// The edit messages that the engine's host answers for a running table
// window.
#include "table_fixture.h"

#include "engine/host_callbacks.h"

namespace {

using TableEditTest = TableBuiltinsTest;

// The edit messages of a running table window act on its selected rows.
TEST_F(TableEditTest, CutCopyPasteAndClearActOnTheSelectedRows) {
  Make(2, {{"a", "b"}, {"c", "d"}, {"e", "f"}});
  TevTblSetRowFlags(table, 1, ROW_Selected, TRUE);
  LRESULT r = -1;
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
