// The table's own dispatcher: the window messages it handles and its
// private messages, first those answered in any state, then those answered
// only while the table is live.
#include <algorithm>
#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/kernel/msgbox.h"
#include "platform/kernel/global_memory.h"
#include "platform/user/controls.h"
#include "table/list_view.h"
#include "table/tbl_hook_passes.h"
#include "table/tbl_internal.h"

namespace {

// Answers a signed 16-bit value, so a row of 0xFFFF comes back as -1.
LRESULT Sx(int v) { return static_cast<LRESULT>(static_cast<LONG>(static_cast<short>(v))); }
// Answers an unsigned 16-bit value: 0xFFFF comes back as 65535, where Sx would give -1.
LRESULT Zx(int v) { return static_cast<LRESULT>(static_cast<WORD>(v)); }
// Rows travel as signed words, because rows of the split pane have negative indices.
short LoRow(LPARAM lp) { return static_cast<short>(LOWORD(lp)); }
short HiRow(LPARAM lp) { return static_cast<short>(HIWORD(lp)); }

// Messages that the table passes to the column window.
LRESULT ToColumn(HWND table, UINT msg, WPARAM wp, LPARAM lp) {
  // wp may be an index or a column id; TblGetColumnRecord turns it into the id that GetDlgItem
  // needs. An unknown column answers 0.
  WORD column = static_cast<WORD>(wp);
  if (!TblGetColumnRecord(table, &column)) return 0;
  HWND window = GetDlgItem(table, column);
  // The column window finds its own id, so wp is 0 except for TBL_SetCellText, which gets the
  // column id.
  return window ? SendMessage(window, msg, msg == TBL_SetCellText ? column : 0, lp) : 0;
}

// Fits the open editor to its cell after the table has changed size. The values 1, 3 and 4 of wp,
// or a table without an editor, need no work.
void OnSize(HWND table, TblInstance* inst, WPARAM wp) {
  if (wp == 1 || wp == 3 || wp == 4 || !inst->editor) return;
  RECT client;
  GetClientRect(inst->editor, &client);
  SendMessage(inst->editor, 1223, static_cast<WPARAM>(client.right), MAKELPARAM(client.right, client.bottom));
  RECT cell, format;
  DWORD extra = 0;
  // When the focus cell has no rectangle to give, the editor stays where it is.
  if (!TblCellRect(table, inst->focusRow, inst->focusColumn, &cell, &format, &extra)) return;
  inst = TblGetInstance(table);
  if (inst->editorContainer) {
    RECT er;
    GetWindowRect(inst->editor, &er);
    // With a container, the editor goes to the container's origin at its present size, and the
    // container takes over the cell's rectangle.
    SetWindowPos(inst->editor, 0, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW);
    MoveWindow(inst->editorContainer, cell.left, cell.top, cell.right - cell.left, cell.bottom - cell.top, TRUE);
  } else {
    MoveWindow(inst->editor, cell.left, cell.top, cell.right - cell.left, cell.bottom - cell.top, TRUE);
  }
}

// Runs the default processing first, so its brush stands for controls other than the cell editor.
// For the editor in the plain table view, a hook may supply another brush and the text takes the
// colour of the focus cell.
LRESULT OnCtlColor(HWND table, TblInstance* inst, UINT msg, WPARAM wp, LPARAM lp) {
  LRESULT answer = TblDefaultProc(table, inst, msg, wp, lp);
  inst = TblGetInstance(table);
  // The low word of lp is the control's window handle.
  if (!inst || !inst->editor || static_cast<HWND>(LOWORD(lp)) != inst->editor) return answer;
  if (inst->viewKind == TBL_ViewForm || inst->viewKind == TBL_ViewField) return 0;
  HDC dc = static_cast<HDC>(wp);
  if (auto hook = inst->hook<TblColorHook>(TBL_HookColors))
    if (HBRUSH brush = hook(table, dc)) answer = static_cast<LRESULT>(brush);
  inst = TblGetInstance(table);
  DWORD color = TblGetCellColor(table, inst->focusColumn, inst->focusRow);
  // The text colour is set in the device context only when the cell departs from the system's
  // window text colour.
  if (color != GetSysColor(COLOR_WINDOWTEXT)) SetTextColor(dc, color);
  return answer;
}

// Switches the font, scales the column sizes to it and returns the previous font. The edit must
// end first; if that is refused, the old font stays and the answer is 0.
LRESULT OnSetFont(HWND table, TblInstance* inst, WPARAM wp, LPARAM lp) {
  if (!TblEndEdit(table)) return 0;
  inst = TblGetInstance(table);
  HFONT old = inst->font;
  inst->font = static_cast<HFONT>(wp);
  if (!TblMeasureFont(table)) return static_cast<LRESULT>(old);
  inst = TblGetInstance(table);
  if (auto hook = inst->hook<TblFontChangeHook>(TBL_HookFontChange)) {
    WORD before[2] = {}, after[2] = {};
    // The hook fills in two words for each font: the first scales the widths, the second the form
    // heights.
    hook(old, before);
    hook(inst->font, after);
    inst = TblGetInstance(table);
    // Both words of the old font serve as divisors, so a zero in either skips the scaling.
    if (before[0] && before[1]) {
      for (WORD i = 0; i < inst->columnCount; ++i) {
        TblColumnRecord& col = inst->columns()[i];
        // Works in thousandths and adds 500 to round to the nearest unit. Width 55 going from 7 to
        // 8 gives 62857, then 63357, and ends as 63 where plain division would give 62.
        col.width = static_cast<WORD>((static_cast<LONG>(col.width) * after[0] * 1000 / before[0] + 500) / 1000);
        col.formHeight = static_cast<WORD>((static_cast<LONG>(col.formHeight) * after[1] * 1000 / before[1] + 500) / 1000);
      }
    }
  }
  TblViewCommand(table, TVC_Font, static_cast<WORD>(old));
  inst = TblGetInstance(table);
  if (LOWORD(lp)) {
    InvalidateRect(table, nullptr, TRUE);
    // UpdateWindow paints at once, so it is held back while a paint or a fetch is in progress; the
    // invalidated area is painted later.
    if (!inst->paintDc && !(inst->flags3 & TBF3_Fetching)) UpdateWindow(table);
  }
  return static_cast<LRESULT>(old);
}

// Brings the focus back to the focus cell. Coming from outside, the move must be allowed first;
// then either the open editor receives the focus or the focus frame is drawn, and the owner is
// notified last.
void OnSetFocus(HWND table, TblInstance* inst, HWND lost) {
  bool inside = false;
  // Climbing the parents of the losing window tells whether the focus merely moved within the
  // table, in which case no permission is asked for.
  for (HWND w = lost; w; w = GetParent(w))
    if (w == table) {
      inside = true;
      break;
    }
  // Column 0 and row -1 stand for no cell, here as the place the focus comes from.
  if (!inside && !TblCellChangeAllowed(table, 0, -1, inst->focusColumn, inst->focusRow)) return;
  inst = TblGetInstance(table);
  if (inst->focusColumn && inst->editor) {
    if (lost != inst->editor) {
      inst->flags5 |= TBF5_Quiet;
      // The column window's WM_SETFOCUS passes the focus on to the editor. TBF5_Quiet is up only
      // around this call, and the instance is checked afterwards because focus messages can run
      // other code.
      SetFocus(GetDlgItem(table, inst->focusColumn));
      if ((inst = TblGetInstance(table))) inst->flags5 &= ~TBF5_Quiet;
    }
  } else {
    TblFocusFrame(table, 0, 1);
  }
  inst = TblGetInstance(table);
  if (!inst) return;
  // Holds the losing window while the owner is notified, so that TBL_GetFocusCrossing can answer
  // during TBN_SetFocus; it is cleared straight after.
  inst->focusCrossing = lost;
  HWND column = inst->pendingPrevColumn ? GetDlgItem(table, inst->pendingPrevColumn) : 0;
  TblNotifyOwner(table, TBN_SetFocus, column);
  if ((inst = TblGetInstance(table))) inst->focusCrossing = 0;
}

// Hides the focus frame when the focus leaves the table and its children, notifies the owner, and
// then clears the record of the pending move.
void OnKillFocus(HWND table, TblInstance* inst, HWND gaining) {
  if (!gaining || !IsChild(table, gaining)) {
    TblFocusFrame(table, 0, 0);
    inst = TblGetInstance(table);
    inst->focusCrossing = gaining;
  }
  // A pending next column means the focus is on its way to another cell, so the owner is not told
  // that the table lost it.
  if (!inst->pendingNextColumn) TblNotifyOwner(table, TBN_KillFocus, -1);
  if (!(inst = TblGetInstance(table))) return;
  inst->focusCrossing = 0;
  inst->pendingNextColumn = 0;
  inst->pendingNextRow = 0;
  // 0x8000 marks that no row is being left; TBL_GetLeavingRow then answers with the context row.
  inst->pendingLeavingRow = static_cast<short>(0x8000);
}

// Deals with two kinds of control: check boxes in the form and field views, and the cell editor's
// change notices. Both mark the edit as changed and tell the owner of the cell change, then of the
// row's first edit if the row was not yet marked as edited.
void OnCommand(HWND table, TblInstance* inst, WPARAM wp, LPARAM lp) {
  if ((inst->viewKind == TBL_ViewForm || inst->viewKind == TBL_ViewField) && wp) {
    // Control ids of the form views lie columnCount above the column: with 4 columns, wp 6 leads
    // to column index 2.
    WORD column = static_cast<WORD>(wp - inst->columnCount);
    TblColumnRecord* col = TblGetColumnRecord(table, &column);
    if (col && (HIWORD(col->flags) & COL_CheckBox)) {
      inst->flags2 |= TBF2_EditChanged;
      WORD flags = 0;
      RowSetGetFlags(inst->rows(), inst->focusRow, &flags);
      TblNotifyOwner(table, TBN_CellChanged, GetDlgItem(table, inst->focusColumn));
      if (!(flags & ROW_Edited)) TblNotifyOwner(table, TBN_RowFirstEdit, GetDlgItem(table, inst->focusColumn));
      // The check cell is toggled after the notifications, once the instance is known to have
      // survived them.
      if ((inst = TblGetInstance(table)))
        TblToggleCheckCell(table, &inst->column(column), column - TBL_ColumnId, inst->focusRow);
      return;
    }
  }
  if (LOWORD(lp) && HIWORD(lp) == EN_CHANGE && inst->editor) {
    inst->flags2 |= TBF2_EditChanged;
    WORD flags = 0;
    // The row's flags are read before ROW_Edited is set. The old value decides below whether this
    // is the row's first edit, which the new value would hide.
    RowSetGetFlags(inst->rows(), inst->focusRow, &flags);
    RowSetChangeFlags(inst->rows(), inst->focusRow, ROW_Edited, TRUE);
    HWND column = GetDlgItem(table, inst->focusColumn);
    TblNotifyOwner(table, TBN_CellChanged, column);
    if (!(flags & ROW_Edited)) TblNotifyOwner(table, TBN_RowFirstEdit, column);
  }
}

// Option 0 shows the cache box; other options show an error box and still answer 1. The answer 0
// means the buffer could not be allocated.
LRESULT Diagnostics(HWND table, WORD option) {
  if (option) {
    MessageBox(GetActiveWindow(), "bad option", "TblMsgDebug", MB_OK);
    return 1;
  }
  // GHND asks for a movable block filled with zeros, so the text shown is terminated although
  // nothing is written to it.
  HGLOBAL block = TblGlobalAlloc(table, GHND, 3000);
  if (!block) {
    MessageBox(GetActiveWindow(), "can't allocate buffer!", "tevtblDebug", MB_OK);
    return 0;
  }
  // The cache dump writes nothing.
  MessageBox(GetActiveWindow(), static_cast<LPCSTR>(GlobalLock(block)), "TblMsgDebug cache", MB_OK);
  GlobalUnlock(block);
  GlobalFree(block);
  return 1;
}

BOOL SetRowHeaderFlags(HWND table, WORD flags, BOOL on) {
  TblInstance* inst = TblGetInstance(table);
  WORD old = inst->rowHeaderFlags;
  // Five flag bits are kept: old flags 0x01 with 0x22 switched on make 0x23, which is stored as
  // 0x03.
  WORD now = static_cast<WORD>((on ? old | flags : old & ~flags) & 0x1F);
  if (now == old) return TRUE;
  // The new flags are already in force while the edit ends, and the old ones are put back if the
  // end is refused.
  inst->rowHeaderFlags = now;
  if (!TblEndEdit(table)) {
    if ((inst = TblGetInstance(table))) inst->rowHeaderFlags = old;
    return FALSE;
  }
  TblViewCommand(table, TVC_RowHeaderFlags, old);
  return TRUE;
}

// Returns the number of characters copied, or the full length when there is no buffer or no room.
// "Amount" with size 4 copies "Amo" and returns 3.
int CopyText(LPCSTR text, LPSTR buffer, int size) {
  int n = static_cast<int>(std::strlen(text));
  // Leaving here also keeps size - 1 from becoming a negative copy length.
  if (size <= 0 || !buffer) return n;
  n = std::min(n, size - 1);
  std::memcpy(buffer, text, static_cast<size_t>(n));
  buffer[n] = 0;
  return n;
}

// Messages answered in any state; false when the message is not one.
bool AnyState(HWND table, TblInstance* inst, UINT msg, WPARAM wp, LPARAM lp, LRESULT& r) {
  // True tells TblDispatch that r holds the answer. Cases that run hooks or notifications look up
  // the instance again before the default processing, since the one passed in may be out of date.
  switch (msg) {
    case WM_DESTROY:
      // The owner hears of the destruction while the instance still exists; it is released later,
      // in WM_NCDESTROY. The -1 stands for the table itself instead of a column window.
      TblNotifyOwner(table, TBN_Destroy, -1);
      r = TblDefaultProc(table, TblGetInstance(table), msg, wp, lp);
      return true;
    case WM_SIZE:
      OnSize(table, inst, wp);
      r = TblDefaultProc(table, TblGetInstance(table), msg, wp, lp);
      return true;
    case WM_PAINT:
      TblPaint(table, inst);
      r = 0;
      return true;
    case WM_ERASEBKGND:
      // Answering 1 claims the background as erased, so Windows does not clear it before the table
      // paints.
      r = 1;
      return true;
    case WM_CTLCOLOR:
      r = OnCtlColor(table, inst, msg, wp, lp);
      return true;
    case WM_SETFONT:
      r = OnSetFont(table, inst, wp, lp);
      return true;
    case WM_GETFONT:
      r = static_cast<LRESULT>(inst->font);
      return true;
    case WM_NCDESTROY: {
      // The procedure has to be read out of the hooks before the instance that holds them is
      // destroyed.
      auto proc = TblProcCast<WNDPROC>(inst->hooks[TBL_HookDefProc].get());
      TblDestroyInstance(table);
      if (proc)
        proc(table, msg, wp, lp);
      else
        TblDefaultProc(table, nullptr, msg, wp, lp);
      r = 1;
      return true;
    }
    case WM_SYSCOMMAND:
      // A nonzero return from the hook swallows the command; otherwise it goes on to the default
      // processing.
      if (auto hook = inst->hook<TblSysCommandHook>(TBL_HookSysCommand); hook && hook(table, wp)) {
        r = 0;
        return true;
      }
      r = TblDefaultProc(table, TblGetInstance(table), msg, wp, lp);
      return true;
    case WM_INITMENUPOPUP:
      if (auto hook = inst->hook<TblMenuHook>(TBL_HookInitMenu)) hook(table, wp, LOWORD(lp), HIWORD(lp));
      r = TblDefaultProc(table, TblGetInstance(table), msg, wp, lp);
      return true;
    case WM_MENUSELECT:
      if (auto hook = inst->hook<TblMenuHook>(TBL_HookMenuSelect)) hook(table, HIWORD(lp), static_cast<WORD>(wp), LOWORD(lp));
      r = TblDefaultProc(table, TblGetInstance(table), msg, wp, lp);
      return true;
    case TBL_SetHook:
      TblSetHook(table, static_cast<int>(wp), reinterpret_cast<FARPROC>(lp));
      r = TblDefaultProc(table, TblGetInstance(table), msg, wp, lp);
      return true;
    case TBL_InsertRow:
      r = Sx(TblInsertRow(table, LoRow(lp)));
      return true;
    case TBL_QueryRowFlags:
      // Without a row set the answer is 0, as there are no rows to ask.
      r = inst->rows() && TblQueryRowFlags(table, LoRow(lp), static_cast<WORD>(wp));
      return true;
    case TBL_GetRange: {
      auto* rec = reinterpret_cast<TblRangeRecord*>(lp);
      // A wp of 1 asks for the split pane. Without a split the answer is FALSE and the caller's
      // record is left untouched.
      if (wp == 1 && !(inst->flags2 & TBF2_Split)) {
        r = FALSE;
        return true;
      }
      RowSet* rs = inst->rows();
      // Before a row set exists, indices are returned as they are, with no conversion to row
      // numbers.
      auto number = [&](short i) { return rs ? RowSetIndexToNumber(rs, i) : i; };
      rec->top = number(wp ? inst->splitTop : inst->upperTop);
      rec->first = number(wp ? inst->splitFirst : inst->upperFirst);
      rec->last = number(wp ? inst->splitLast : inst->upperLast);
      if (auto m = inst->method<TblViewHorizontalPos>(TVM_HorizontalPos)) rec->horizontal = m(table);
      r = TRUE;
      return true;
    }
    case TBL_ScrollIntoView:
      TblScrollIntoView(table, LoRow(lp), static_cast<HWND>(HIWORD(lp)), static_cast<int>(wp));
      r = TRUE;
      return true;
    case TBL_SetLive:
      if (wp) {
        // Going live sets the flag before the rows are reset. Going the other way, the selection
        // and focus frame are cleared while the table is still live, and only then does the flag
        // drop.
        inst->flags1 |= TBF1_Live;
        TblResetRows(table);
      } else {
        TblClearSelection(table, 0);
        TblFocusFrame(table, 0, 0);
        if ((inst = TblGetInstance(table))) {
          inst->flags1 &= ~TBF1_Live;
          TblResetRows(table);
        }
      }
      r = TblDefaultProc(table, TblGetInstance(table), msg, wp, lp);
      return true;
    case TBL_IsLive:
      r = inst->live() ? 1 : 0;
      return true;
    case TBL_Create: {
      // An instance from an earlier create is destroyed first, so the message can be sent again to
      // the same table.
      TblDestroyInstance(table);
      BOOL ok = TblCreateInstance(table, static_cast<HINSTANCE>(wp), reinterpret_cast<const TblCreateRecord*>(lp));
      if (!ok) {
        TblDestroyInstance(table);
      } else {
        RECT client;
        GetClientRect(table, &client);
        // A table that was just created gets its own size as a WM_SIZE message, so the handling of
        // a real resize also runs for the first layout.
        SendMessage(table, WM_SIZE, 0, MAKELPARAM(client.right, client.bottom));
      }
      r = ok;
      return true;
    }
    case TBL_SetCellText:
    case TBL_GetDataType:
    case TBL_GetColumnWidth:
    case TBL_GetColumnPos:
    case TBL_SetColumnPos:
    case TBL_SetColumnWidth:
    case TBL_SetColumnMaxLength:
    case TBL_GetColumnMaxLength:
      r = ToColumn(table, msg, wp, lp);
      // The column's answer is cut to an unsigned word here, unlike the signed widths and
      // positions.
      if (msg == TBL_GetDataType) r = Zx(static_cast<int>(r));
      return true;
    case TBL_SetLongData: {
      WORD column = static_cast<WORD>(wp);
      auto* rec = reinterpret_cast<const TblLongData*>(lp);
      // An unknown column or a null record answers FALSE without storing anything.
      r = TblGetColumnRecord(table, &column) && rec && TblSetLongData(table, column, rec->data, rec->length);
      return true;
    }
    case TBL_GetColumnWindow:
      r = static_cast<LRESULT>(GetDlgItem(table, TBL_ColumnId + static_cast<int>(wp)));
      return true;
    case TBL_GetColumnCount:
      r = inst->columnCount;
      return true;
    case TBL_CreateColumn:
      r = TblCreateColumn(table, static_cast<int>(wp), reinterpret_cast<const TblColumnDescriptor*>(lp));
      return true;
    case TBL_GetColumnOrder: {
      // Accepts a position with or without TBL_ColumnId added and answers the record index there.
      // With the order 2, 0, 1, position 0 answers 2; a position past the end answers -1.
      int at = static_cast<int>(wp >= TBL_ColumnId ? wp - TBL_ColumnId : wp);
      r = at < inst->columnCount ? Sx(TblColumnOrder(table)[at]) : -1;
      return true;
    }
    case TBL_DesignHitTest: {
      auto m = inst->method<TblViewDesignHitTest>(TVM_DesignHitTest);
      r = m ? Zx(static_cast<int>(m(table, wp, lp))) : 0;
      return true;
    }
    case TBL_GetMetrics: {
      auto* w = reinterpret_cast<short*>(lp);
      // The caller's array must have room for each TBL_Metric index used here and by the view. The
      // view's method runs last, so it can replace these values.
      w[TBL_MetricRowHeight] = inst->rowHeight;
      w[TBL_MetricCharWidth] = inst->charWidth;
      w[TBL_MetricCharHeight] = inst->charHeight;
      w[TBL_MetricBorderX] = inst->borderX;
      w[TBL_MetricBorderY] = inst->borderY;
      w[TBL_MetricCellMargin] = inst->cellMargin;
      w[TBL_MetricDoubleBorderX] = inst->doubleBorderX;
      if (auto m = inst->method<TblViewMetrics>(TVM_Metrics)) m(table, w);
      r = 0;
      return true;
    }
    case TBL_SetDesignWidth:
      inst->designWidth = static_cast<short>(wp);
      r = 0;
      return true;
    case TBL_GetRowLongData:
    case TBL_GetRowLongDataNoFetch: {
      auto* rec = reinterpret_cast<TblCellBuffer*>(lp);
      // Both messages share this call; the last argument is true only for TBL_GetRowLongData,
      // which may fetch the row.
      r = TblGetRowLongData(table, rec->row, rec->column, reinterpret_cast<BYTE*>(rec->buffer), rec->size,
                            msg == TBL_GetRowLongData);
      return true;
    }
    case TBL_GetLongData: {
      auto* rec = reinterpret_cast<TblCellBuffer*>(lp);
      r = TblGetLongData(table, rec->column, reinterpret_cast<BYTE*>(rec->buffer), rec->size);
      return true;
    }
    case TBL_GetRowLongDataLength:
      // A null buffer of size 0 asks for the length alone.
      r = TblGetRowLongData(table, LoRow(lp), static_cast<WORD>(wp), nullptr, 0, TRUE);
      return true;
    case TBL_GetLongDataLength:
      r = TblGetLongData(table, static_cast<WORD>(wp), nullptr, 0);
      return true;
    case TBL_SetTableFlags:
      r = TblSetTableFlags(table, static_cast<WORD>(wp), LOWORD(lp) != 0);
      return true;
    case TBL_GetHook:
      r = reinterpret_cast<LRESULT>(TblGetHook(table, static_cast<int>(wp)));
      return true;
    case TBL_SetRowHeaderFlags:
      r = SetRowHeaderFlags(table, static_cast<WORD>(wp), LOWORD(lp) != 0);
      return true;
    case TBL_SetRowHeaderWidth: {
      if (!TblEndEdit(table)) {
        r = FALSE;
        return true;
      }
      inst = TblGetInstance(table);
      WORD old = inst->rowHeaderWidth;
      inst->rowHeaderWidth = static_cast<WORD>(wp);
      // The view is told only when the width differs and the row header can be seen.
      if (old != wp && (inst->rowHeaderFlags & TBL_RowHdr_Visible)) TblViewCommand(table, TVC_RowHeaderWidth, old);
      r = TRUE;
      return true;
    }
    case TBL_SetRowHeaderColumn: {
      WORD column = static_cast<WORD>(wp);
      // A column that does not exist is stored as 0xFFFF, meaning none, and the message still
      // answers TRUE.
      inst->rowHeaderColumn = TblGetColumnRecord(table, &column) ? column : 0xFFFF;
      inst = TblGetInstance(table);
      // Repainting is needed only when the header is visible and shows a column's contents.
      if ((inst->rowHeaderFlags & TBL_RowHdr_ShowColumn) && (inst->rowHeaderFlags & TBL_RowHdr_Visible))
        TblRepaintRows(table, inst->upperFirst, inst->upperLast, 2);
      r = TRUE;
      return true;
    }
    case TBL_QueryRowHeaderFlags:
      r = (inst->rowHeaderFlags & wp) != 0;
      return true;
    case TBL_GetRowHeaderWidth:
      r = inst->rowHeaderWidth;
      return true;
    case TBL_SetRowHeaderTitle: {
      HLOCAL title = TblLocalString(table, reinterpret_cast<LPCSTR>(lp));
      // The old title is freed only when the new string was allocated, so a failure leaves the
      // header's title as it was.
      if ((inst = TblGetInstance(table)) && title) {
        TblLocalFree(table, inst->rowHeaderTitle);
        inst->rowHeaderTitle = title;
        // 0xFFFF takes the place of a column id and marks the title as that of the row header.
        TblViewCommand(table, TVC_Title, 0xFFFF, 0xFFFF);
      }
      r = 0;
      return true;
    }
    case TBL_GetRowHeaderTitle:
      // With wp 0 or no buffer, CopyText writes nothing and answers the full length.
      r = CopyText(static_cast<LPCSTR>(TblLocalPtr(table, inst->rowHeaderTitle)), reinterpret_cast<LPSTR>(lp),
                   static_cast<int>(wp));
      return true;
    case TBL_GetRowHeaderTitleLength:
      r = static_cast<LRESULT>(std::strlen(static_cast<LPCSTR>(TblLocalPtr(table, inst->rowHeaderTitle))));
      return true;
    case TBL_SetLockedColumns:
      // Reading wp as a signed word turns 0xFFFF into -1, which TblSetLockedColumns refuses.
      r = TblSetLockedColumns(table, static_cast<short>(wp));
      return true;
    case TBL_GetLockedColumns:
      r = inst->lockedSet;
      return true;
    case TBL_GetView:
      r = Zx(inst->viewKind);
      return true;
    case TBL_DestroyColumns:
      r = inst->live() && TblDestroyColumns(table);
      return true;
    case TBL_DefineRadioGroup:
    case TBL_DefineCheckBox:
      r = TblDefineCellType(table, static_cast<WORD>(wp), msg == TBL_DefineRadioGroup);
      return true;
    case TBL_MakeRowSet:
      // A row set is made on request only while the table is not live; a live table answers FALSE.
      r = inst->live() ? FALSE : TblMakeRowSet(table);
      return true;
    default:
      return false;
  }
}

// Messages answered only while live.
bool LiveOnly(HWND table, TblInstance* inst, UINT msg, WPARAM wp, LPARAM lp, LRESULT& r) {
  // TblDispatch has checked that the table is live and has a row set, so rs is not null here. It
  // is read once, and a case that may change the rows must take it from the instance again.
  RowSet* rs = inst->rows();
  switch (msg) {
    case WM_SETFOCUS:
      OnSetFocus(table, inst, static_cast<HWND>(wp));
      r = TblDefaultProc(table, TblGetInstance(table), msg, wp, lp);
      return true;
    case WM_KILLFOCUS:
      OnKillFocus(table, inst, static_cast<HWND>(wp));
      r = TblDefaultProc(table, TblGetInstance(table), msg, wp, lp);
      return true;
    case WM_PAINTICON:
      if (auto hook = inst->hook<TblPaintIconHook>(TBL_HookPaintIcon)) {
        hook(table, wp, lp);
        r = 0;
        return true;
      }
      // Without a hook the message counts as not handled, and TblDispatch gives it to the default
      // processing.
      return false;
    case WM_COMMAND:
      OnCommand(table, inst, wp, lp);
      r = TblDefaultProc(table, TblGetInstance(table), msg, wp, lp);
      return true;
    case TBL_ClearSelection:
      r = TblClearSelection(table, static_cast<int>(wp));
      return true;
    case TBL_DeleteRow:
      r = TblDeleteRow(table, LoRow(lp), static_cast<WORD>(wp), HIWORD(lp) != 0);
      return true;
    case TBL_FetchRow:
      r = TblFetchRow(table, LoRow(lp));
      return true;
    case TBL_FindNextRow:
      r = TblFindNextRow(table, reinterpret_cast<TblRowSearch*>(lp));
      return true;
    case TBL_FindPrevRow:
      r = TblFindPrevRow(table, reinterpret_cast<TblRowSearch*>(lp));
      return true;
    case TBL_KillEdit:
      // The flag is up only while TblEndEdit runs and is taken down whatever the result, provided
      // the instance still exists.
      inst->flags4 |= TBF4_KillEdit;
      r = TblEndEdit(table);
      if ((inst = TblGetInstance(table))) inst->flags4 &= ~TBF4_KillEdit;
      return true;
    case TBL_HideFocus:
      TblFocusFrame(table, 0, 0);
      r = TRUE;
      return true;
    case TBL_RepaintRows:
      // Callers give row numbers, while painting works with indices.
      TblRepaintRows(table, RowSetNumberToIndex(rs, LoRow(lp)), RowSetNumberToIndex(rs, HiRow(lp)), 1);
      r = TRUE;
      return true;
    case TBL_GetContextRow:
      r = Sx(RowSetIndexToNumber(rs, inst->contextRow));
      return true;
    case TBL_GetFocusCell: {
      auto* rec = reinterpret_cast<TblCellRef*>(lp);
      // While a focus move is pending, its target is reported in place of the cell that still has
      // the focus, both for row and column.
      bool pending = inst->pendingNextColumn != 0;
      rec->row = RowSetIndexToNumber(rs, pending ? inst->pendingNextRow : inst->focusRow);
      WORD column = pending ? inst->pendingNextColumn : inst->focusColumn;
      rec->column = column ? GetDlgItem(table, column) : 0;
      r = TRUE;
      return true;
    }
    case TBL_Reset:
      r = TblResetRows(table);
      return true;
    case TBL_GetVisibleRange: {
      auto* rec = reinterpret_cast<TblRangeRecord*>(lp);
      auto rows = inst->method<TblViewRowsPerPage>(TVM_RowsPerPage);
      if (wp == 1 && !(inst->flags2 & TBF2_Split)) {
        r = FALSE;
        return true;
      }
      short top = wp ? inst->splitTop : inst->upperTop;
      short last = wp ? inst->splitLast : inst->upperLast;
      // A view without a method for its page size counts as showing one row.
      int page = rows ? rows(table, static_cast<int>(wp)) : 1;
      short visualTop = RowSetIndexToVisual(rs, top);
      // The page is counted in visual positions, not indices: a top at visual position 10 with 5
      // rows per page ends at 14. A page of 0 is raised to 1 so that the range cannot end before
      // its top.
      short lastShown = RowSetVisualToIndex(rs, static_cast<short>(visualTop + std::max(page, 1) - 1));
      rec->first = RowSetIndexToNumber(rs, top);
      // A pane with fewer rows than the page ends at its last row.
      rec->last = RowSetIndexToNumber(rs, std::min(lastShown, last));
      r = rec->last >= rec->first || last >= top;
      return true;
    }
    case TBL_SetContextRowFetched:
      r = TblSetContextRowFetched(table, LoRow(lp));
      return true;
    case TBL_SetContextRow:
      r = TblSetContextRow(table, LoRow(lp));
      return true;
    case TBL_SetFocusCell:
      r = TblFocusCellMessage(table, reinterpret_cast<const TblFocusRecord*>(lp));
      return true;
    case TBL_SetFocusRow:
      r = TblFocusRowOnly(table, LoRow(lp));
      return true;
    case TBL_SetRowFlags:
      r = TblSetRowFlags(table, LoRow(lp), static_cast<WORD>(wp), HIWORD(lp) != 0);
      return true;
    case TBL_SetRange: {
      bool wasDynamic = inst->flags3 & TBF3_Dynamic;
      // A range set by the application ends dynamic counting. The flag must be down before
      // TblSetRange runs, and the view is told afterwards only if counting was on.
      inst->flags3 &= ~TBF3_Dynamic;
      r = TblSetRange(table, LoRow(lp), HiRow(lp));
      if (wasDynamic) TblViewCommand(table, TVC_DynamicEnded);
      return true;
    }
    case TBL_Debug:
      r = Diagnostics(table, LOWORD(lp));
      return true;
    case TBL_GetCellText: {
      auto* rec = reinterpret_cast<TblCellBuffer*>(lp);
      r = TblGetCellText(table, rec->column, rec->buffer, rec->size);
      return true;
    }
    case TBL_GetRowCellText: {
      auto* rec = reinterpret_cast<TblCellBuffer*>(lp);
      r = TblGetRowCellText(table, rec->row, rec->column, rec->buffer, rec->size);
      return true;
    }
    case TBL_SetRowSetSize:
      r = TblSetRowSetSize(table, static_cast<WORD>(wp), LOWORD(lp) != 0, HIWORD(lp) != 0);
      return true;
    case TBL_GetRowCellTextLength:
      r = TblRowCellTextLength(table, LoRow(lp), static_cast<WORD>(wp));
      return true;
    case TBL_GetCellTextLength:
      r = TblGetCellText(table, static_cast<WORD>(wp), nullptr, 0);
      return true;
    case TBL_RepaintRowHeaders:
      if (inst->rowHeaderFlags & TBL_RowHdr_Visible)
        TblRepaintRows(table, RowSetNumberToIndex(rs, LoRow(lp)), RowSetNumberToIndex(rs, HiRow(lp)), 2);
      r = TRUE;
      return true;
    case TBL_DefineSplit:
      r = TblDefineSplit(table, wp != 0, LoRow(lp));
      return true;
    case TBL_StartDynamicCount:
      r = TblStartDynamicCount(table);
      return true;
    case TBL_SetDiscardCounting:
      // The setting is kept in the instance and in the row set, and both must change together.
      if (wp) {
        inst->flags3 |= TBF3_OnlyDiscardable;
        rs->flags |= ROWSET_OnlyDiscardable;
      } else {
        inst->flags3 &= ~TBF3_OnlyDiscardable;
        rs->flags &= ~ROWSET_OnlyDiscardable;
      }
      r = TRUE;
      return true;
    case TBL_QueryTableFlags:
      r = TblQueryTableFlags(table, static_cast<WORD>(wp));
      return true;
    case TBL_GetSplitRowCount:
      r = inst->flags2 & TBF2_Split ? inst->splitRowCount : 0;
      return true;
    case TBL_GetRowHeaderColumn:
      r = Zx(inst->rowHeaderColumn);
      return true;
    case TBL_SetOverflowChar:
      inst->overflowChar = static_cast<BYTE>(wp);
      r = TRUE;
      return true;
    case TBL_GetOverflowChar:
      r = Zx(inst->overflowChar);
      return true;
    case TBL_GetScrollOrigin: {
      short x = 0, y = 0;
      if (auto m = inst->method<TblViewScrollOrigin>(TVM_ScrollOrigin)) m(table, static_cast<int>(wp), &x, &y);
      // x goes into the low word and y into the high word; without a view method both are 0.
      r = static_cast<LRESULT>(static_cast<DWORD>(MAKELONG(x, y)));
      return true;
    }
    case TBL_GetFocusRow:
      r = Sx(RowSetIndexToNumber(rs, inst->focusRow));
      return true;
    case TBL_SwitchPane:
      if (inst->flags2 & TBF2_Split) {
        // The row last focused in the other pane (its first row when none was).
        bool inSplit = inst->focusRow < 0;
        short target = inSplit ? inst->lastUpperFocus : inst->lastSplitFocus;
        // A remembered row that is not negative cannot be in the split pane, so the pane's
        // starting index is used.
        if (!inSplit && target >= 0) target = ROWSET_SplitBias;
        // The owner is told only if the focus row was really set.
        if (TblSetFocusRow(table, target, TBL_AutoScroll, FALSE, FALSE, 1))
          TblNotifyOwner(table, TBN_FocusMoved, -1);
      }
      r = 0;
      return true;
    case TBL_IsDynamicCount:
      r = (inst->flags3 & TBF3_Dynamic) != 0;
      return true;
    case TBL_CountRows:
      TblCountRows(table);
      // Counting can change the instance and the rows, so neither inst nor rs from above is used
      // for the answer.
      inst = TblGetInstance(table);
      r = Sx(RowSetIndexToNumber(inst->rows(), inst->upperLast));
      return true;
    case TBL_SetView:
      // Asking for the view already shown succeeds without ending the edit.
      if (wp == inst->viewKind) {
        r = TRUE;
        return true;
      }
      // The comma makes the answer TRUE once the edit has ended, whatever TblSetView returns.
      r = TblEndEdit(table) && (TblSetView(table, static_cast<WORD>(wp)), TRUE);
      return true;
    case TBL_GetLastValidation:
      r = inst->lastValidation;
      return true;
    case TBL_FetchTempRow: {
      // The temporary row becomes the context row before the hook runs, so that messages working
      // on the context row reach it during the fetch. Without a fetch hook the answer is 0.
      inst->contextRow = TBL_TempRow;
      auto fetch = inst->hook<TblFetchHook>(TBL_HookFetch);
      r = fetch ? fetch(TblControlId(table), table, static_cast<LONG>(lp)) : 0;
      return true;
    }
    case TBL_ProcessPending:
      TblProcessPendingRows(table);
      r = TblDefaultProc(table, TblGetInstance(table), msg, wp, lp);
      return true;
    case TBL_SetFormPos: {
      WORD column = static_cast<WORD>(wp);
      // The default state ends here even if the column is unknown, as it does when the message
      // goes to a column window.
      inst->flags5 &= ~TBF5_FormPosDefault;
      r = TblGetColumnRecord(table, &column) && TblSetFormPosition(table, column, HiRow(lp), LoRow(lp));
      return true;
    }
    case TBL_GetFormPos: {
      WORD column = static_cast<WORD>(wp);
      r = TblGetColumnRecord(table, &column) ? static_cast<LRESULT>(static_cast<DWORD>(TblGetFormPosition(table, column)))
                                             : 0;
      return true;
    }
    case TBL_GetFormPosDefault:
      // The answer is the flag's own bit, so callers should test it for nonzero and not compare it
      // with 1.
      r = inst->flags5 & TBF5_FormPosDefault;
      return true;
    case TBL_GetCellTypeSize:
    case TBL_GetCellTypeData:
    case TBL_GetCellTypeWord: {
      WORD column = static_cast<WORD>(wp);
      TblColumnRecord* col = TblGetColumnRecord(table, &column);
      if (!col) {
        r = 0;
      } else if (msg == TBL_GetCellTypeSize) {
        r = col->cellTypeSize;
      } else if (msg == TBL_GetCellTypeWord) {
        r = col->cellTypeWord;
      } else if (!col->cellTypeData || !lp) {
        r = FALSE;
      } else {
        // Copies cellTypeSize bytes with no limit from the caller, who must provide a buffer of
        // the size that TBL_GetCellTypeSize answers.
        std::memcpy(reinterpret_cast<void*>(lp), GlobalLock(col->cellTypeData), col->cellTypeSize);
        GlobalUnlock(col->cellTypeData);
        r = TRUE;
      }
      return true;
    }
    case TBL_SetCellType:
      r = TblSetCellType(table, static_cast<WORD>(wp), reinterpret_cast<const TblCellTypeRecord*>(lp));
      return true;
    case TBL_SwapRows:
      r = TblSwapRows(table, LoRow(lp), HiRow(lp));
      return true;
    case TBL_GetPendingFocusColumn: {
      // TBN_SetFocus asks for the pending next column, and other values for the pending previous
      // one; 0 means none is pending.
      WORD column = wp == TBN_SetFocus ? inst->pendingNextColumn : inst->pendingPrevColumn;
      r = column ? static_cast<LRESULT>(GetDlgItem(table, column)) : 0;
      return true;
    }
    case TBL_GetFocusCrossing:
      r = static_cast<LRESULT>(inst->focusCrossing);
      return true;
    case TBL_GetListViewByte:
      r = inst->listViewByte & 1;
      return true;
    case TBL_GetLeavingRow:
      r = Sx(RowSetIndexToNumber(rs, inst->pendingLeavingRow != static_cast<short>(0x8000) ? inst->pendingLeavingRow
                                                                                            : inst->contextRow));
      return true;
    default:
      return false;
  }
}

}  // namespace

// Offers the message to AnyState, then to LiveOnly if the table is live and has rows, and last to
// the default processing. The instance passed in must exist, because AnyState reads it without a
// check.
LRESULT TblDispatch(HWND table, TblInstance* inst, UINT msg, WPARAM wp, LPARAM lp) {
  LRESULT r = 0;
  if (AnyState(table, inst, msg, wp, lp, r)) return r;
  // The window and its instance are looked up again before the live messages, so that nothing
  // below works with a table that is gone.
  if (!IsWindow(table)) return 0;
  inst = TblGetInstance(table);
  if (!inst) return TblDefaultProc(table, nullptr, msg, wp, lp);
  if (inst->live() && inst->rows() && LiveOnly(table, inst, msg, wp, lp, r)) return r;
  return TblDefaultProc(table, TblGetInstance(table), msg, wp, lp);
}

// Fetches a row as if TBL_FetchRow had been sent, but calls TblFetchRow directly when nobody else
// could see the message. Any doubt about that leads to a real SendMessage.
LRESULT TblFetchRowMessage(HWND table, short row) {
  // A subclass, a hook that sees messages first (unless it said, for this
  // fill, that it leaves the fetch alone) or a view procedure other than
  // the list view's (which leaves the message to the table) could see the
  // message: it is sent then.
  TblInstance* inst = TblGetInstance(table);
  // A different window procedure means the table is subclassed, and a table that is not live would
  // not answer the message in LiveOnly; both cases send it.
  if (inst && inst->live() && inst->rows() && GetWindowProc(table) == TABLEWNDPROC) {
    auto pre = inst->hook<TblPreHook>(TBL_HookPreLive);
    // Asking the hook may run other code, so the instance, its live state and its rows are checked
    // once more before the direct call.
    if (pre && (!TblFillFetchPasses(table, pre) || !(inst = TblGetInstance(table)) || !inst->live() || !inst->rows()))
      return SendMessage(table, TBL_FetchRow, 0, static_cast<WORD>(row));
    auto view = inst->method<TblViewWndProc>(TVM_WndProc);
    if (!view || view == &TblListWndProc) return TblFetchRow(table, row);
  }
  // The cast to WORD leaves the high word of lp zero: row -5 travels as 0xFFFB, and LoRow turns it
  // back into -5.
  return SendMessage(table, TBL_FetchRow, 0, static_cast<WORD>(row));
}
