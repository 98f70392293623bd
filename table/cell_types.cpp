// Cell types of the form view: a column shows its cell as a check box or a
// group of radio buttons while the cell keeps a text. The type's data is a
// list of zero-terminated strings ended by one more zero: a check box's
// label, on value and off value; a radio group's label, then label and
// value of each button. The type word is the radio group's default button.
#include <cstring>
#include <string>

#include "platform/kernel/global_memory.h"
#include "platform/kernel/strings.h"
#include "platform/user/controls.h"
#include "table/tbl_internal.h"

namespace {

bool FormView(TblInstance* inst) { return inst->viewKind == TBL_ViewForm || inst->viewKind == TBL_ViewField; }

LPCSTR NthString(LPCSTR data, DWORD size, int skip) { return TblCellTypeString(data, size, skip); }

}  // namespace

BOOL TblCellValuesMatch(const TblColumnRecord* col, LPCSTR a, LPCSTR b) {
  if (HIWORD(col->flags) & COL_IgnoreCase) return lstrcmpi(a, b) == 0;
  return std::strcmp(a, b) == 0;
}

void TblClearCellType(HWND table, TblColumnRecord* col) {
  TblInstance* inst = TblGetInstance(table);
  col->cellTypeWord = 0;
  col->flags &= ~(static_cast<DWORD>(COL_RadioGroup | COL_CheckBox | COL_MultiLine | COL_IgnoreCase) << 16);
  col->formHeight = static_cast<WORD>(inst->rowHeight);
  if (col->cellTypeData) GlobalFree(col->cellTypeData);
  col->cellTypeData = 0;
  col->cellTypeSize = 0;
  if (col->cellTypeControl) {
    HWND control = col->cellTypeControl;
    col->cellTypeControl = 0;
    if (HWND container = GetParent(control); container && container != table)
      DestroyWindow(container);
    else
      DestroyWindow(control);
  }
}

BOOL TblSetCellType(HWND table, WORD column, const TblCellTypeRecord* record) {
  TblInstance* inst = TblGetInstance(table);
  if (!record || !FormView(inst) || !inst->live()) return FALSE;
  TblColumnRecord* col = TblGetColumnRecord(table, &column);
  if (!col) return FALSE;
  if (HIWORD(col->flags) & (COL_RadioGroup | COL_CheckBox | COL_MultiLine)) TblClearCellType(table, col);
  inst = TblGetInstance(table);
  col = &inst->column(column);
  col->cellTypeWord = record->word;
  col->flags |= record->flags;
  if (HIWORD(col->flags) & COL_CheckBox) col->cellTypeWord = 0;
  if (HIWORD(col->flags) & COL_MultiLine) col->formHeight = static_cast<WORD>(4 * inst->rowHeight);
  if (record->size && record->data) {
    HGLOBAL block = TblGlobalAlloc(table, GHND, record->size);
    if (!block) return FALSE;
    inst = TblGetInstance(table);
    col = &inst->column(column);
    std::memcpy(GlobalLock(block), record->data, record->size);
    GlobalUnlock(block);
    col->cellTypeData = block;
    col->cellTypeSize = record->size;
  }
  if (auto m = inst->method<TblViewRepaintRows>(TVM_RepaintRows)) m(table, TBL_MinRow, TBL_MaxRow, 3, FALSE);
  UpdateWindow(table);
  TblNotifyOwner(table, TBN_CellTypeChanged, GetDlgItem(table, column));
  return TRUE;
}

// The value a cell-type column's cell gets in a new row: the check box's off
// value, or the default button's value. Empty when the data has none.
static LPCSTR DefaultValue(const TblColumnRecord* col, LPCSTR data) {
  int skip = 1 + 2 * col->cellTypeWord + 1;
  return NthString(data, col->cellTypeSize, skip);
}

void TblSetCellTypeDefaults(HWND table) {
  TblInstance* inst = TblGetInstance(table);
  if (!FormView(inst)) return;
  for (int p = 0; p < inst->columnCount; ++p) {
    inst = TblGetInstance(table);
    WORD id = static_cast<WORD>(TBL_ColumnId + TblColumnOrder(table)[p]);
    TblColumnRecord& col = inst->column(id);
    if (!(HIWORD(col.flags) & (COL_RadioGroup | COL_CheckBox)) || !col.cellTypeData) continue;
    auto* data = static_cast<LPCSTR>(GlobalLock(col.cellTypeData));
    LPCSTR value = DefaultValue(&col, data);
    std::string copy = value ? value : "";
    GlobalUnlock(col.cellTypeData);
    if (!copy.empty()) TblSetCellText(table, id, reinterpret_cast<LPARAM>(copy.c_str()));
  }
}

void TblToggleCheckCell(HWND table, TblColumnRecord* col, int index, short row) {
  if (!col->cellTypeControl || !col->cellTypeData) return;
  bool checked = SendMessage(col->cellTypeControl, BM_GETCHECK, 0, 0) != 0;
  auto* data = static_cast<LPCSTR>(GlobalLock(col->cellTypeData));
  LPCSTR value = NthString(data, col->cellTypeSize, checked ? 1 : 2);
  std::string copy = value ? value : "";
  GlobalUnlock(col->cellTypeData);
  TblInstance* inst = TblGetInstance(table);
  short context = inst->contextRow;
  WORD id = static_cast<WORD>(TBL_ColumnId + index);
  if (TblSetContextRowFetched(table, RowSetIndexToNumber(inst->rows(), row))) {
    TblSetCellText(table, id, reinterpret_cast<LPARAM>(copy.c_str()));
    TblSetCellChanged(table, row, id, TRUE);
  }
  if ((inst = TblGetInstance(table))) inst->contextRow = context;
}
