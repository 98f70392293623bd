#include <cstring>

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
  EXPECT_EQ(record.w[TFV_BandHeight], std::max<int>(inst->rowHeight, 22) + 6);
  // The empty captions measure 0 wide; the boxes are 7 average widths and two borders wide.
  EXPECT_EQ(record.w[TFV_PosExtentX], 0);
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
  EXPECT_EQ(Get(0, 0), "a text far wider than its column");
}

TEST_F(TableViews, CellTypesOfTheFormView) {
  ASSERT_TRUE(Make(2));
  Send(TBL_SetRange, 0, MAKELPARAM(0, 1));
  static const BYTE check[] = "Paid\0Y\0N\0";  // label, on, off, and the final zero
  TblCellTypeRecord rec{sizeof check, check, static_cast<DWORD>(COL_CheckBox) << 16, 5};
  EXPECT_FALSE(Send(TBL_SetCellType, TBL_ColumnId, reinterpret_cast<LPARAM>(&rec))) << "only in the form view";
  Send(TBL_SetView, TBL_ViewForm);
  received.clear();
  ASSERT_TRUE(Send(TBL_SetCellType, TBL_ColumnId, reinterpret_cast<LPARAM>(&rec)));
  EXPECT_EQ(Count(TBN_CellTypeChanged), 1);
  EXPECT_EQ(Send(TBL_GetCellTypeSize, TBL_ColumnId), static_cast<LRESULT>(sizeof check));
  EXPECT_EQ(Send(TBL_GetCellTypeWord, TBL_ColumnId), 0) << "a check box has no default index";
  BYTE copy[sizeof check] = {};
  ASSERT_TRUE(Send(TBL_GetCellTypeData, TBL_ColumnId, reinterpret_cast<LPARAM>(copy)));
  EXPECT_EQ(std::memcmp(copy, check, sizeof check), 0);
  EXPECT_EQ(Send(TBL_GetCellTypeSize, TBL_ColumnId + 1), 0);
  // A new row gets the off value.
  ASSERT_TRUE(Send(TBL_SetContextRowFetched, 0, 1));
  TblSetCellTypeDefaults(table);
  EXPECT_EQ(Get(1, TBL_ColumnId), "N");
  // A radio group replaces the check box; its default button gives the value.
  static const BYTE radio[] = "Size\0Small\0s\0Large\0l\0";
  rec = TblCellTypeRecord{sizeof radio, radio, static_cast<DWORD>(COL_RadioGroup | COL_IgnoreCase) << 16, 1};
  ASSERT_TRUE(Send(TBL_SetCellType, TBL_ColumnId, reinterpret_cast<LPARAM>(&rec)));
  TblInstance* inst = TblGetInstance(table);
  EXPECT_FALSE(HIWORD(inst->column(TBL_ColumnId).flags) & COL_CheckBox);
  EXPECT_EQ(Send(TBL_GetCellTypeWord, TBL_ColumnId), 1);
  ASSERT_TRUE(Send(TBL_SetContextRowFetched, 0, 0));
  TblSetCellTypeDefaults(table);
  EXPECT_EQ(Get(0, TBL_ColumnId), "l");
  EXPECT_TRUE(TblCellValuesMatch(&TblGetInstance(table)->column(TBL_ColumnId), "Y", "y"));
}
