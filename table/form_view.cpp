// The form view in its least form: it keeps the table's rows and columns,
// lays its band out, paints the background and the cell-type columns'
// controls (check boxes and radio groups showing the focus row's values);
// the fields, labels and navigation buttons are not drawn.
#include <memory>
#include <cstring>
#include <new>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/kernel/global_memory.h"
#include "platform/rtsupport/rtsupport.h"
#include "platform/user/controls.h"
#include "table/form_record.h"
#include "table/list_view.h"
#include "table/table_window.h"
#include "table/tbl_internal.h"

namespace {

TblFormViewRecord* Record(HWND table) {
  return static_cast<TblFormViewRecord*>(TblGetInstance(table)->formViewRecord.get());
}

bool IsCellType(const TblColumnRecord& col) { return HIWORD(col.flags) & (COL_RadioGroup | COL_CheckBox); }

int TextWidth(HWND table, LPCSTR text) {
  HDC dc = GetDC(table);
  TblInstance* inst = TblGetInstance(table);
  HGDIOBJ old = inst->font ? SelectObject(dc, inst->font) : 0;
  SIZE size{};
  GetTextExtentPoint(dc, text, static_cast<int>(std::strlen(text)), &size);
  if (old) SelectObject(dc, old);
  ReleaseDC(table, dc);
  return size.cx;
}

// A field's place: its form position, else the label column and the
// height of the fields before it.
POINT FieldOrigin(HWND table, int position) {
  TblInstance* inst = TblGetInstance(table);
  TblFormViewRecord* fv = Record(table);
  int band = fv ? fv->w[TFV_BandHeight] : 0;
  WORD* order = TblColumnOrder(table);
  const TblColumnRecord& col = inst->columns()[order[position]];
  if (HIWORD(col.flags) & COL_FormPosSet) return POINT{col.formX, col.formY};
  int y = band + inst->rowHeight - inst->borderY;
  for (int p = 0; p < position; ++p) {
    const TblColumnRecord& before = inst->columns()[order[p]];
    if (LOWORD(before.flags) & COL_Visible) y += inst->rowHeight + before.formHeight;
  }
  return POINT{fv ? fv->w[TFV_LabelColumn] : 0, y};
}

void Subclass(HWND table, WORD column, HWND control, WNDPROC proc) {
  TblGetInstance(table)->column(column).controlClassProc.set(GetWindowProc(control));
  SetWindowProc(control, proc);
}

void MakeCheckBox(HWND table, WORD column, HWND container, const RECT& at, const std::string& label, WORD id) {
  TblInstance* inst = TblGetInstance(table);
  int width = TextWidth(table, label.c_str()) + 40;
  HWND check = CreateWindow("KPCheckBox21", label.c_str(), WS_CHILD | WS_GROUP | WS_TABSTOP | BS_AUTOCHECKBOX,
                            at.left, at.top, width, inst->rowHeight, container, static_cast<HMENU>(id),
                            inst->instance, nullptr);
  if (!check) return;
  inst = TblGetInstance(table);
  inst->column(column).cellTypeControl = check;
  Subclass(table, column, check, TBLCHECKBOXPROC);
  SendMessage(check, WM_SETFONT, reinterpret_cast<WPARAM>(TblGetInstance(table)->font), 0);
  if (LOWORD(TblGetInstance(table)->column(column).flags) & COL_Disabled) EnableWindow(check, FALSE);
  ShowWindow(check, SW_SHOW);
}

void MakeRadioGroup(HWND table, WORD column, HWND container, const RECT& at, const std::string& data) {
  TblInstance* inst = TblGetInstance(table);
  DWORD size = static_cast<DWORD>(data.size());
  DWORD style = WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP;
  LPCSTR title = TblCellTypeString(data.data(), size, 0);
  HWND box = CreateWindow("KPGroupBox21", title ? title : "", style | BS_GROUPBOX, at.left, at.top, 0,
                          3 * inst->rowHeight, container, 0, inst->instance, nullptr);
  if (!box) return;
  BOOL enable = !(LOWORD(TblGetInstance(table)->column(column).flags) & COL_Disabled);
  for (int k = 0; LPCSTR label = TblCellTypeString(data.data(), size, 1 + 2 * k); ++k) {
    HWND button = CreateWindow("KPRadioButton21", label, style | BS_RADIOBUTTON, 0, 0, 0, 0, box,
                               static_cast<HMENU>(k + 1), TblGetInstance(table)->instance, nullptr);
    if (button) EnableWindow(button, enable);
  }
  inst = TblGetInstance(table);
  inst->column(column).cellTypeControl = box;
  Subclass(table, column, box, TBLGROUPBOXPROC);
  // The group box lays its buttons out in one row as it takes the font.
  SendMessage(box, WM_SETFONT, reinterpret_cast<WPARAM>(TblGetInstance(table)->font), 0);
}

// Makes the control of a cell-type column at its field.
void MakeControl(HWND table, int position) {
  TblInstance* inst = TblGetInstance(table);
  WORD index = TblColumnOrder(table)[position];
  WORD column = static_cast<WORD>(TBL_ColumnId + index);
  TblFormViewRecord* fv = Record(table);
  POINT at = FieldOrigin(table, position);
  if (fv && at.y < fv->w[TFV_BandHeight]) return;
  TblEndEdit(table);
  inst = TblGetInstance(table);
  TblColumnRecord& col = inst->column(column);
  std::string data;
  if (col.cellTypeData) {
    data.assign(static_cast<LPCSTR>(GlobalLock(col.cellTypeData)), col.cellTypeSize);
    GlobalUnlock(col.cellTypeData);
  }
  bool check = HIWORD(col.flags) & COL_CheckBox;
  RECT rect{at.x, at.y, at.x + col.width, at.y + col.formHeight};
  HWND container = 0;
  WORD id = static_cast<WORD>(column + inst->columnCount);
  if (!TblMakeCellTypeContainer(table, id, &container, &rect)) return;
  LPCSTR label = TblCellTypeString(data.data(), static_cast<DWORD>(data.size()), 0);
  if (check)
    MakeCheckBox(table, column, container, rect, label ? label : "", id);
  else
    MakeRadioGroup(table, column, container, rect, data);
  inst = TblGetInstance(table);
  TblColumnRecord& made = inst->column(column);
  if (!made.cellTypeControl) {
    DestroyWindow(container);
    return;
  }
  made.formX = static_cast<short>(at.x);
  made.formY = static_cast<short>(at.y);
  made.flags |= static_cast<DWORD>(COL_FormPosSet) << 16;
  ShowWindow(container, SW_SHOW);
}

void Exit(HWND table) {
  TblInstance* inst = TblGetInstance(table);
  for (WORD i = 0; inst && i < inst->columnCount; ++i) {
    HWND control = inst->columns()[i].cellTypeControl;
    inst->columns()[i].cellTypeControl = 0;
    if (control && IsWindow(control)) DestroyWindow(GetParent(control));
    inst = TblGetInstance(table);
  }
}

void Paint(HWND table, PAINTSTRUCT ps, HBRUSH background) {
  FillRect(ps.hdc, &ps.rcPaint, background);
  TblFormCellTypeControls(table);
}

void RepaintRows(HWND table, short, short, int mode, BOOL) {
  if (mode == 3 || mode == 1) InvalidateRect(table, nullptr, TRUE);
}

int FormOrigin(HWND table) {
  TblFormViewRecord* fv = Record(table);
  return fv ? fv->w[TFV_BandHeight] : 0;
}

LRESULT EditQuery(HWND, int) { return 0; }
int RowsPerPage(HWND, int) { return 1; }

BOOL Setup(HWND table, WORD, void** record) {
  if (!*record) {
    auto* fv = new (std::nothrow) TblFormViewRecord{};
    if (!fv) {
      TblNotifyOwner(table, TBN_NoMemory, 0);
      return FALSE;
    }
    *record = fv;
  }
  TblInstance* inst = TblGetInstance(table);
  inst->formViewRecord.set(*record);
  auto set = [&](int slot, auto fn) { inst->view[slot].set(TblProcCast<FARPROC>(fn)); };
  set(TVM_Exit, &Exit);
  set(TVM_Paint, &Paint);
  set(TVM_RepaintRows, &RepaintRows);
  set(TVM_FormOrigin, &FormOrigin);
  set(TVM_EditQuery, &EditQuery);
  set(TVM_RowsPerPage, &RowsPerPage);
  if (inst->viewKind != TBL_ViewBand) TblFormLayout(table, static_cast<TblFormViewRecord*>(*record));
  InvalidateRect(table, nullptr, TRUE);
  return TRUE;
}

void Release(HWND, void* record) { delete static_cast<TblFormViewRecord*>(record); }

BOOL RegisterClip(HINSTANCE instance, LPCSTR prefix) {
  return TblRegisterClipClass(instance, prefix, ":FormClip", TBLFORMCLIPWNDPROC);
}

}  // namespace

void TblFormCellTypeControls(HWND table) {
  TblInstance* inst = TblGetInstance(table);
  if (inst->viewKind != TBL_ViewForm && inst->viewKind != TBL_ViewField) return;
  for (int p = 0; p < inst->columnCount; ++p) {
    inst = TblGetInstance(table);
    const TblColumnRecord& col = inst->columns()[TblColumnOrder(table)[p]];
    if (!(LOWORD(col.flags) & COL_Visible) || !IsCellType(col) || !col.cellTypeData) continue;
    if (!col.cellTypeControl) {
      MakeControl(table, p);
    } else if (!inst->live()) {
      InvalidateRect(GetParent(col.cellTypeControl), nullptr, TRUE);
    }
  }
  inst = TblGetInstance(table);
  if (!inst->live() || !inst->rows()) return;
  short row = RowSetIndexToNumber(inst->rows(), inst->focusRow);
  for (WORD i = 0; i < inst->columnCount; ++i) {
    inst = TblGetInstance(table);
    if (!inst->columns()[i].cellTypeControl) continue;
    char text[256] = {};
    TblGetRowCellText(table, row, static_cast<WORD>(TBL_ColumnId + i), text, sizeof text);
    inst = TblGetInstance(table);
    TblApplyCellType(table, &inst->columns()[i], text);
  }
}

BOOL TblFormViewRegister(HINSTANCE instance, int skip, LPCSTR className, TblViewSetupProc* setup,
                         TblViewReleaseProc* release) {
  if (!skip && !RegisterClip(instance, className)) return FALSE;
  *setup = &Setup;
  *release = &Release;
  return TRUE;
}
