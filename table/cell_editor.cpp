// The cell editors: an edit control laid over a text cell, and a window of
// the table's ":Long" class over a long-data or hook-painted cell. The text
// editor's text goes into the cell when the editor is destroyed, whatever
// ended the edit.
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/local_heap.h"
#include "platform/user/controls.h"
#include "table/tbl_internal.h"

namespace {

// Tick count at which a long cell was opened by a click (0 = none), so the
// opening click and the next one form a double click.
DWORD longCellOpened = 0;

enum : int { kLongWidth = 0, kLongHeight = 2, kLongColumn = 4 };
constexpr int kEditorId = 768;

// The table of an editor: its parent, or its grandparent when the parent is
// a view's container.
HWND TableOf(HWND editor) {
  HWND parent = GetParent(editor);
  return GetWindowLong(parent, 0) ? parent : GetParent(parent);
}

HWND ColumnWindow(HWND table, WORD column) { return column ? GetDlgItem(table, column) : 0; }

LRESULT Base(HWND table, HWND editor, UINT msg, WPARAM wp, LPARAM lp) {
  TblInstance* inst = TblGetInstance(table);
  WNDPROC base = inst ? inst->editClassProc.get() : nullptr;
  if (!IsWindow(editor)) return 0;
  LRESULT answer = base ? CallWindowProc(base, editor, msg, wp, lp) : DefWindowProc(editor, msg, wp, lp);
  if (msg == WM_GETDLGCODE) answer |= DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTCHARS;
  return answer;
}

// Passes a message to the edit control and reports a changed selection.
LRESULT Watched(HWND table, HWND editor, UINT msg, WPARAM wp, LPARAM lp) {
  LRESULT before = SendMessage(editor, EM_GETSEL, 0, 0);
  LRESULT answer = Base(table, editor, msg, wp, lp);
  TblEditorKeepVisible(table);
  if (IsWindow(editor) && SendMessage(editor, EM_GETSEL, 0, 0) != before)
    if (TblInstance* inst = TblGetInstance(table)) TblNotifyOwner(table, TBN_SelectionChanged, ColumnWindow(table, inst->focusColumn));
  return answer;
}

// Moves the focus cell to (row, column) from inside an editor.
void MoveFocusCell(HWND table, short startRow, WORD startColumn, short row, WORD column) {
  TblInstance* inst = TblGetInstance(table);
  if (row == startRow && column == startColumn) return;
  inst->pendingPrevColumn = startColumn;
  inst->pendingNextColumn = column;
  inst->pendingNextRow = row;
  BOOL refused = FALSE;
  if (TblSetFocusCell(table, row, ColumnWindow(table, column), -1, -1, FALSE, &refused)) {
    if (!(inst = TblGetInstance(table))) return;
    if (inst->focusRow != startRow || (inst->focusColumn && inst->focusColumn != startColumn))
      TblNotifyOwner(table, TBN_FocusMoved, ColumnWindow(table, inst->focusColumn));
  } else if (!refused) {
    TblEndEdit(table);
  }
}

LRESULT EditorKey(HWND table, HWND editor, WPARAM key, LPARAM lp) {
  TblInstance* inst = TblGetInstance(table);
  short start = inst->focusRow, row = start;
  WORD startColumn = inst->focusColumn, column = startColumn;
  bool shift = GetKeyState(VK_SHIFT) < 0, control = GetKeyState(VK_CONTROL) < 0;
  switch (key) {
    case VK_INSERT:
      if ((inst->flags2 & TBF2_EditInsertKey) || shift || control) return Base(table, editor, WM_KEYDOWN, key, lp);
      TblEndEdit(table);
      return 0;
    case VK_TAB:
      column = TblTabSearch(table, &row);
      if (!column) return 0;
      break;
    case VK_ESCAPE:
      TblEndEdit(table);
      return 0;
    case VK_UP:
    case VK_DOWN: {
      auto query = inst->method<TblViewEditQuery>(TVM_EditQuery);
      if (!query || !query(table, 1)) return Watched(table, editor, WM_KEYDOWN, key, lp);
      inst = TblGetInstance(table);
      RowSet* rs = inst->rows();
      short visual = RowSetIndexToVisual(rs, start);
      if (key == VK_UP && (visual == 0 || visual == ROWSET_SplitBias)) {
        TblEndEdit(table);
        return 0;
      }
      row = RowSetVisualToIndex(rs, static_cast<short>(visual + (key == VK_UP ? -1 : 1)));
      break;
    }
    default:
      return Watched(table, editor, WM_KEYDOWN, key, lp);
  }
  MoveFocusCell(table, start, startColumn, row, column);
  return 0;
}

// Writes the editor's text into the focus cell and takes the editor state down.
void Commit(HWND table, HWND editor) {
  TblInstance* inst = TblGetInstance(table);
  WORD column = inst->focusColumn;
  short row = inst->focusRow;
  if (inst->flags2 & TBF2_EditChanged || inst->flags3 & TBF3_TextSetWhileEditing) {
    bool changed = inst->flags2 & TBF2_EditChanged;
    int length = GetWindowTextLength(editor) + 1;
    if (HLOCAL block = TblLocalAlloc(table, LMEM_FIXED | LMEM_ZEROINIT, static_cast<UINT>(length))) {
      auto* text = static_cast<LPSTR>(TblLocalPtr(table, block));
      GetWindowText(editor, text, length);
      inst = TblGetInstance(table);
      short context = inst->contextRow;
      inst->focusColumn = 0;
      inst->contextRow = row;
      TblSetCellText(table, column, reinterpret_cast<LPARAM>(text));
      inst = TblGetInstance(table);
      inst->contextRow = context;
      inst->focusColumn = column;
      TblLocalFree(table, block);
      if (changed) TblNotifyOwner(table, TBN_CellWritten, ColumnWindow(table, column));
    }
    if ((inst = TblGetInstance(table))) inst->flags2 &= ~TBF2_EditChanged, inst->flags3 &= ~TBF3_TextSetWhileEditing;
  }
  if (!(inst = TblGetInstance(table))) return;
  TblSetCellChanged(table, row, column, SendMessage(editor, EM_GETMODIFY, 0, 0) != 0);
  if ((inst = TblGetInstance(table))) {
    if (inst->editor == editor) inst->editor = 0;
    inst->focusColumn = 0;
  }
}

// The focus leaves an editor: where it goes decides what the owner hears.
void EditorLostFocus(HWND table, HWND gaining, bool textEditor) {
  TblInstance* inst = TblGetInstance(table);
  if (textEditor) inst->flags2 |= TBF2_EditLostFocus;
  if (!gaining || !IsChild(table, gaining)) inst->focusCrossing = gaining;
  TblNotifyOwner(table, TBN_KillFocus, inst->focusCrossing ? 0 : ColumnWindow(table, inst->pendingNextColumn));
  if (!(inst = TblGetInstance(table))) return;
  inst->focusCrossing = 0;
  inst->pendingLeavingRow = static_cast<short>(0x8000);
  if (gaining != table) TblFocusFrame(table, 0, 0);
}

}  // namespace

BOOL tblRadioGroupFocus = FALSE;

void TblEditorKeepVisible(HWND table) {
  TblInstance* inst = TblGetInstance(table);
  if (!inst) return;
  if (auto m = inst->method<TblViewScrollIntoViewProc>(TVM_ScrollIntoView))
    m(table, 0, ColumnWindow(table, inst->focusColumn), 1, 0);
}

LRESULT CELLEDITWNDPROC(HWND editor, UINT msg, WPARAM wp, LPARAM lp) {
  HWND table = TableOf(editor);
  TblInstance* inst = TblGetInstance(table);
  if (!inst) return DefWindowProc(editor, msg, wp, lp);
  if (auto filter = inst->hook<TblEditFilterHook>(TBL_HookEditFilter); filter && inst->focusColumn) {
    LRESULT answer = 0;
    if (filter(&answer, ColumnWindow(table, inst->focusColumn), editor, msg, wp, lp)) return answer;
    if (!(inst = TblGetInstance(table))) return 0;
  }
  if (inst->focusColumn) {
    WORD low = LOWORD(inst->column(inst->focusColumn).flags);
    if ((low & COL_Editable) && (low & COL_ReadOnlyText)) {
      if (msg == WM_CHAR || msg == WM_CUT || msg == WM_PASTE || msg == WM_CLEAR) return 0;
      if (msg == WM_KEYDOWN && (wp == VK_DELETE || (wp == VK_INSERT && GetKeyState(VK_SHIFT) < 0))) return 0;
    }
  }
  switch (msg) {
    case WM_CREATE:
      inst->flags2 &= ~TBF2_EditChanged;
      inst->flags3 &= ~TBF3_TextSetWhileEditing;
      break;
    case WM_DESTROY:
      Commit(table, editor);
      break;
    case WM_SETFOCUS: {
      LRESULT answer = Base(table, editor, msg, wp, lp);
      if (!(inst = TblGetInstance(table))) return answer;
      HWND lost = reinterpret_cast<HWND>(wp);
      if (lost != table) {
        if (!TblCellChangeAllowed(table, 0, -1, inst->focusColumn, inst->focusRow)) return answer;
        inst = TblGetInstance(table);
        inst->focusCrossing = lost;
      }
      if (!inst->pendingNextColumn || inst->focusCrossing) {
        inst->pendingNextColumn = inst->focusColumn;
        TblNotifyOwner(table, TBN_SetFocus, ColumnWindow(table, inst->focusColumn));
        if (!(inst = TblGetInstance(table))) return answer;
      }
      inst->pendingNextColumn = 0;
      inst->focusCrossing = 0;
      inst->pendingPrevColumn = 0;
      TblFocusFrame(table, 0, 1);
      return answer;
    }
    case WM_KILLFOCUS: {
      LRESULT answer = Base(table, editor, msg, wp, lp);
      EditorLostFocus(table, reinterpret_cast<HWND>(wp), true);
      return answer;
    }
    case WM_KEYDOWN:
      return EditorKey(table, editor, wp, lp);
    case WM_CHAR:
      if (wp == '\t') return 0;
      break;
    case WM_COMMAND:
      SendMessage(table, msg, wp, lp);
      break;
    case WM_LBUTTONDOWN:
      inst->flags2 &= ~TBF2_EditLostFocus;
      SetFocus(editor);
      if (IsWindow(editor) && (inst = TblGetInstance(table)) && (inst->flags2 & TBF2_EditLostFocus) &&
          GetFocus() == editor)
        PostMessage(editor, WM_LBUTTONUP, wp, lp);
      return Watched(table, editor, msg, wp, lp);
    case WM_LBUTTONDBLCLK:
      TblNotifyOwner(table, TBN_DoubleClick, ColumnWindow(table, inst->focusColumn));
      break;
    case WM_RBUTTONDOWN:
      if (inst->flags2 & TBF2_EditRightButton) {
        POINT p{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
        MapWindowPoints(editor, table, &p, 1);
        SendMessage(table, WM_RBUTTONDOWN, wp, MAKELPARAM(p.x, p.y));
        return 0;
      }
      break;
    default:
      break;
  }
  return Base(table, editor, msg, wp, lp);
}

BOOL TblMakeCellWindow(HWND table, LPCSTR className, LPCSTR text, DWORD style, RECT rect, LPVOID param,
                       HWND* container) {
  TblInstance* inst = TblGetInstance(table);
  *container = 0;
  WORD column = inst->focusColumn;
  HWND parent = table;
  if (auto m = inst->method<TblViewCreateCellWindow>(TVM_CreateCellWindow)) {
    if (!m(table, column, container, &rect)) return FALSE;
    inst = TblGetInstance(table);
    if (*container) parent = *container;
  }
  HWND window = CreateWindow(className, text, style, rect.left, rect.top, rect.right - rect.left,
                             rect.bottom - rect.top, parent, static_cast<HMENU>(kEditorId), inst->instance, param);
  if (!window) {
    if (*container) DestroyWindow(*container);
    TblNotifyOwner(table, TBN_NoMemory, 0);
    return FALSE;
  }
  inst = TblGetInstance(table);
  inst->editor = window;
  inst->editorContainer = *container;
  return TRUE;
}

BOOL TblBeginCellEdit(HWND table, short row, WORD column, BOOL mouse, short a, short b) {
  TblInstance* inst = TblGetInstance(table);
  TblColumnRecord* col = TblGetColumnRecord(table, &column);
  if (!col) return FALSE;
  bool form = inst->viewKind == TBL_ViewForm || inst->viewKind == TBL_ViewField;
  if (form && (HIWORD(col->flags) & (COL_RadioGroup | COL_CheckBox))) {
    if (HIWORD(col->flags) & COL_RadioGroup)
      tblRadioGroupFocus = TRUE;
    else if (col->cellTypeControl)
      SetFocus(col->cellTypeControl);
    return TRUE;
  }
  RECT rect, format;
  DWORD extra = 0;
  if (!TblCellRect(table, row, column, &rect, &format, &extra)) return FALSE;
  TblClearSelection(table, 2);
  inst = TblGetInstance(table);
  col = TblGetColumnRecord(table, &column);
  if (!col || (form && (HIWORD(col->flags) & (COL_RadioGroup | COL_CheckBox)))) return FALSE;

  short number = RowSetIndexToNumber(inst->rows(), row);
  int length = TblRowCellTextLength(table, number, column);
  HLOCAL block = TblLocalAlloc(table, LMEM_FIXED | LMEM_ZEROINIT, static_cast<UINT>(length + 1));
  if (!block) return FALSE;
  TblGetRowCellText(table, number, column, static_cast<LPSTR>(TblLocalPtr(table, block)), length + 1);
  inst = TblGetInstance(table);
  col = &inst->column(column);
  WORD low = LOWORD(col->flags);
  DWORD style = WS_CHILD | ES_MULTILINE | extra;
  if (low & COL_HiddenText) style = (style & ~static_cast<DWORD>(ES_MULTILINE)) | ES_PASSWORD;
  if (inst->flags3 & TBF3_EditKeepSelection) style |= ES_NOHIDESEL;
  if (low & COL_UpperCase) style |= ES_UPPERCASE;
  if (low & COL_LowerCase) style |= ES_LOWERCASE;
  if (form && (HIWORD(col->flags) & COL_MultiLine)) style |= WS_VSCROLL;
  if (!(inst->flags2 & TBF2_EditLeftJustify)) {
    auto* text = static_cast<LPCSTR>(TblLocalPtr(table, block));
    int width = col->width;
    WORD justify = low & (COL_RightJustify | COL_CenterJustify);
    if (!TblTextWiderThanCell(table, inst, 0, text, static_cast<int>(std::strlen(text)), width, nullptr)) {
      if (justify == COL_RightJustify) style |= ES_RIGHT;
      if (justify == COL_CenterJustify) style |= ES_CENTER;
    }
  }
  inst = TblGetInstance(table);
  inst->focusColumn = column;
  HWND container = 0;
  // The text is copied out of the heap block: creating windows may move heap memory.
  std::string text(static_cast<LPCSTR>(TblLocalPtr(table, block)));
  TblLocalFree(table, block);
  if (!TblMakeCellWindow(table, "edit", text.c_str(), style, rect, nullptr, &container)) return FALSE;
  inst = TblGetInstance(table);
  HWND editor = inst->editor;
  if (!inst->editClassProc.get())
    inst->editClassProc.set(GetClassProc(editor));
  SetWindowProc(editor, inst->editorProc.get());
  inst = TblGetInstance(table);
  col = &inst->column(column);
  if (inst->font) SendMessage(editor, WM_SETFONT, reinterpret_cast<WPARAM>(inst->font), 0);
  if (low & COL_HiddenText) SendMessage(editor, EM_SETPASSWORDCHAR, ' ', 0);
  SendMessage(editor, WM_SIZE, 0, MAKELPARAM(rect.right - rect.left, rect.bottom - rect.top));
  SendMessage(editor, EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&format));
  SendMessage(editor, EM_LIMITTEXT, TblGetInstance(table)->column(column).maxLength, 0);
  if (TblGetInstance(table)->focusRow != row) TblSetFocusRowField(table, row);
  inst = TblGetInstance(table);
  inst->focusColumn = column;
  SetFocus(editor);
  if (!IsWindow(editor)) return TRUE;
  if (mouse) {
    LPARAM at = MAKELPARAM(a - rect.left, b - rect.top);
    SendMessage(editor, WM_LBUTTONDOWN, MK_LBUTTON, at);
    MSG m;
    while (PeekMessage(&m, editor, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE | PM_NOYIELD)) {
    }
    if (GetKeyState(VK_LBUTTON) >= 0 || PeekMessage(&m, editor, WM_LBUTTONUP, WM_LBUTTONUP, PM_REMOVE | PM_NOYIELD))
      SendMessage(editor, WM_LBUTTONUP, 0, at);
    ValidateRect(editor, nullptr);
  } else {
    if (a < 0) a = 0;
    if (b < a) b = 0x7FFF;
    SendMessage(editor, EM_SETSEL, 0, MAKELPARAM(a, b));
  }
  SendMessage(editor, EM_SETMODIFY, TblGetCellChanged(table, row, column), 0);
  inst = TblGetInstance(table);
  if (auto hook = inst->hook<TblEditorCreatedHook>(TBL_HookEditorCreated)) hook(editor, row, column);
  if (!IsWindow(editor)) return TRUE;
  ShowWindow(editor, SW_SHOW);
  if ((inst = TblGetInstance(table)) && inst->editorContainer) ShowWindow(inst->editorContainer, SW_SHOW);
  UpdateWindow(editor);
  return TRUE;
}

BOOL TblBeginLongCellEdit(HWND table, short row, WORD column, BOOL mouse) {
  RECT rect;
  DWORD extra = 0;
  if (!TblCellRect(table, row, column, &rect, nullptr, &extra)) return FALSE;
  TblClearSelection(table, 2);
  if (!TblGetColumnRecord(table, &column)) return FALSE;
  char name[32] = {};
  GetClassName(table, name, 11);
  std::strcat(name, ":Long");
  TblInstance* inst = TblGetInstance(table);
  inst->focusColumn = column;
  HWND container = 0;
  if (!TblMakeCellWindow(table, name, "", WS_CHILD, rect, reinterpret_cast<LPVOID>(static_cast<uintptr_t>(column)),
                         &container))
    return FALSE;
  inst = TblGetInstance(table);
  HWND window = inst->editor;
  if (inst->focusRow != row) TblSetFocusRowField(table, row);
  if ((inst = TblGetInstance(table))) inst->focusColumn = column;
  SetFocus(window);
  if (!IsWindow(window)) return TRUE;
  ValidateRect(window, nullptr);
  ShowWindow(window, SW_SHOW);
  if (container) ShowWindow(container, SW_SHOW);
  if (mouse) longCellOpened = GetCurrentTime();
  return TRUE;
}

LRESULT CELLLONGWNDPROC(HWND window, UINT msg, WPARAM wp, LPARAM lp) {
  HWND table = TableOf(window);
  TblInstance* inst = TblGetInstance(table);
  if (!inst) return DefWindowProc(window, msg, wp, lp);
  switch (msg) {
    case WM_CREATE:
      SetWindowWord(window, kLongColumn,
                    static_cast<WORD>(reinterpret_cast<uintptr_t>(reinterpret_cast<CREATESTRUCT*>(lp)->lpCreateParams)));
      return 0;
    case WM_SIZE:
      SetWindowWord(window, kLongWidth, LOWORD(lp));
      SetWindowWord(window, kLongHeight, HIWORD(lp));
      return 0;
    case WM_DESTROY:
      if (inst->editor == window) inst->editor = 0;
      inst->focusColumn = 0;
      return 0;
    case WM_SETFOCUS: {
      HWND lost = reinterpret_cast<HWND>(wp);
      if (lost != table) inst->focusCrossing = lost;
      TblNotifyOwner(table, TBN_SetFocus, inst->focusCrossing ? 0 : ColumnWindow(table, inst->pendingNextColumn));
      if (!(inst = TblGetInstance(table))) return 0;
      inst->focusCrossing = 0;
      TblFocusFrame(table, 0, 1);
      return 0;
    }
    case WM_KILLFOCUS:
      EditorLostFocus(table, reinterpret_cast<HWND>(wp), false);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(window, &ps);
      RECT r{0, 0, static_cast<short>(GetWindowWord(window, kLongWidth)),
             static_cast<short>(GetWindowWord(window, kLongHeight))};
      WORD column = GetWindowWord(window, kLongColumn);
      TblColumnRecord* col = TblGetColumnRecord(table, &column);
      if (col && col->dataType == COL_DataLong) {
        std::string data(static_cast<size_t>(col->maxLength) + 1, '\0');
        short number = RowSetIndexToNumber(inst->rows(), inst->focusRow);
        // Read from the row, not from this window.
        WORD focus = inst->focusColumn;
        inst->focusColumn = 0;
        TblGetRowCellText(table, number, column, data.data(), static_cast<int>(data.size()));
        inst = TblGetInstance(table);
        inst->focusColumn = focus;
        HBITMAP image = inst->longBitmaps[static_cast<BYTE>(data[0]) == 0x12 ? 0 : 1];
        TblStretchBitmap(dc, r.left + inst->cellMargin, r.top, r.right - r.left - 2 * inst->cellMargin,
                         r.bottom - r.top, image, TRUE);
      } else if (col && col->dataType == COL_DataPainted) {
        if (auto hook = inst->hook<TblPaintCellHook>(TBL_HookPaintCell)) hook(table, inst->focusRow, column, dc, &r);
      }
      InvertRect(dc, &r);
      EndPaint(window, &ps);
      return 0;
    }
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTCHARS;
    case WM_KEYDOWN: {
      if (wp > VK_INSERT) return 0;
      short start = inst->focusRow, row = start;
      WORD startColumn = inst->focusColumn, column = startColumn;
      switch (wp) {
        case VK_TAB:
        case VK_LEFT:
        case VK_RIGHT:
          column = TblTabSearch(table, &row);
          if (!column) return 0;
          break;
        case VK_RETURN:
          TblNotifyOwner(table, TBN_DoubleClick, ColumnWindow(table, startColumn));
          return 0;
        case VK_ESCAPE:
          TblEndEdit(table);
          return 0;
        case VK_UP:
        case VK_DOWN:
          row = static_cast<short>(row + (wp == VK_UP ? -1 : 1));
          break;
        case VK_INSERT:
          if (!(inst->flags2 & TBF2_EditInsertKey)) {
            TblEndEdit(table);
            return 0;
          }
          break;
        default:
          return 0;
      }
      MoveFocusCell(table, start, startColumn, row, column);
      return 0;
    }
    case WM_LBUTTONDOWN: {
      DWORD since = GetCurrentTime() - longCellOpened;
      if (longCellOpened && since > 0 && since < GetDoubleClickTime()) PostMessage(window, WM_LBUTTONDBLCLK, wp, lp);
      longCellOpened = 0;
      return 0;
    }
    case WM_LBUTTONDBLCLK:
      TblNotifyOwner(table, TBN_DoubleClick, ColumnWindow(table, inst->focusColumn));
      return 0;
    case WM_RBUTTONDOWN:
      if (inst->flags2 & TBF2_EditRightButton) TblSetFocusRow(table, inst->focusRow, 0, FALSE, FALSE, -1);
      return 0;
    default:
      return DefWindowProc(window, msg, wp, lp);
  }
}
