/*
 * Checks what changes and what stays when a table is shown in another view, and what painting
 * takes from the table. Rows and columns belong to the table, so they outlast a change of view,
 * while the form view's band is measured afresh from the table's font metrics and row header by
 * TblFormLayout.
 */
#include "table/form_record.h"
#include "table/tbl_internal.h"
#include "table_fixture.h"

using TableViews = TableTest;

TEST_F(TableViews, SwitchingViewsKeepsRowsAndColumns) {
  ASSERT_TRUE(Make(2));
  Send(TBL_SetRange, 0, MAKELPARAM(0, 3));
  Put(1, 0, "kept");
  EXPECT_TRUE(Send(TBL_SetView, TBL_ViewForm));
  EXPECT_EQ(Send(TBL_GetView), TBL_ViewForm);
  EXPECT_TRUE(Send(TBL_SetView, TBL_ViewForm));  // already set
  EXPECT_EQ(Get(1, 0), "kept");
  Send(TBL_SetView, 9);  // no such view: none
  EXPECT_EQ(Send(TBL_GetView), TBL_ViewNone);
  Send(TBL_SetView, TBL_ViewColumns);
  EXPECT_EQ(Send(TBL_GetView), TBL_ViewColumns);
}

TEST_F(TableViews, FormBandLayout) {
  ASSERT_TRUE(Make(3));
  Send(TBL_SetView, TBL_ViewForm);
  TblInstance* inst = TblGetInstance(table);
  TblFormViewRecord record{};
  TblFormLayout(table, &record);
  inst = TblGetInstance(table);
  EXPECT_EQ(record.w[TFV_LabelColumn], TblWidestTitle(table) + 4 * inst->charWidth);
  // The band is at least 22 high plus a margin of 6: a row height of 16 gives 28, one of 30 gives
  // 36.
  EXPECT_EQ(record.w[TFV_BandHeight], std::max<int>(inst->rowHeight, 22) + 6);
  // The empty captions measure 0 wide; the boxes are 7 average widths and two borders wide.
  EXPECT_EQ(record.w[TFV_PosExtentX], 0);
  // The box is stored as edges, with the right one two places after the left. With a border of 1
  // and a character width of 8 the difference is 2 + 56 = 58.
  EXPECT_EQ(record.w[TFV_PosBox + 2] - record.w[TFV_PosBox], 2 * inst->borderX + 7 * inst->charWidth);
  EXPECT_GT(record.w[TFV_CountBox], record.w[TFV_PosBox + 2]);
  // A visible row header raises the band by its strip.
  Send(TBL_SetRowHeaderFlags, TBL_RowHdr_Visible, 1);
  TblFormLayout(table, &record);
  inst = TblGetInstance(table);
  EXPECT_EQ(record.w[TFV_RowHeaderTop], 2 * inst->doubleBorderX + inst->externalLeading + inst->charHeight);
  EXPECT_EQ(record.w[TFV_BandHeight],
            std::max<int>(record.w[TFV_RowHeaderTop] + inst->rowHeight, 22) + 6);
}

TEST_F(TableViews, PaintTakesTheTablesOverflowCharacter) {
  TblColumnDescriptor d{};
  d.width = 30;
  // The 32 characters put in below fit this length, so the text overflows only the column's width.
  d.maxLength = 60;
  d.flags = COL_Visible | COL_IndicateOverflow;
  TblCreateRecord r{};
  r.columnCount = 1;
  r.viewKind = TBL_ViewColumns;
  r.flagsA = TCR_Live;
  r.columns = &d;
  ASSERT_TRUE(MakeFrom(&r));
  Send(TBL_SetRange, 0, MAKELPARAM(0, 0));
  Put(0, 0, "a text far wider than its column");
  Send(TBL_SetOverflowChar, '*');
  InvalidateRect(table, nullptr, TRUE);
  UpdateWindow(table);
  EXPECT_EQ(tblOverflowText[0], '*');
  EXPECT_GT(tblOverflowExtent, 0);
  // Overflow marks affect the painting only; the stored text stays whole.
  EXPECT_EQ(Get(0, 0), "a text far wider than its column");
}
