// Columns: the column windows and their messages, creating, moving,
// sizing and locking columns, column flags, form positions and the Tab
// search from cell to cell.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/kernel/global_memory.h"
#include "platform/kernel/local_heap.h"
#include "platform/user/controls.h"
#include "table/tbl_internal.h"

// Each column is a child window of the table whose control id is TBL_ColumnId plus its index, and
// the window procedure turns messages into calls on the record with that index. The records sit in
// the table's instance block, while a separate order array maps display positions to record
// indices, so moving a column rewrites the array and leaves ids alone. Hooks, notifications and a
// new column can change or move the instance, which is why it is read again after such calls.
// Changes that show on screen first end the cell edit, then store the value, tell the view and
// notify the owner.
void TblStampColumnClass(HWND column);

namespace {
// The cap is 32512, below 32767, so a capped length stays positive when Sx returns it as a signed
// 16-bit value.
constexpr WORD kMaxText = 0x7F00;
// Keeps the low 16 bits and extends their sign: 0xFFFF becomes -1.
LRESULT Sx(int v) { return static_cast<LRESULT>(static_cast<LONG>(static_cast<short>(v))); }
bool Visible(const TblColumnRecord* c) { return LOWORD(c->flags) & COL_Visible; }
}  // namespace

// Accepts a zero-based index or a column id and writes the id back, so callers can pass the result
// on to GetDlgItem. With 3 columns, 2 becomes TBL_ColumnId + 2, while 3 returns null and leaves
// the argument alone. The pointer leads into the instance block and must be fetched again after
// anything that may reallocate it.
TblColumnRecord* TblGetColumnRecord(HWND table, WORD* column) {
  TblInstance* inst = TblGetInstance(table);
  if (!inst) return nullptr;
  WORD c = *column;
  if (c >= TBL_ColumnId) {
    if (c >= TBL_ColumnId + inst->columnCount) return nullptr;
  } else {
    if (c >= inst->columnCount) return nullptr;
    c = static_cast<WORD>(c + TBL_ColumnId);
    *column = c;
  }
  // column() takes an id, whereas columns()[i] takes a zero-based index.
  return &inst->column(c);
}

// The window starts hidden and with no size, and its class is the table's class name with
// ":Column" appended. For a child window the menu argument carries the control id, from which the
// window procedure later finds the record.
HWND TblCreateColumnWindow(HWND table, HINSTANCE instance, int index) {
  TblInstance* inst = TblGetInstance(table);
  std::string cls = std::string(inst->className) + ":Column";
  HWND column = CreateWindow(cls.c_str(), "", WS_CHILD, 0, 0, 0, 0, table,
                             static_cast<HMENU>(TBL_ColumnId + index), instance, nullptr);
  if (!column) TblNotifyOwner(table, TBN_NoMemory, -1);
  return column;
}

LRESULT COLUMNWNDPROC(HWND column, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) TblStampColumnClass(column);
  // What keeps a table's column windows holds while the serial stands.
  if (msg == WM_NCCREATE || msg == WM_NCDESTROY) TblForgetInstances();
  HWND table = GetParent(column);
  TblInstance* inst = table ? TblGetInstance(table) : nullptr;
  if (!inst) return DefWindowProc(column, msg, wp, lp);
  WORD id = static_cast<WORD>(GetDlgCtrlID(column));
  bool live = inst->live() && inst->rows();
  // The hook slot depends on whether the table is live. A nonzero return means the hook has dealt
  // with the message and its answer goes back unchanged.
  if (auto pre = inst->hook<TblPreHook>(live ? TBL_HookPreLive : TBL_HookPreNotLive)) {
    LRESULT answer = 0;
    if (pre(&answer, column, msg, wp, lp)) return answer;
    // The hook may have destroyed the column or the table's instance, so both are checked before
    // the record is touched.
    if (!IsWindow(column) || !(inst = TblGetInstance(table))) return 0;
  }
  // A window under construction has the id TBL_ColumnId + columnCount, since the count rises later
  // in TblCreateColumn. Its early messages, and its destruction when creation fails, therefore end
  // here without hook or owner notification.
  if (id < TBL_ColumnId || id >= TBL_ColumnId + inst->columnCount) return DefWindowProc(column, msg, wp, lp);
  TblColumnRecord* col = &inst->column(id);
  if (live) {
    // True when the open editor stands on this text column; keyboard, mouse and edit messages sent
    // to the column then belong to the editor.
    bool editing = inst->editor && col->dataType == COL_DataText && inst->focusColumn == id;
    bool input = (msg >= WM_KEYDOWN && msg <= 0x108) || (msg >= 0x200 && msg <= 0x209);
    bool edit = (msg >= WM_CUT && msg <= WM_CLEAR) || (msg >= 1024 && msg <= 1030) || (msg >= 1032 && msg <= 1038) ||
                (msg >= 1041 && msg <= 1050);
    // TBL_SetCellText is kept out of the forwarding so that it reaches TblSetCellText even while
    // the cell is being edited.
    if ((input || edit) && editing && msg != TBL_SetCellText) return CELLEDITWNDPROC(inst->editor, msg, wp, lp);
    // Without an editor on this column, or with the context row away from the focus row, the
    // modified state is that of the context row's cell.
    if ((msg == EM_GETMODIFY || msg == EM_SETMODIFY) && (!editing || inst->focusRow != inst->contextRow)) {
      if (msg == EM_GETMODIFY) return TblGetCellChanged(table, inst->contextRow, id);
      return TblSetCellChanged(table, inst->contextRow, id, wp != 0);
    }
    switch (msg) {
      case TBL_SetLongData: {
        auto* rec = reinterpret_cast<const TblLongData*>(lp);
        return rec && TblSetLongData(table, id, rec->data, rec->length);
      }
      case TBL_SetFormPos:
        // An explicit position ends the default state that TBL_GetFormPosDefault reports, even if
        // the call below returns FALSE.
        inst->flags5 &= ~TBF5_FormPosDefault;
        return TblSetFormPosition(table, id, static_cast<short>(HIWORD(lp)), static_cast<short>(LOWORD(lp)));
      case TBL_GetFormPos:
        // The cast through DWORD keeps a negative y in the high word from spreading its sign into
        // a wider result.
        return static_cast<LRESULT>(static_cast<DWORD>(TblGetFormPosition(table, id)));
      default:
        break;
    }
  }
  switch (msg) {
    case TBL_SetCellText:
      return TblSetCellText(table, id, lp);
    case WM_DESTROY: {
      // The hook and the owner are told before the editor goes and while the column's record is
      // still filled in.
      if (auto hook = inst->hook<TblColumnDestroyHook>(TBL_HookColumnDestroy)) hook(column, 0);
      TblNotifyOwner(table, TBN_Destroy, column);
      TblDestroyEditor(table);
      return DefWindowProc(column, msg, wp, lp);
    }
    case WM_SETFOCUS:
      // A column window hands the focus on to the open editor; OnSetFocus in the dispatcher counts
      // on this.
      if (inst->editor) SetFocus(inst->editor);
      return 0;
    case WM_SETTEXT: {
      HLOCAL title = TblLocalString(table, reinterpret_cast<LPCSTR>(lp));
      // The old title is released only once the new string exists, so a failed allocation leaves
      // the column with its old title.
      if (title && (inst = TblGetInstance(table))) {
        TblLocalFree(table, inst->column(id).title);
        inst->column(id).title = title;
        TblViewCommand(table, TVC_Title, id);
      }
      return DefWindowProc(column, msg, wp, lp);
    }
    case WM_GETTEXT: {
      auto* title = static_cast<LPCSTR>(TblLocalPtr(table, col->title));
      int n = static_cast<int>(std::strlen(title));
      // A size of zero has no room even for the terminator, and wp - 1 would turn into a negative
      // copy length.
      if (wp == 0) return 0;
      // The terminator takes one byte of the buffer: "Amount" with wp 5 copies "Amou" and answers
      // 4.
      n = std::min<int>(n, static_cast<int>(wp) - 1);
      std::memcpy(reinterpret_cast<LPSTR>(lp), title, static_cast<size_t>(n));
      reinterpret_cast<LPSTR>(lp)[n] = 0;
      return n;
    }
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(std::strlen(static_cast<LPCSTR>(TblLocalPtr(table, col->title))));
    case TBL_GetDataType:
      return col->dataType;
    case TBL_GetColumnWidth:
      return Sx(col->width);
    case TBL_GetColumnPos:
      return Sx(TblColumnPosition(table, id));
    case TBL_SetColumnPos:
      return TblMoveColumn(table, TblColumnPosition(table, id), static_cast<short>(LOWORD(lp)));
    case TBL_SetColumnWidth:
      return TblSetColumnWidth(table, id, static_cast<short>(LOWORD(lp)));
    case TBL_QueryColumnFlags:
      return TblQueryColumnFlags(table, id, static_cast<WORD>(lp));
    case TBL_SetColumnFlags:
      return TblSetColumnFlags(table, wp != 0, LOWORD(lp), HIWORD(lp), id);
    case TBL_SetColumnMaxLength:
      return TblSetColumnMaxLength(table, id, LOWORD(lp));
    case TBL_SetCellColor:
      return live && TblSetCellColor(table, id, static_cast<DWORD>(lp), wp != 0);
    case TBL_GetCellColor:
      return live ? static_cast<LRESULT>(TblGetCellColor(table, id, inst->contextRow)) : 0;
    case TBL_GetColumnMaxLength:
      return Sx(col->maxLength);
    default:
      return DefWindowProc(column, msg, wp, lp);
  }
}

// Adds the column as record n at the end and then moves it to the wanted position. Window, row
// cells, instance block, order array and title are obtained in turn, and columnCount rises only
// when all of them exist. A failure on the way destroys the new window and returns FALSE.
BOOL TblCreateColumn(HWND table, int position, const TblColumnDescriptor* d) {
  TblInstance* inst = TblGetInstance(table);
  if (!d) return FALSE;
  int n = inst->columnCount;
  HWND window = TblCreateColumnWindow(table, inst->instance, n);
  if (!window) return FALSE;
  inst = TblGetInstance(table);
  // A design table's cleared row has data too: every row with data gets the
  // new cell's length word, or the row's block would be shorter than its cells.
  if (inst->rows() && !RowSetGrowCells(inst->rows(), 2)) {
    DestroyWindow(window);
    return FALSE;
  }
  inst = TblGetInstance(table);
  // Leaves room for n + 2 records, one more than will be in use: with 3 existing columns the block
  // holds 5.
  UINT size = sizeof(TblInstance) + (n + 2u) * sizeof(TblColumnRecord);
  WORD heap = inst->heap;
  HLOCAL block = LOWORD(GetWindowLong(table, 0));
  HLOCAL grown = block ? LocalReAllocIn(heap, block, size, LMEM_MOVEABLE | LMEM_ZEROINIT) : 0;
  if (!grown) {
    TblNotifyOwner(table, TBN_NoMemory, -1);
    DestroyWindow(window);
    return FALSE;
  }
  // The reallocated block may have a new handle and address, so it is stored first and the
  // instance pointer is then read again.
  TblStoreInstance(table, heap, grown);
  inst = TblGetInstance(table);
  HLOCAL order = TblLocalReAlloc(table, inst->columnOrder, (n + 2u) * sizeof(WORD));
  HLOCAL title = order ? TblLocalString(table, d->title) : 0;
  inst = TblGetInstance(table);
  if (!order || !title) {
    // The order array has already been reallocated even though the title failed, so its new handle
    // must replace the old one.
    if (order) inst->columnOrder = order;
    DestroyWindow(window);
    return FALSE;
  }
  inst->columnOrder = order;
  TblColumnRecord& col = inst->columns()[n];
  col = TblColumnRecord{};
  col.title = title;
  // A descriptor without a maximum length takes the width instead, so width 80 and length 0 give
  // 80.
  col.maxLength = d->maxLength ? d->maxLength : d->width;
  col.flags = d->flags;
  col.width = d->width;
  col.dataType = d->dataType;
  col.formHeight = static_cast<WORD>(inst->rowHeight);
  inst->columnCount = static_cast<WORD>(n + 1);
  // TblMoveColumn checks positions against columnCount and reads the order array, so both must
  // include the new column before it is called.
  TblColumnOrder(table)[n] = static_cast<WORD>(n);
  // A position of -1 or beyond the end is taken as the last place by TblMoveColumn, which leaves
  // the column where it is.
  if (position != n) TblMoveColumn(table, n, position);
  inst = TblGetInstance(table);
  if (Visible(&inst->columns()[n])) TblViewCommand(table, TVC_ColumnAdded, static_cast<WORD>(TBL_ColumnId + n));
  return TRUE;
}

// Takes down windows, titles and cell type data from the last column to the first, then the row
// set. columnCount stays up during the loop so that each window still passes the id check in
// COLUMNWNDPROC and its WM_DESTROY reaches the hook and the owner.
BOOL TblDestroyColumns(HWND table) {
  TblInstance* inst = TblGetInstance(table);
  TblDestroyEditor(table);
  for (int i = inst->columnCount - 1; i >= 0; --i) {
    if (HWND window = GetDlgItem(table, TBL_ColumnId + i)) DestroyWindow(window);
    inst = TblGetInstance(table);
    TblColumnRecord& col = inst->columns()[i];
    TblLocalFree(table, col.title);
    if (col.cellTypeControl && IsWindow(col.cellTypeControl)) DestroyWindow(col.cellTypeControl);
    if (col.cellTypeData) GlobalFree(col.cellTypeData);
    col = TblColumnRecord{};
  }
  inst = TblGetInstance(table);
  inst->columnCount = 0;
  inst->lockedInEffect = inst->lockedSet = 0;
  // 0xFFFF stands for no row header column.
  inst->rowHeaderColumn = 0xFFFF;
  if (RowSet* rs = inst->rows()) {
    RowSetDestroy(rs);
    inst->rowSet.set(nullptr);
  }
  return TblResetRows(table);
}

// Finds a column id in the order array. With the order 2, 0, 1 the id TBL_ColumnId + 0 is at
// position 1; an id that is not there gives -1.
int TblColumnPosition(HWND table, WORD column) {
  TblInstance* inst = TblGetInstance(table);
  WORD* order = TblColumnOrder(table);
  for (int p = 0; p < inst->columnCount; ++p)
    if (order[p] == column - TBL_ColumnId) return p;
  return -1;
}

BOOL TblMoveColumn(HWND table, int from, int to) {
  TblInstance* inst = TblGetInstance(table);
  int count = inst->columnCount;
  if (from < 0 || from >= count) return FALSE;
  // A target outside the range means the last position, whereas a bad source is refused above.
  if (to < 0 || to >= count) to = count - 1;
  // Nothing may move into the locked columns: with 2 in effect, targets 0 and 1 return FALSE.
  if (from == to || to < inst->lockedInEffect) return FALSE;
  WORD index = TblColumnOrder(table)[from];
  bool visible = Visible(&inst->columns()[index]);
  if (visible && !TblEndEdit(table)) return FALSE;
  WORD* order = TblColumnOrder(table);
  // The entries between the two places shift by one and the moved index fills the gap. Moving 1 to
  // 3 turns 0, 1, 2, 3 into 0, 2, 3, 1; moving 3 to 1 gives 0, 3, 1, 2.
  if (from < to)
    std::memmove(order + from, order + from + 1, static_cast<size_t>(to - from) * sizeof(WORD));
  else
    std::memmove(order + to + 1, order + to, static_cast<size_t>(from - to) * sizeof(WORD));
  order[to] = index;
  if (visible) TblViewCommand(table, TVC_ColumnsMoved);
  TblNotifyOwner(table, TBN_ColumnMoved, GetDlgItem(table, TBL_ColumnId + index));
  return TRUE;
}

BOOL TblColumnLocked(HWND table, WORD column) {
  int p = TblColumnPosition(table, column);
  return p >= 0 && p < TblGetInstance(table)->lockedInEffect;
}

BOOL TblSetLockedColumns(HWND table, int count) {
  if (count < 0) return FALSE;
  TblInstance* inst = TblGetInstance(table);
  if (inst->lockedSet == count) return TRUE;
  if (!TblEndEdit(table)) return FALSE;
  inst = TblGetInstance(table);
  inst->lockedSet = inst->lockedInEffect = static_cast<WORD>(count);
  TblViewCommand(table, TVC_LockedColumns);
  return TRUE;
}

// Returns FALSE for an unknown column, a refused end of edit and also an unchanged width. The
// width is raised to at least one charWidth before the comparison, so 3 becomes 8 when charWidth
// is 8.
BOOL TblSetColumnWidth(HWND table, WORD column, int width) {
  TblColumnRecord* col = TblGetColumnRecord(table, &column);
  if (!col) return FALSE;
  TblInstance* inst = TblGetInstance(table);
  width = std::max<int>(width, inst->charWidth);
  if (col->width == width) return FALSE;
  if (Visible(col)) {
    if (!TblEndEdit(table)) return FALSE;
    col = TblGetColumnRecord(table, &column);
    col->width = static_cast<WORD>(width);
    TblViewCommand(table, TVC_ColumnWidth, column, static_cast<WORD>(width));
  } else {
    col->width = static_cast<WORD>(width);
  }
  TblNotifyOwner(table, TBN_ColumnWidth, GetDlgItem(table, column));
  return TRUE;
}

BOOL TblSetColumnMaxLength(HWND table, WORD column, WORD length) {
  TblColumnRecord* col = TblGetColumnRecord(table, &column);
  if (!col) return FALSE;
  TblInstance* inst = TblGetInstance(table);
  // Long data gets 4 added before the cap: 100 is stored as 104, and 32510 as 32512. The sum is
  // made as int, so a large WORD cannot wrap round to a small length.
  if (col->dataType == COL_DataLong) {
    // Callers give the length the application wants for the data.
    col->maxLength = static_cast<WORD>(std::min<int>(length + 4, kMaxText));
  } else {
    col->maxLength = std::min<WORD>(length, kMaxText);
    // An editor already open on this column needs the new limit at once.
    if (inst->focusColumn == column && inst->editor) SendMessage(inst->editor, EM_LIMITTEXT, col->maxLength, 0);
  }
  return TRUE;
}

BOOL TblSetColumnFlags(HWND table, BOOL on, WORD low, WORD high, WORD column) {
  TblColumnRecord* col = TblGetColumnRecord(table, &column);
  if (!col) return FALSE;
  // High-word bits outside COL_ChangeableHigh are dropped, so callers cannot alter them here.
  high &= COL_ChangeableHigh;
  DWORD old = col->flags;
  DWORD mask = MAKELONG(low, high);
  DWORD now = on ? old | mask : old & ~mask;
  constexpr DWORD kNeedsEndEdit = COL_Visible | COL_HiddenText | COL_Editable | COL_Selected;
  // Only bits that really change count: showing a column that is already visible leaves the edit
  // open.
  if (((old ^ now) & kNeedsEndEdit) && !TblEndEdit(table)) return FALSE;
  col = TblGetColumnRecord(table, &column);
  col->flags = now;
  TblInstance* inst = TblGetInstance(table);
  // The view gets the old flags too, since the record already holds the new ones.
  if (auto m = inst->method<TblViewColumnFlagsChanged>(TVM_ColumnFlagsChanged)) m(table, column, high, low, on, old);
  if ((old ^ now) & COL_Selected)
    TblNotifyOwner(table, now & COL_Selected ? TBN_ColumnSelected : TBN_ColumnUnselected, GetDlgItem(table, column));
  return TRUE;
}

BOOL TblQueryColumnFlags(HWND table, WORD column, WORD flags) {
  TblColumnRecord* col = TblGetColumnRecord(table, &column);
  return col && (LOWORD(col->flags) & flags);
}

BOOL TblSelectColumnClick(HWND table, WORD column, int scrollMode, BOOL control, BOOL shift, int select) {
  TblColumnRecord* col = TblGetColumnRecord(table, &column);
  if (!col) return FALSE;
  // A select of -1 means toggle, worked out before the selection is cleared below.
  if (select == -1) select = (LOWORD(col->flags) & COL_Selected) ? 0 : 1;
  TblInstance* inst = TblGetInstance(table);
  if (inst->editor) {
    if (!TblCellChangeAllowed(table, inst->focusColumn, inst->focusRow, 0, -1)) return FALSE;
    TblDestroyEditor(table);
    inst = TblGetInstance(table);
  }
  if (inst->live()) {
    if (!TblRowChangeAllowed(table, inst->focusRow, -1)) return FALSE;
    TblFocusFrame(table, 0, 0);
  }
  if (!control && !shift) TblClearSelection(table, 2);
  if (scrollMode != -1) TblScrollIntoView(table, -1, GetDlgItem(table, column), scrollMode);
  // select matters only with Shift: Shift with 0 unselects the column. A plain click selects it
  // even if it was selected before, and with Control the flag is left alone here.
  if (!control) TblSetColumnFlags(table, !(shift && select == 0), COL_Selected, 0, column);
  return TRUE;
}

// Walks the display order from the focus column, backwards while Shift is down, and on to the next
// or previous row at the ends. Returns the id of the first visible, editable column and stores its
// row in *row, or returns 0 when there is no such cell or the change is refused.
WORD TblTabSearch(HWND table, short* row) {
  TblInstance* inst = TblGetInstance(table);
  int count = inst->columnCount;
  if (!count) return 0;
  bool back = GetKeyState(VK_SHIFT) < 0;
  // With no focus column a forward search begins at position 0; a backward one falls below 0 and
  // wraps to the last column of the previous row.
  int p = inst->focusColumn ? TblColumnPosition(table, inst->focusColumn) : -1;
  short at = *row;
  // The bound ends the search when no column can take the focus: 3 columns allow 8 steps.
  for (int steps = 0; steps <= count * 2 + 1; ++steps) {
    p += back ? -1 : 1;
    if (p >= count || p < 0) {
      p = back ? count - 1 : 0;
      // The row search works with row numbers while at is an index, hence the conversion both
      // ways. When no row is found, TBL_MinRow or TBL_MaxRow marks the end for the tests below.
      TblRowSearch search{RowSetIndexToNumber(inst->rows(), at), 0, ROW_Hidden};
      if (back ? TblFindPrevRow(table, &search) : TblFindNextRow(table, &search))
        at = RowSetNumberToIndex(inst->rows(), search.row);
      else
        at = back ? TBL_MinRow : TBL_MaxRow;
      inst = TblGetInstance(table);
    }
    WORD id = static_cast<WORD>(TBL_ColumnId + TblColumnOrder(table)[p]);
    TblColumnRecord& col = inst->column(id);
    if (!Visible(&col) || !(LOWORD(col.flags) & COL_Editable)) continue;
    // Negative row indices belong to the split pane and are checked against its range.
    short first = at < 0 && at != TBL_MaxRow ? inst->splitFirst : inst->upperFirst;
    short last = at < 0 && at != TBL_MaxRow ? inst->splitLast : inst->upperLast;
    if (at == TBL_MinRow || at < first) {
      TblEndEdit(table);
      return 0;
    }
    if (at == TBL_MaxRow || at > last) {
      if (auto hook = inst->hook<TblTableHook>(TBL_HookEndCellTab)) {
        if (!TblCellChangeAllowed(table, inst->focusColumn, inst->focusRow, 0, -1)) return 0;
        // A hook that returns nonzero keeps the edit open when tabbing past the last cell.
        if (!hook(table)) TblEndEdit(table);
      } else {
        TblEndEdit(table);
      }
      if ((inst = TblGetInstance(table))) inst->pendingPrevColumn = 0;
      return 0;
    }
    if (!TblCellChangeAllowed(table, inst->focusColumn, inst->focusRow, id, at)) return 0;
    *row = at;
    return id;
  }
  return 0;
}

LRESULT TblColumnPositionReport(HWND table, WORD column) {
  TblInstance* inst = TblGetInstance(table);
  // Positions are reported from 1, so the third column gives 3, and 0x8FFF or an unknown column
  // gives 0.
  int position = column == 0x8FFF ? -1 : TblColumnPosition(table, column);
  if (auto hook = inst->hook<TblColumnPosHook>(TBL_HookColumnPos))
    return hook(TblControlId(table), table, position + 1);
  HWND parent = GetParent(table);
  return parent ? SendMessage(parent, WM_USER + 1, static_cast<WPARAM>(TblControlId(table)),
                              MAKELPARAM(table, position + 1))
                : 0;
}

namespace {
int FormOrigin(HWND table, TblInstance* inst) {
  if (inst->viewKind != TBL_ViewForm) return 0;
  auto m = inst->method<TblViewFormOrigin>(TVM_FormOrigin);
  return m ? m(table) : 0;
}
bool FormView(TblInstance* inst) {
  return (inst->viewKind == TBL_ViewForm || inst->viewKind == TBL_ViewField) && (inst->flags4 & TBF4_FormPositions);
}
}  // namespace

BOOL TblSetFormPosition(HWND table, WORD column, short y, short x) {
  TblInstance* inst = TblGetInstance(table);
  TblColumnRecord* col = TblGetColumnRecord(table, &column);
  if (!col || !FormView(inst)) return FALSE;
  col->formX = x;
  // The origin is added here and subtracted in TblGetFormPosition: y 10 with origin 30 is stored
  // as 40 and read back as 10 while the origin stays.
  col->formY = static_cast<short>(y + FormOrigin(table, inst));
  col->flags |= static_cast<DWORD>(COL_FormPosSet) << 16;
  TblRepaintRows(table, 0, 0, 3);
  return TRUE;
}

// Packs x in the low word and y in the high word. Zero is the answer when no position was set, but
// also for a position of 0, 0.
LONG TblGetFormPosition(HWND table, WORD column) {
  TblInstance* inst = TblGetInstance(table);
  TblColumnRecord* col = TblGetColumnRecord(table, &column);
  if (!col || !FormView(inst) || !(HIWORD(col->flags) & COL_FormPosSet)) return 0;
  return MAKELONG(col->formX, col->formY - FormOrigin(table, inst));
}
