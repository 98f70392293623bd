/*
 * Drives the table built-ins against a live child table and checks both their answers and the
 * cells, flags, focus and clipboard they leave behind. Most tests build a table with the fixture's
 * Make, whose rows are served by its fetch hook, then call a built-in and read the result back
 * with Cell, ColumnTexts or a query. The two row-number tests need no window: they pin the
 * conversion between 32-bit language rows and 16-bit table rows. Rows count from 0 here, while
 * sorts and sums take column numbers from 1.
 */
#include <cstring>

#include "platform/kernel/bytes.h"
#include "platform/kernel/far_address.h"
#include "platform/kernel/global_memory.h"
#include "table/run_fetch.h"
#include "table/run_focus.h"
#include "table/table_window.h"
#include "tests/builtins/table_fixture.h"

namespace {

TEST(TableRowNumbers, LanguageRowsMapToTableRows) {
  struct Case {
    LONG language;
    short table;
  } cases[] = {
      {0x7FFFFFF0, 0x7FF0}, {0x7FFFFFF1, -0x8000}, {static_cast<LONG>(0x80000010u), -0x7FF0},
      {70000, 4464},        {-5, -5},              {-32750, -32750},
  };
  // An ordinary number keeps its low 16 bits, so 70000 becomes 70000 - 65536 = 4464. The values at
  // the ends of the 32-bit range are mapped apart: the low half of 0x7FFFFFF0 is 0xFFF0, which
  // would read as row -16, yet the answer must be 0x7FF0.
  for (const Case& c : cases) EXPECT_EQ(c.table, LibNumberToRow(c.language)) << c.language;
  // The way back is not plain sign extension either: -0x7FF0 must return to 0x80000010, while an
  // ordinary row such as -5 stays -5.
  EXPECT_EQ(static_cast<LONG>(0x80000010u), LibRowToNumber(-0x7FF0));
  EXPECT_EQ(0x7FFFFFF0, LibRowToNumber(0x7FF0));
  EXPECT_EQ(0x7FFFFFF1, LibRowToNumber(-0x8000));
  EXPECT_EQ(-5, LibRowToNumber(-5));
}

TEST(TableRowNumbers, RowsOutsideTheTablesRangeAreRefused) {
  short r = 0;
  // The checked conversion refuses what the plain one would wrap. As a short, 40000 would turn
  // into -25536 and 0x10000 into row 0, both of which look like usable rows.
  for (LONG bad : {LONG{70000}, LONG{40000}, LONG{-40000}, LONG{0x10000}}) EXPECT_FALSE(LibNumberToRowChecked(bad, &r)) << bad;
  for (LONG good : {LONG{0}, LONG{0x7FFF}, LONG{-0x8000}, kLangMaxRow, kLangMinRow}) EXPECT_TRUE(LibNumberToRowChecked(good, &r));
}

TEST_F(TableBuiltinsTest, ARowPastTheRangeNeverReachesAnotherRow) {
  std::vector<std::vector<std::string>> data;
  for (int i = 0; i < 5; ++i) data.push_back({"r" + std::to_string(i)});
  Make(1, data);
  // Row 3 is fetched first, so that a wrapped number would find a real row to act on.
  ASSERT_EQ(TBL_RowFetched, TevTblFetchRow(table, 3));
  // 65539 cut to 16 bits is row 3.
  EXPECT_EQ(TBL_NoMoreRows, TevTblFetchRow(table, 65539));
  EXPECT_FALSE(TevTblSetRowFlags(table, 65539, ROW_Selected, TRUE));
  // The refused call must not have marked row 3, which 65539 becomes when cut to 16 bits.
  EXPECT_FALSE(TevTblQueryRowFlags(table, 3, ROW_Selected));
  EXPECT_FALSE(TevTblSetRange(table, 0, 40000));
  // Cut to 16 bits this would be row 2, a valid place to insert. The refusal is the table error
  // number, not FALSE.
  EXPECT_EQ(kLangTblError, TevTblInsertRow(table, 65536 + 2));
}

TEST_F(TableBuiltinsTest, CopiedRowsAreTabSeparatedLinesOfTheSelectedRows) {
  Make(2, {{"a", "b"}, {"c", "d"}, {"e", "f"}});
  // Rows 0 and 2 are marked and row 1 is not, so the copy has to skip a row in the middle.
  TevTblSetRowFlags(table, 0, ROW_Selected, TRUE);
  TevTblSetRowFlags(table, 2, ROW_Selected, TRUE);
  ASSERT_TRUE(TevTblCopyRows(table, ROW_Selected, 0));
  EXPECT_EQ("a\tb\r\ne\tf\r\n", Clipboard());
  // A first column that is not shown still leaves its tab.
  TevTblSetColumnFlags(Column(0), COL_Visible, FALSE);
  ASSERT_TRUE(TevTblCopyRows(table, ROW_Selected, 0));
  EXPECT_EQ("\tb\r\n\tf\r\n", Clipboard());
  // No row carries ROW_New, and a copy that matches no row answers FALSE.
  EXPECT_FALSE(TevTblCopyRows(table, ROW_New, 0));
}

TEST_F(TableBuiltinsTest, PastedLinesBecomeNewRows) {
  // The cases cover uneven input for two columns. A line with too few fields leaves the rest
  // empty, and a third field (z) is dropped. Both \r\n and a bare \n end a line, a line end at the
  // very end starts no further row, and a blank line in the middle becomes an empty row.
  struct Case {
    const char* clip;
    std::vector<std::string> first, second;
  } cases[] = {
      {"a\tb\r\nc", {"a", "c"}, {"b", ""}},
      {"a\tb\tz\nc\td\n", {"a", "c"}, {"b", "d"}},
      {"x\r\n\r\ny", {"x", "", "y"}, {"", "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clip);
    // The table starts without rows, so the column texts compared below hold the pasted rows
    // alone.
    Make(2, {});
    ASSERT_TRUE(tarn::user::set_clipboard_text(0, c.clip));
    EXPECT_TRUE(TevTblPasteRows(table));
    EXPECT_EQ(c.first, ColumnTexts(0));
    EXPECT_EQ(c.second, ColumnTexts(1));
    DestroyWindow(table);
  }
}

TEST_F(TableBuiltinsTest, AnOverlongPastedFieldLosesOneCharacterAndGoesOnInTheNextColumn) {
  Make(2, {});
  std::string line;
  // The letters repeat every 26 places, so a shift by one character shows. Index 511 is 'r' (511 -
  // 19 * 26 = 17), and it appears in neither cell: column 0 takes indexes 0 to 510 and column 1
  // goes on at 512 with 's'. The fixture allows 600 characters a column, so the split does not
  // come from the column's own limit.
  for (int i = 0; i < 600; ++i) line += static_cast<char>('a' + i % 26);
  ASSERT_TRUE(tarn::user::set_clipboard_text(0, line));
  ASSERT_TRUE(TevTblPasteRows(table));
  EXPECT_EQ(line.substr(0, 511), Cell(0, 0));
  EXPECT_EQ(line.substr(512), Cell(0, 1));
}

TEST_F(TableBuiltinsTest, PasteNeedsEveryColumnEditable) {
  Make(2, {});
  TevTblSetColumnFlags(Column(1), COL_Editable, FALSE);
  ASSERT_TRUE(tarn::user::set_clipboard_text(0, "a\tb"));
  EXPECT_FALSE(TevTblPasteRows(table));
  // TBL_CountRows answers the number of the last row, so -1 means that the refused paste added
  // none. The cast to short restores the sign.
  EXPECT_EQ(-1, static_cast<short>(SendMessage(table, TBL_CountRows, 0, 0)));
}

TEST_F(TableBuiltinsTest, SortingOrdersTheRowsByTheColumn) {
  Make(2, {{"pear", "1"}, {"Apple", "2"}, {"fig", "3"}, {"apple", "4"}, {"kiwi", "5"}});
  // The last argument 1 sorts upwards and 0 downwards. Case is ignored, so "Apple" and "apple"
  // compare equal and keep their order, as the second column shows with 2 before 4.
  ASSERT_TRUE(TevTblSortRows(table, 1, 1));
  EXPECT_EQ((std::vector<std::string>{"Apple", "apple", "fig", "kiwi", "pear"}), ColumnTexts(0));
  // Equal rows are never exchanged.
  EXPECT_EQ((std::vector<std::string>{"2", "4", "3", "5", "1"}), ColumnTexts(1));
  ASSERT_TRUE(TevTblSortRows(table, 1, 0));
  std::vector<std::string> down = ColumnTexts(0);
  // The two equal apples come last in the downward order. Cutting the list to three leaves their
  // order out of the check.
  down.resize(3);
  EXPECT_EQ((std::vector<std::string>{"pear", "kiwi", "fig"}), down);
  EXPECT_FALSE(TevTblSortRows(table, 3, 1));
}

TEST_F(TableBuiltinsTest, SumsAndAveragesCountTheMatchingRows) {
  Make(1, {{"1.5"}, {"2"}, {"10"}, {""}});
  NUMBER n;
  TevTblSetColumnFlags(Column(0), COL_RunTime, TRUE);  // read as plain decimal text
  EXPECT_EQ("13.5", Text(TevTblColumnSum(table, 1, 0, 0, n.b)));
  // The empty cell adds nothing to the sum but counts as a row: 13.5 / 4 = 3.375, not 13.5 / 3 =
  // 4.5.
  EXPECT_EQ("3.375", Text(TevTblColumnAverage(table, 1, 0, 0, n.b)));
  TevTblSetRowFlags(table, 2, ROW_Selected, TRUE);
  EXPECT_EQ("10", Text(TevTblColumnSum(table, 1, ROW_Selected, 0, n.b)));
  // A column that does not exist sums to 0, and an average over no matching rows is 0 as well, so
  // callers get a number in both cases.
  EXPECT_EQ("0", Text(TevTblColumnSum(table, 2, 0, 0, n.b)));
  EXPECT_EQ("0", Text(TevTblColumnAverage(table, 1, ROW_New, 0, n.b)));
}

TEST_F(TableBuiltinsTest, SetRowMovesTheFocusPastHiddenRows) {
  Make(1, {{"0"}, {"1"}, {"2"}, {"3"}});
  TevTblSetRowFlags(table, 1, ROW_Hidden, TRUE);
  TevTblSetRowFlags(table, 3, ROW_Hidden, TRUE);
  // Each call starts from the row the one before it left in focus, so the order of these lines
  // matters.
  EXPECT_EQ(0, TevTblSetRow(table, 3));  // first
  EXPECT_EQ(2, TevTblSetRow(table, 0));  // next skips row 1
  // From row 2 the one row further on is hidden, so there is no next row. The focus stays on row
  // 2, from which the next call steps back over hidden row 1 to row 0.
  EXPECT_EQ(kLangTblError, TevTblSetRow(table, 0));
  EXPECT_EQ(0, TevTblSetRow(table, 1));  // previous
  EXPECT_EQ(2, TevTblSetRow(table, 2));  // last is hidden: the one before it
  EXPECT_EQ(kLangTblError, TevTblSetRow(table, 7));
}

TEST_F(TableBuiltinsTest, EveryDeferredFocusChangeArrives) {
  Make(2, {{"a", "b"}, {"c", "d"}, {"e", "f"}});
  TblFocusRecord first{1, Column(0), 0, 0}, second{2, Column(1), 0, 0};
  ASSERT_TRUE(LibTblDeferFocus(table, first));
  ASSERT_TRUE(LibTblDeferFocus(table, second));
  // Both requests are held at once: the second does not replace the first, although they name the
  // same table.
  EXPECT_EQ(2, LibTblDeferredCount());
  std::vector<std::pair<LONG, HWND>> seen;
  MSG msg;
  // The filter takes just the deferred focus messages. The focus is read after each one, so the
  // list shows every step in order and not merely the final cell.
  while (PeekMessage(&msg, 0, kTblDeferredFocusMessage, kTblDeferredFocusMessage, PM_REMOVE)) {
    ASSERT_TRUE(LibTblDeferredFocusCell(static_cast<HWND>(msg.wParam), msg.lParam));
    LONG row = 0;
    HWND column = 0;
    ASSERT_TRUE(TevTblQueryFocus(table, &row, &column));
    seen.push_back({row, column});
    // A message delivered twice changes nothing the second time.
    EXPECT_FALSE(LibTblDeferredFocusCell(static_cast<HWND>(msg.wParam), msg.lParam));
  }
  EXPECT_EQ((std::vector<std::pair<LONG, HWND>>{{1, Column(0)}, {2, Column(1)}}), seen);
  EXPECT_EQ(0, LibTblDeferredCount());
}

TEST_F(TableBuiltinsTest, ColumnWidthsAreFormInches) {
  Make(1, {});
  NUMBER inch, back;
  NumFromText(&inch, "1.5");
  ASSERT_TRUE(TevTblSetColumnWidth(Column(0), inch.b));
  ASSERT_TRUE(TevTblQueryColumnWidth(Column(0), back.b));
  EXPECT_EQ("1.5", Text(back.b));
  EXPECT_FALSE(TevTblQueryColumnWidth(static_cast<HWND>(0x7777), back.b));
}

TEST_F(TableBuiltinsTest, OnlyColumnsMadeAtRunTimeAreDestroyed) {
  Make(1, {});
  // The fixture's columns come from the create record without COL_RunTime, so the built-in
  // refuses. The raw message below removes them regardless and leaves an empty table to build on.
  EXPECT_FALSE(TevTblDestroyColumns(table));
  ASSERT_TRUE(SendMessage(table, TBL_DestroyColumns, 0, 0));
  NUMBER two;
  NumFromText(&two, "2");
  EXPECT_EQ(static_cast<HWND>(1), TevTblCreateColumn(table, 1, two.b, 20, "Name"));
  EXPECT_EQ(static_cast<HWND>(2), TevTblCreateColumn(table, 2, two.b, 20, "City"));
  // Creating a column answers a small number (1, then 2) typed as a window handle. The column's
  // window has to be looked up before its flags or ID can be queried.
  HWND city = TevTblGetColumnWindow(table, 2, 1);
  ASSERT_TRUE(city);
  EXPECT_TRUE(TevTblQueryColumnFlags(city, COL_RunTime));
  EXPECT_EQ(2, TevTblQueryColumnID(city));
  EXPECT_TRUE(TevTblDestroyColumns(table));
  EXPECT_EQ(0, SendMessage(table, TBL_GetColumnCount, 0, 0));
}

}  // namespace

namespace {

TEST_F(TableBuiltinsTest, ClearingGivesOneNewEmptyFirstRow) {
  Make(2, {{"a", "b"}, {"c", "d"}});
  ASSERT_EQ(TBL_RowFetched, TevTblFetchRow(table, 0));
  ASSERT_EQ(TBL_RowFetched, TevTblFetchRow(table, 1));
  // The second pass must find the same picture as the first: one new empty row 0, with "a" still
  // at row 1 and "c" at row 2. A second inserted row would push them to 2 and 3.
  for (int pass = 0; pass < 2; ++pass) {
    EXPECT_TRUE(TblClearWindow(MAKELONG(FALSE, table))) << pass;
    EXPECT_TRUE(TevTblQueryRowFlags(table, 0, ROW_New));
    EXPECT_EQ("", Cell(0, 0));
    EXPECT_EQ("", Cell(0, 1));
    EXPECT_EQ("a", Cell(1, 0));
    EXPECT_EQ("c", Cell(2, 0));
  }
  // Any other window answers its type.
  EXPECT_EQ(1, TblClearWindow(MAKELONG(FALSE, form)));
}

TEST_F(TableBuiltinsTest, TheWindowQueryAnswersTheTablesTypeAndNothingElseUnnamed) {
  Make(1, {});
  BYTE record[8] = {};
  ASSERT_TRUE(TblWindowQuery(table, 1, reinterpret_cast<LPARAM>(record)));
  EXPECT_EQ(0x80000u, tarn::get32(record));  // TYPE_ChildTable
  // A table of no item has no name and no named child.
  char name[16] = "x";
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof name);
  // For query 2 the record holds the buffer's 32-bit address at 0, its size at 4 and the resulting
  // length at 6. The buffer is global memory because a plain pointer need not fit in 32 bits.
  tarn::put32(record, GlobalLockFar(block));
  tarn::put16(record + 4, sizeof name);
  EXPECT_FALSE(TblWindowQuery(table, 2, reinterpret_cast<LPARAM>(record)));
  EXPECT_EQ(0, tarn::get16(record + 6));
  GlobalUnlock(block);
  GlobalFree(block);
  EXPECT_FALSE(TblWindowQuery(table, 9, reinterpret_cast<LPARAM>(record)));
}

}  // namespace
