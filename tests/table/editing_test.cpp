// Cell editing driven by keys: typing into the editor over the focus cell,
// ending the edit, and moving from cell to cell.
#include "table/tbl_internal.h"
#include "table_fixture.h"

namespace {

// Drives cell editing with posted characters and injected keys, then checks the editor window, the
// focus cell, the stored texts and the notifications. Each test calls Fill for a known table and
// Focus to open an editor over one cell. Type and Key act on the window that holds the input focus
// and pump the queue until idle, so the table's state can be read straight after them. Tests that
// count notifications clear `received` after the setup, so that only the later steps are counted.
class TableEditing : public TableTest {
 protected:
  // A live table of three columns and four rows with texts "r<row>c<col>".
  void Fill() {
    ASSERT_TRUE(Make(3));
    Send(TBL_SetRange, 0, MAKELPARAM(0, 3));
    for (short r = 0; r < 4; ++r)
      for (WORD c = 0; c < 3; ++c) Put(r, static_cast<WORD>(TBL_ColumnId + c), ("r" + std::to_string(r) + "c" + std::to_string(c)).c_str());
    tarn::user::pump_until_idle();
  }
  bool Focus(short row, int column) {
    TblFocusRecord rec{row, GetDlgItem(table, TBL_ColumnId + column), -1, -1};
    bool ok = Send(TBL_SetFocusCell, 0, reinterpret_cast<LPARAM>(&rec)) != 0;
    tarn::user::pump_until_idle();
    return ok;
  }
  void Type(const char* text) {
    // The BYTE cast keeps characters above 127 from being sign-extended into a wrong WPARAM.
    for (const char* p = text; *p; ++p) PostMessage(GetFocus(), WM_CHAR, static_cast<BYTE>(*p), 1);
    tarn::user::pump_until_idle();
  }
  void Key(UINT vk) {
    tarn::user::inject_key(vk);
    tarn::user::pump_until_idle();
  }
  HWND Editor() { return TblGetInstance(table)->editor; }
  WORD FocusColumn() { return TblGetInstance(table)->focusColumn; }
  short FocusRow() { return TblGetInstance(table)->focusRow; }
};

TEST_F(TableEditing, TypingAndEscapeCommitTheText) {
  Fill();
  ASSERT_TRUE(Focus(1, 1));
  HWND editor = Editor();
  ASSERT_TRUE(editor);
  EXPECT_EQ(GetFocus(), editor);
  char text[32] = {};
  GetWindowText(editor, text, sizeof text);
  EXPECT_STREQ(text, "r1c1");
  received.clear();
  Type("new");  // the whole text was selected: typing replaces it
  GetWindowText(editor, text, sizeof text);
  EXPECT_STREQ(text, "new");
  // One change is reported per typed character, so "new" gives three, while the row's first edit
  // is reported once.
  EXPECT_EQ(Count(TBN_CellChanged), 3);
  EXPECT_EQ(Count(TBN_RowFirstEdit), 1);
  Key(VK_ESCAPE);
  EXPECT_FALSE(IsWindow(editor));
  EXPECT_EQ(Editor(), 0);
  EXPECT_EQ(FocusColumn(), 0);
  EXPECT_EQ(Get(1, TBL_ColumnId + 1), "new") << "escape keeps what was typed";
  EXPECT_EQ(Count(TBN_CellWritten), 1);
  EXPECT_EQ(Count(TBN_EditEnded), 1);
  EXPECT_TRUE(TblQueryRowFlags(table, 1, ROW_Edited));
  EXPECT_EQ(GetFocus(), table);
}

TEST_F(TableEditing, UnchangedEditWritesNothing) {
  Fill();
  ASSERT_TRUE(Focus(0, 0));
  received.clear();
  Key(VK_ESCAPE);
  EXPECT_EQ(Count(TBN_CellWritten), 0);
  EXPECT_EQ(Get(0, TBL_ColumnId), "r0c0");
  EXPECT_FALSE(TblQueryRowFlags(table, 0, ROW_Edited));
}

TEST_F(TableEditing, TabAndArrowsMoveTheFocusCell) {
  Fill();
  ASSERT_TRUE(Focus(1, 0));
  Type("x");
  received.clear();
  Key(VK_TAB);
  EXPECT_EQ(FocusColumn(), TBL_ColumnId + 1);
  EXPECT_EQ(FocusRow(), 1);
  EXPECT_EQ(Get(1, TBL_ColumnId), "x") << "leaving the cell commits it";
  EXPECT_EQ(Count(TBN_FocusMoved), 1);
  char text[32] = {};
  GetWindowText(Editor(), text, sizeof text);
  EXPECT_STREQ(text, "r1c1");
  Key(VK_DOWN);
  EXPECT_EQ(FocusRow(), 2);
  EXPECT_EQ(FocusColumn(), TBL_ColumnId + 1);
  // From row 2, two presses reach row 0, which still has an editor; only the third finds no row
  // above.
  Key(VK_UP);
  Key(VK_UP);
  EXPECT_EQ(FocusRow(), 0);
  Key(VK_UP);  // above the first row: the edit ends
  EXPECT_EQ(Editor(), 0);
  EXPECT_EQ(FocusColumn(), 0);
  // Tab from the last cell of the last row ends the edit too.
  ASSERT_TRUE(Focus(3, 2));
  Key(VK_TAB);
  EXPECT_EQ(Editor(), 0);
}

TEST_F(TableEditing, ReadOnlyTextRejectsTyping) {
  Fill();
  TblSetColumnFlags(table, TRUE, COL_ReadOnlyText, 0, TBL_ColumnId);
  ASSERT_TRUE(Focus(0, 0));
  Type("zz");
  // Delete arrives as a key and not as a character, so it tests a second way to alter the text.
  Key(VK_DELETE);
  Key(VK_ESCAPE);
  EXPECT_EQ(Get(0, TBL_ColumnId), "r0c0");
}

TEST_F(TableEditing, ValidationRefusalKeepsTheEditor) {
  Fill();
  ASSERT_TRUE(Focus(0, 0));
  static int calls = 0;
  // The counter is static because a lambda without captures is needed to convert to the hook
  // pointer. It is reset here because a static keeps its value when the test is repeated in one
  // process.
  calls = 0;
  TblValidateHook refuse = [](HWND, WORD, short, WORD, short) { return ++calls, 0; };
  Send(TBL_SetHook, TBL_HookValidate, reinterpret_cast<LPARAM>(refuse));
  HWND editor = Editor();
  Key(VK_TAB);
  EXPECT_GT(calls, 0);
  EXPECT_EQ(Editor(), editor);
  EXPECT_EQ(FocusColumn(), TBL_ColumnId);
}

}  // namespace
