// Check-box and radio-group columns of the form view on the headless
// screen: the controls show the focus row's value, clicks write the
// matching value into the cell, and what they paint is compared with a
// reference picture.
#include <cstring>

#include "platform/ctrls/kctrl.h"
#include "screen_crop.h"
#include "table/tbl_internal.h"
#include "table_fixture.h"

namespace {

class CellTypes : public TableTest {
 protected:
  void SetUp() override {
    TableTest::SetUp();
    ASSERT_TRUE(RegisterControlsLibrary());
  }
  // A live form-view table: column 0 a check box "Paid" (Y/N), column 1 a
  // radio group "Size" (Small s, Medium m, Large l; default Medium).
  void MakeTypes(WORD checkLow = 0, WORD radioHigh = 0) {
    ASSERT_TRUE(Make(2));
    Send(TBL_SetRange, 0, MAKELPARAM(0, 2));
    Put(0, TBL_ColumnId, "Y");
    Put(0, TBL_ColumnId + 1, "l");
    Put(1, TBL_ColumnId, "N");
    Put(1, TBL_ColumnId + 1, "nothing");
    Put(2, TBL_ColumnId, "N");
    Put(2, TBL_ColumnId + 1, "S");
    Send(TBL_SetView, TBL_ViewForm);
    static const BYTE check[] = "Paid\0Y\0N\0";
    static const BYTE radio[] = "Size\0Small\0s\0Medium\0m\0Large\0l\0";
    TblCellTypeRecord c{sizeof check, check, static_cast<DWORD>(COL_CheckBox) << 16 | checkLow, 0};
    TblCellTypeRecord r{sizeof radio, radio, static_cast<DWORD>(COL_RadioGroup | radioHigh) << 16, 1};
    ASSERT_TRUE(Send(TBL_SetCellType, TBL_ColumnId, reinterpret_cast<LPARAM>(&c)));
    ASSERT_TRUE(Send(TBL_SetCellType, TBL_ColumnId + 1, reinterpret_cast<LPARAM>(&r)));
    ShowRow(0);
  }
  void ShowRow(short row) {
    TblFocusRowOnly(table, row);
    InvalidateRect(table, nullptr, TRUE);
    Idle();
  }
  void Idle() { tarn::user::pump_until_idle(); }
  HWND Control(WORD column) { return TblGetInstance(table)->column(column).cellTypeControl; }
  HWND Button(int n) { return GetDlgItem(Control(TBL_ColumnId + 1), n); }
  std::vector<int> Checks() {
    std::vector<int> v{static_cast<int>(SendMessage(Control(TBL_ColumnId), BM_GETCHECK, 0, 0))};
    for (int n = 1; n <= 3; ++n) v.push_back(static_cast<int>(SendMessage(Button(n), BM_GETCHECK, 0, 0)));
    return v;
  }
  void Click(HWND control) {
    RECT r;
    GetWindowRect(control, &r);
    tarn::user::inject_click(r.left + 6, (r.top + r.bottom) / 2);
    Idle();
  }
};

TEST_F(CellTypes, ControlsShowTheFocusRowsValues) {
  MakeTypes();
  ASSERT_TRUE(Control(TBL_ColumnId));
  ASSERT_TRUE(Control(TBL_ColumnId + 1));
  // Check box on, Large on.
  EXPECT_EQ(Checks(), (std::vector<int>{1, 0, 0, 1}));
  // No button's value: the default button shows checked, the cell keeps its text.
  ShowRow(1);
  EXPECT_EQ(Checks(), (std::vector<int>{0, 0, 1, 0}));
  EXPECT_EQ(Get(1, TBL_ColumnId + 1), "nothing");
  // "S" is not "s" without Ignore Case.
  ShowRow(2);
  EXPECT_EQ(Checks(), (std::vector<int>{0, 0, 1, 0}));
  // The group lays its buttons out in one row, three row heights tall.
  TblInstance* inst = TblGetInstance(table);
  EXPECT_EQ(inst->column(TBL_ColumnId + 1).formHeight, 3 * inst->rowHeight);
  RECT a, b;
  GetWindowRect(Button(1), &a);
  GetWindowRect(Button(2), &b);
  EXPECT_EQ(a.top, b.top);
  EXPECT_GT(b.left, a.right);
}

TEST_F(CellTypes, IgnoreCaseMatchesAValueOfAnotherCase) {
  MakeTypes(0, COL_IgnoreCase);
  ShowRow(2);
  EXPECT_EQ(Checks(), (std::vector<int>{0, 1, 0, 0}));
}

TEST_F(CellTypes, ClicksWriteTheMatchingValueIntoTheCell) {
  MakeTypes();
  received.clear();
  Click(Control(TBL_ColumnId));
  EXPECT_EQ(Get(0, TBL_ColumnId), "N");
  EXPECT_TRUE(TblGetCellChanged(table, 0, TBL_ColumnId));
  EXPECT_EQ(Count(TBN_CellChanged), 1);
  EXPECT_EQ(Count(TBN_RowFirstEdit), 1);
  Click(Button(1));
  EXPECT_EQ(Get(0, TBL_ColumnId + 1), "s");
  EXPECT_EQ(Checks(), (std::vector<int>{0, 1, 0, 0}));
  EXPECT_EQ(Count(TBN_CellChanged), 2);
  EXPECT_EQ(Count(TBN_RowFirstEdit), 1) << "the row was already edited";
}

TEST_F(CellTypes, ReadOnlyControlsIgnoreClicks) {
  MakeTypes(COL_ReadOnlyText);
  received.clear();
  Click(Control(TBL_ColumnId));
  EXPECT_EQ(Get(0, TBL_ColumnId), "Y");
  EXPECT_EQ(SendMessage(Control(TBL_ColumnId), BM_GETCHECK, 0, 0), 1);
  EXPECT_EQ(Count(TBN_CellChanged), 0);
}

TEST_F(CellTypes, ReplacingACellTypeDestroysTheOldControl) {
  MakeTypes();
  HWND old = Control(TBL_ColumnId);
  HWND container = GetParent(old);
  static const BYTE other[] = "Sent\0yes\0no\0";
  TblCellTypeRecord c{sizeof other, other, static_cast<DWORD>(COL_CheckBox) << 16, 0};
  ASSERT_TRUE(Send(TBL_SetCellType, TBL_ColumnId, reinterpret_cast<LPARAM>(&c)));
  Idle();
  EXPECT_FALSE(IsWindow(old));
  EXPECT_FALSE(IsWindow(container));
  ASSERT_TRUE(Control(TBL_ColumnId));
  char text[16] = {};
  GetWindowText(Control(TBL_ColumnId), text, sizeof text);
  EXPECT_STREQ(text, "Sent");
  // Leaving the form view takes the controls away.
  HWND group = Control(TBL_ColumnId + 1);
  Send(TBL_SetView, TBL_ViewColumns);
  EXPECT_FALSE(IsWindow(group));
  EXPECT_FALSE(Control(TBL_ColumnId + 1));
}

TEST_F(CellTypes, PaintedControls) {
  MakeTypes();
  ShowRow(1);
  RECT box;
  GetWindowRect(GetParent(Control(TBL_ColumnId + 1)), &box);
  POINT o{0, 0};
  ClientToScreen(table, &o);
  tabletest::ExpectLooksLike(table, RECT{0, 0, 300, static_cast<LONG>(box.bottom - o.y + 2)}, "form_cell_types");
}

}  // namespace
