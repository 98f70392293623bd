/*
 * Drives a table's columns through window messages and checks cell texts, widths, order, flags and
 * long data. Each test builds its own table with Make or MakeFrom; those that touch cells set the
 * row range before filling them. Some messages go to the table and name a column, others go to the
 * column's own window, fetched with TBL_GetColumnWindow. Cell messages to a column window carry no
 * row and work on the context row, so that row has to be set first.
 */
#include <cstring>

#include "platform/user/controls.h"

#include "table_fixture.h"

using TableColumns = TableTest;

TEST_F(TableColumns, IndexAndIdAddressTheSameColumn) {
  ASSERT_TRUE(Make(5));
  Send(TBL_SetRange, 0, MAKELPARAM(0, 3));
  Put(0, 0, "by index");
  // 0x8000 is the id of the column with index 0. Five columns have the indexes 0 to 4, so the
  // write to 5 is refused.
  EXPECT_EQ(Get(0, 0x8000), "by index");
  EXPECT_EQ(Send(TBL_SetCellText, 5, reinterpret_cast<LPARAM>("x")), 0);
}

TEST_F(TableColumns, CellsNeverShrinkAndCaseFlagsCopy) {
  ASSERT_TRUE(Make(2));
  Send(TBL_SetRange, 0, MAKELPARAM(0, 3));
  Put(0, 1, "abcdef");
  Put(0, 1, "ab");
  // The shorter text must not leave the tail "cdef" of the longer one behind.
  EXPECT_EQ(Get(0, 1), "ab");
  EXPECT_EQ(Get(0, 0), "");
  HWND column = static_cast<HWND>(Send(TBL_GetColumnWindow, 0));
  SendMessage(column, TBL_SetColumnFlags, 1, MAKELPARAM(COL_UpperCase, 0));
  char text[] = "abc";
  Put(1, 0, text);
  EXPECT_EQ(Get(1, 0), "ABC");
  // The upper-casing happens in the table's copy; the caller's buffer keeps its lower case.
  EXPECT_STREQ(text, "abc");
}

TEST_F(TableColumns, WidthsAreRaisedAndUnchangedWidthsRefused) {
  ASSERT_TRUE(Make(2));
  EXPECT_TRUE(Send(TBL_SetColumnWidth, 0, 1));
  short metrics[TBL_MetricCount] = {};
  Send(TBL_GetMetrics, 0, reinterpret_cast<LPARAM>(metrics));
  // A width of 1 is too small and is raised to the width of one character.
  EXPECT_EQ(Send(TBL_GetColumnWidth, 0), metrics[TBL_MetricCharWidth]);
  EXPECT_TRUE(Send(TBL_SetColumnWidth, 1, 77));
  EXPECT_FALSE(Send(TBL_SetColumnWidth, 1, 77));
  // Two changes, two notifications: the refused repeat of 77 sends none.
  EXPECT_EQ(Count(TBN_ColumnWidth), 2);
}

TEST_F(TableColumns, MovingRespectsLockedColumns) {
  ASSERT_TRUE(Make(5));
  EXPECT_TRUE(Send(TBL_SetColumnPos, 0, 99));  // past the end: to the end
  // An index stays with its column when the column moves: index 0 now stands at position 4, and
  // the order is 1, 2, 3, 4, 0.
  EXPECT_EQ(Send(TBL_GetColumnPos, 0), 4);
  EXPECT_EQ(Send(TBL_GetColumnOrder, 4), 0);
  EXPECT_EQ(Send(TBL_GetColumnOrder, 0), 1);
  EXPECT_EQ(Count(TBN_ColumnMoved), 1);
  EXPECT_TRUE(Send(TBL_SetLockedColumns, 1));
  EXPECT_EQ(Send(TBL_GetLockedColumns), 1);
  // Position 0 is locked, so nothing may move there. Position 1 is the first free one, and the
  // move to it gives the order 1, 3, 2, 4, 0.
  EXPECT_FALSE(Send(TBL_SetColumnPos, 0x8003, 0));
  EXPECT_TRUE(Send(TBL_SetColumnPos, 0x8003, 1));
  EXPECT_EQ(Send(TBL_GetColumnOrder, 1), 3);
  EXPECT_EQ(Send(TBL_GetColumnOrder, 7), -1);
}

TEST_F(TableColumns, ColumnsAddedToALiveTableGrowItsRows) {
  ASSERT_TRUE(Make(1));
  Send(TBL_SetRange, 0, MAKELPARAM(0, 3));
  Put(0, 0, "kept");
  TblColumnDescriptor d{};
  d.width = 80;
  d.flags = COL_Visible;
  d.title = "New";
  ASSERT_TRUE(Send(TBL_CreateColumn, 0, reinterpret_cast<LPARAM>(&d)));
  EXPECT_EQ(Send(TBL_GetColumnCount), 2);
  EXPECT_EQ(Send(TBL_GetColumnMaxLength, 1), 80);  // no maximum given: the width
  // The new column has index 1 but stands at position 0, ahead of the older one.
  EXPECT_EQ(Send(TBL_GetColumnPos, 0x8001), 0);
  EXPECT_EQ(Get(0, 0), "kept");
  Put(0, 1, "added");
  EXPECT_EQ(Get(0, 1), "added");
  EXPECT_EQ(Get(0, 0), "kept");
}

TEST_F(TableColumns, FlagsSelectionAndNotifications) {
  ASSERT_TRUE(Make(2));
  HWND column = static_cast<HWND>(Send(TBL_GetColumnWindow, 1));
  EXPECT_TRUE(SendMessage(column, TBL_SetColumnFlags, 1, MAKELPARAM(COL_Selected, COL_RadioGroup | COL_IgnoreCase)));
  EXPECT_EQ(Count(TBN_ColumnSelected), 1);
  EXPECT_TRUE(SendMessage(column, TBL_QueryColumnFlags, 0, COL_Selected));
  Send(TBL_ClearSelection, 1);
  EXPECT_FALSE(SendMessage(column, TBL_QueryColumnFlags, 0, COL_Selected));
  // The first parameter chooses between setting (1) and clearing (0) the flags given.
  SendMessage(column, TBL_SetColumnFlags, 0, MAKELPARAM(COL_Editable, 0));
  EXPECT_FALSE(SendMessage(column, TBL_QueryColumnFlags, 0, COL_Editable));
}

TEST_F(TableColumns, LongDataColoursAndChangedMarks) {
  TblColumnDescriptor d[2]{};
  d[0].width = d[1].width = 50;
  d[0].maxLength = 20;
  d[1].maxLength = 100;
  d[1].dataType = COL_DataLong;
  d[0].flags = d[1].flags = COL_Visible;
  TblCreateRecord r{};
  r.columnCount = 2;
  r.viewKind = TBL_ViewColumns;
  r.flagsA = TCR_Live;
  r.columns = d;
  ASSERT_TRUE(MakeFrom(&r));
  Send(TBL_SetRange, 0, MAKELPARAM(0, 3));
  // Makes row 1 the context row; the long data and the cell text below are stored there.
  ASSERT_TRUE(Send(TBL_SetContextRowFetched, 0, 1));
  BYTE bytes[200];
  for (int i = 0; i < 200; ++i) bytes[i] = static_cast<BYTE>(i);
  TblLongData data{bytes, 200};
  ASSERT_TRUE(Send(TBL_SetLongData, 1, reinterpret_cast<LPARAM>(&data)));
  EXPECT_EQ(Send(TBL_GetLongDataLength, 1), 100);  // cut to the column's maximum
  BYTE out[10] = {};
  TblCellBuffer rec{1, 1, reinterpret_cast<LPSTR>(out), sizeof out};
  // The buffer takes only 10 of the 100 stored bytes, and the answer is the number copied. Each
  // byte holds its own index, so the last one is 9.
  EXPECT_EQ(Send(TBL_GetRowLongData, 0, reinterpret_cast<LPARAM>(&rec)), 10);
  EXPECT_EQ(out[9], 9);
  HWND column = static_cast<HWND>(Send(TBL_GetColumnWindow, 0));
  ASSERT_TRUE(Send(TBL_SetCellText, 0, reinterpret_cast<LPARAM>("red")));
  SendMessage(column, TBL_SetCellColor, 0, 0x0000FF);
  EXPECT_EQ(SendMessage(column, TBL_GetCellColor, 0, 0), 0x0000FF);
  EXPECT_TRUE(Send(TBL_QueryRowFlags, ROW_Colored, 1));
  EXPECT_EQ(Get(1, 0), "red");
  Send(TBL_SetContextRow, 0, 1);
  SendMessage(column, TBL_SetCellColor, 0, TBL_NoCellColor);
  // Removing the only cell colour also clears the row's coloured flag, while the text stays.
  EXPECT_FALSE(Send(TBL_QueryRowFlags, ROW_Colored, 1));
  EXPECT_EQ(Get(1, 0), "red");
  Send(TBL_SetContextRow, 0, 1);
  SendMessage(column, EM_SETMODIFY, 1, 0);
  EXPECT_EQ(SendMessage(column, EM_GETMODIFY, 0, 0), 1);
  EXPECT_TRUE(Send(TBL_QueryRowFlags, ROW_Edited, 1));
  // Clearing the row's edited flag takes the changed marks of its cells with it, as the last check
  // shows.
  Send(TBL_SetRowFlags, ROW_Edited, MAKELPARAM(1, 0));
  Send(TBL_SetContextRow, 0, 1);
  EXPECT_EQ(SendMessage(column, EM_GETMODIFY, 0, 0), 0);
}
