// The table's row operations: going live, fetching on demand, deferral,
// insert, delete, flags, selection, searches, the context row, the focus
// cell and focus row, the loaded range and the dynamic row count.
#include <algorithm>
#include <vector>

#include "platform/user/controls.h"
#include "table/tbl_hook_passes.h"
#include "table/tbl_internal.h"

// Set while TblFetchRow sets the context row and while the fetch hook or the parent fills it.
// TblRowInRange then starts no further fetch, and inserts and deletes send no range command of
// their own. It is one flag for all tables, so a fetch saves the old value and puts it back; a
// nested fetch thus leaves the outer one's state alone.
BOOL tblInFetch = FALSE;

namespace {

// The row is kept as a row set index, not as a row number: TblFetchRow queues the index, and
// TblProcessPendingRows turns it into a number just before the repaint.
struct PendingRow {
  HWND table;
  short row;
};
// Deferred fetches: rows waiting for hook slot 28 to allow fetching.
std::vector<PendingRow>* pendingRows = nullptr;

// Rows of the split pane have negative indexes counted up from ROWSET_SplitBias. TBL_TempRow is
// kept out, so it never counts as a split row.
bool IsSplit(short index) { return index < 0 && index != TBL_TempRow; }
// Gives a reference to the last index of the pane that holds the row.
short& PaneLast(TblInstance* inst, short index) { return IsSplit(index) ? inst->splitLast : inst->upperLast; }
bool Dynamic(TblInstance* inst) { return inst->flags3 & TBF3_Dynamic; }

}  // namespace

// Takes an index, not a number. The split pane is checked by its count: with 3 split rows,
// ROWSET_SplitBias to ROWSET_SplitBias + 2 pass. With fetchUpTo an upper row past a dynamic range
// is fetched for, which can run the application's code, so callers look the instance up again
// afterwards.
BOOL TblRowInRange(HWND table, short index, BOOL fetchUpTo) {
  TblInstance* inst = TblGetInstance(table);
  if (index == TBL_TempRow) return TRUE;
  if (IsSplit(index)) return index >= ROWSET_SplitBias && index < ROWSET_SplitBias + inst->splitRowCount;
  if (index >= inst->upperFirst && index <= inst->upperLast) return TRUE;
  if (index > inst->upperLast && Dynamic(inst) && fetchUpTo && !tblInFetch) {
    TblFetchUpTo(table, index);
    inst = TblGetInstance(table);
    // The range is tested again because the fetch may have found the end of the rows before this
    // index.
    return inst && index >= inst->upperFirst && index <= inst->upperLast;
  }
  return FALSE;
}

void TblRepaintRows(HWND table, short first, short last, int mode) {
  TblInstance* inst = TblGetInstance(table);
  if (auto m = inst ? inst->method<TblViewRepaintRows>(TVM_RepaintRows) : nullptr) m(table, first, last, mode, TRUE);
}

// The row is a number, and -1 means no row; a null column means no column. Row and column go to
// the view as two separate calls, told apart by the fourth argument.
void TblScrollIntoView(HWND table, short row, HWND column, int scrollMode) {
  TblInstance* inst = TblGetInstance(table);
  auto m = inst ? inst->method<TblViewScrollIntoViewProc>(TVM_ScrollIntoView) : nullptr;
  if (!m) return;
  if (row != -1 && inst->rows()) m(table, RowSetNumberToIndex(inst->rows(), row), 0, 2, scrollMode);
  if (column) m(table, 0, column, 3, scrollMode);
}

BOOL TblDestroyEditor(HWND table) {
  TblInstance* inst = TblGetInstance(table);
  if (!inst || !inst->editor) return TRUE;
  inst->flags1 |= TBF1_EditorDying;
  HWND editor = inst->editor, container = inst->editorContainer;
  // The fields are cleared before the windows are destroyed, so messages sent during the
  // destruction find no editor in the instance and a second call returns at once.
  inst->editor = inst->editorContainer = 0;
  DestroyWindow(editor);
  if (container) DestroyWindow(container);
  // The instance is looked up again, as destroying the windows can run code that ends the table.
  if ((inst = TblGetInstance(table))) inst->flags1 &= ~TBF1_EditorDying;
  return TRUE;
}

// Creates the row set on first need and keeps one that exists, so callers may call it repeatedly.
// The size and discard settings are read here once; a later change to them needs the row set
// destroyed first, as TblSetRowSetSize does.
BOOL TblMakeRowSet(HWND table) {
  TblInstance* inst = TblGetInstance(table);
  if (inst->rows()) return TRUE;
  RowSet* rs = RowSetCreate(table, static_cast<short>(inst->rowSetSize), (inst->flags3 & TBF3_OnlyDiscardable) != 0,
                            (inst->flags1 & TBF1_Discard) != 0, static_cast<WORD>(2 * inst->columnCount));
  if (!rs) return FALSE;
  TblGetInstance(table)->rowSet.set(rs);
  return TRUE;
}

// Needs a row set before the live flag goes on, so a failed creation leaves the table as it was.
BOOL TblGoLive(HWND table) {
  if (!TblMakeRowSet(table)) return FALSE;
  TblInstance* inst = TblGetInstance(table);
  inst->flags1 |= TBF1_Live;
  if (GetFocus() == table)
    inst->flags1 |= TBF1_FocusShown;
  else
    inst->flags1 &= ~TBF1_FocusShown;
  TblRepaintRows(table, 0, 0, 3);
  return TRUE;
}

// Drops the row set and returns both panes to empty. The cell and then the row are asked before
// any row is lost, and a refusal from either returns FALSE. A live table gets a new row set
// through TblGoLive; one that is not live stays without.
BOOL TblResetRows(HWND table) {
  TblInstance* inst = TblGetInstance(table);
  if (inst->editor) {
    if (!TblCellChangeAllowed(table, inst->focusColumn, inst->focusRow, 0, -1)) return FALSE;
    TblDestroyEditor(table);
  }
  inst = TblGetInstance(table);
  if (inst->rows() && !TblRowChangeAllowed(table, inst->focusRow, -1)) return FALSE;
  inst = TblGetInstance(table);
  if (RowSet* rs = inst->rows()) {
    RowSetDestroy(rs);
    inst->rowSet.set(nullptr);
  }
  TblForgetPendingRows();
  inst->upperTop = inst->contextRow = inst->focusRow = 0;
  inst->lastUpperFocus = inst->lastSplitFocus = 0;
  inst->focusColumn = 0;
  inst->splitRowCount = inst->dynamicPage = 0;
  inst->splitFirst = inst->splitTop = ROWSET_SplitBias;
  // An empty pane has its last index one below its first: here ROWSET_SplitBias - 1, and for the
  // upper pane 0 and -1.
  inst->splitLast = ROWSET_SplitBias - 1;
  inst->flags3 &= ~TBF3_Dynamic;
  // No row counted yet; the next row to fetch is rowsCounted + 1, which makes it index 0.
  inst->rowsCounted = -1;
  if (auto m = inst->method<TblViewReset>(TVM_Reset)) m(table);
  inst = TblGetInstance(table);
  inst->upperFirst = 0;
  inst->upperLast = -1;
  TblViewCommand(table, TVC_RangeChanged);
  inst = TblGetInstance(table);
  return inst->live() ? TblGoLive(table) : TRUE;
}

// Takes a row number and has its data filled once. The answer is TBL_RowFetched, TBL_RowDeleted, 0
// when the row cannot be reached or the table or its row set went away, or whatever other value
// the hook or parent gave.
int TblFetchRow(HWND table, short row) {
  TblInstance* inst = TblGetInstance(table);
  RowSet* rs = inst->rows();
  if (RowSetIsRemoved(rs, row)) return TBL_RowDeleted;
  BOOL wasInFetch = tblInFetch;
  // With the flag up, TblSetContextRow tests the range without fetching toward the row. A row past
  // the range fails here, which is why TblFetchUpTo widens the range first.
  tblInFetch = TRUE;
  BOOL ok = TblSetContextRow(table, row);
  tblInFetch = wasInFetch;
  if (!ok) return 0;
  inst = TblGetInstance(table);
  short index = RowSetNumberToIndex(rs, row);
  WORD old = 0;
  RowSetGetFlags(rs, index, &old);
  if (old & ROW_Fetched) return TBL_RowFetched;
  // Marked as fetched before the data is asked for, so a request for the same row from within the
  // hook returns at once instead of recursing.
  if (!RowSetSetFlags(rs, index, old | ROW_Fetched)) return 0;
  inst = TblGetInstance(table);
  inst->flags3 |= TBF3_Fetching;
  // A table window's end moves the serial: while it stands the table lives.
  DWORD serial = tblInstanceSerial;
  int answer;
  auto defer = inst->hook<TblDeferHook>(TBL_HookDefer);
  // A deferred row passes as fetched for now. TblProcessPendingRows later takes the flag off and
  // repaints the row, so that it can be asked for again.
  if (defer && defer()) {
    TblQueuePendingRow(table, index);
    answer = TBL_RowFetched;
  } else if (auto fetch = inst->hook<TblFetchHook>(TBL_HookFetch)) {
    tblInFetch = TRUE;
    answer = fetch(TblFillControlId(table), table, row);
    tblInFetch = wasInFetch;
  } else if (HWND parent = GetParent(table)) {
    tblInFetch = TRUE;
    // Without a fetch hook the parent is asked by message: the control id in wParam, the table in
    // the low word of lParam and the row number in the high word.
    answer = static_cast<int>(SendMessage(parent, WM_USER, static_cast<WPARAM>(TblControlId(table)),
                                          MAKELPARAM(table, row)));
    tblInFetch = wasInFetch;
  } else {
    answer = TBL_RowFetched;
  }
  // The hook or parent may have ended the table or reset its rows. The old row set pointer must
  // not be used then, so the fetch ends as failed before touching it.
  if ((serial != tblInstanceSerial && !IsWindow(table)) || !(inst = TblGetInstance(table)) || inst->rows() != rs)
    return 0;
  inst->flags3 &= ~TBF3_Fetching;
  // A row that was not filled gets its earlier flags back, so a later fetch asks for it again.
  if (answer != TBL_RowFetched) RowSetSetFlags(rs, index, old);
  if (answer == TBL_RowDeleted) {
    TblDeleteRow(table, row, 1, TRUE);
    return TBL_RowDeleted;
  }
  inst = TblGetInstance(table);
  // In a dynamic upper range a filled row raises the count, and another answer marks the end of
  // the rows. With rows up to index 41 counted and row 42 not there, the range ends at 41 and the
  // table stops being dynamic.
  if (Dynamic(inst) && !IsSplit(index)) {
    if (answer == TBL_RowFetched) {
      if (index > inst->rowsCounted) inst->rowsCounted = index;
      TblKeepDynamicRangeAhead(table);
    } else {
      inst->flags3 &= ~TBF3_Dynamic;
      inst->upperLast = inst->rowsCounted;
      TblViewCommand(table, TVC_RangeChanged);
      TblViewCommand(table, TVC_DynamicEnded);
    }
  }
  return answer == TBL_RowFetched ? TBL_RowFetched : answer;
}

// Widens a dynamic range so that it reaches about a page past what is shown. With 20 rows a page,
// a dynamicPage of 22, the top at 0, no hidden rows and a range ending at 21, the target is 20 +
// 22, and the range grows to 42. It never shrinks the range.
void TblKeepDynamicRangeAhead(HWND table) {
  TblInstance* inst = TblGetInstance(table);
  RowSet* rs = inst->rows();
  if (!Dynamic(inst) || !rs) return;
  auto rows = inst->method<TblViewRowsPerPage>(TVM_RowsPerPage);
  // Visual positions: the first and last visible rows, the last loaded row
  // and the highest row fetched so far.
  int top = RowSetIndexToVisual(rs, inst->upperTop);
  int last = top + (rows ? rows(table, 0) : 0);
  int end = inst->upperLast >= 0 ? RowSetIndexToVisual(rs, inst->upperLast) : -1;
  int known = inst->rowsCounted >= 0 ? RowSetIndexToVisual(rs, inst->rowsCounted) : -1;
  int page = std::max<int>(inst->dynamicPage, 1);
  int target = end;
  // With the top at 300, the range ending at 340 and the same page sizes, 300 + 150 is past both
  // 340 and 322 + 20, so the target is 450.
  if (top + top / 2 > end && top + top / 2 >= last + page)
    target = top + top / 2;  // far ahead: a long jump keeps the thumb near the mouse
  else if (end >= last + page)
    target = end >= known ? end : known + page;
  else
    target = last + page;
  // Rows past the last loaded one are not hidden yet: positions and entries
  // step alike. The row after the last one fetched stays in the range, so
  // that rows fetched in order (a background fill) can always go on: once
  // the rows counted reach the range's end it reaches a page past them, so
  // that a long fill changes the range (and its scroll bar) once a page.
  int want = inst->upperLast + (target - end);
  // Once index 42 is counted in a range ending at 42, the range goes on to 42 + 22 = 64, and the
  // rows from 43 to 63 then need no new range.
  if (want <= inst->rowsCounted) want = inst->rowsCounted + page;
  // Keeps the last index within the row set's entries, before the cast to short.
  want = std::min<int>(want, ROWSET_MaxEntries - 1);
  if (want <= inst->upperLast) return;
  inst->upperLast = static_cast<short>(want);
  if (!(inst->flags4 & TBF4_FillingDynamic)) TblViewCommand(table, TVC_RangeChanged);
}

// Fetches rows in order from the one after rowsCounted up to the index. TRUE does not prove that
// the row exists: the rows may have ended on the way, which also ends the loop, so TblRowInRange
// tests the range again.
BOOL TblFetchUpTo(HWND table, short index) {
  TblInstance* inst = TblGetInstance(table);
  while (inst && Dynamic(inst) && inst->rowsCounted < index) {
    short next = static_cast<short>(inst->rowsCounted + 1);
    short number = RowSetIndexToNumber(inst->rows(), next);
    // The range must include the row before TblFetchRow is called, or its context row would be
    // refused.
    if (inst->upperLast < next) inst->upperLast = next;
    int answer = TblFetchRow(table, number);
    inst = TblGetInstance(table);
    if (answer == 0) return FALSE;
    if (answer == TBL_RowDeleted) {
      if (next == index) return FALSE;
      // A deleted row moves the later ones down by one, so the wanted row does too: aiming for
      // index 7, a deletion at 5 makes the goal 6. If the wanted row itself was deleted the search
      // fails.
      --index;
    }
  }
  return inst != nullptr;
}

// The list's existence means a TBL_ProcessPending message is under way. The first row makes the
// list and posts it; later rows, from other tables too, join without a message of their own.
void TblQueuePendingRow(HWND table, short row) {
  bool made = pendingRows == nullptr;
  if (made) pendingRows = new std::vector<PendingRow>;
  pendingRows->push_back({table, row});
  if (made) PostMessage(table, TBL_ProcessPending, 0, 0);
}

void TblForgetPendingRows() {
  // Rows of tables whose row set is gone are dropped when processed.
}

// Handles the rows of all tables in the list, whichever table got the message. If the hook still
// defers, the list stays and the message is posted again.
void TblProcessPendingRows(HWND table) {
  if (!pendingRows) return;
  TblInstance* inst = TblGetInstance(table);
  auto defer = inst ? inst->hook<TblDeferHook>(TBL_HookDefer) : nullptr;
  if (defer && defer()) {
    PostMessage(table, TBL_ProcessPending, 0, 0);
    return;
  }
  std::vector<PendingRow>* rows = pendingRows;
  // The list is detached before the loop, since the repaint messages may queue rows again. Those
  // start a new list with its own message, and the one being walked does not change.
  pendingRows = nullptr;
  for (const PendingRow& p : *rows) {
    TblInstance* owner = TblGetInstance(p.table);
    // Drops the rows of tables that have since gone or lost their row set.
    if (!owner || !owner->rows()) continue;
    // Without the flag taken off, TblFetchRow would return early and the row would stay unfilled.
    RowSetChangeFlags(owner->rows(), p.row, ROW_Fetched, FALSE);
    short number = RowSetIndexToNumber(owner->rows(), p.row);
    SendMessage(p.table, TBL_RepaintRows, 0, MAKELPARAM(number, number));
  }
  delete rows;
}

// Takes a row number and returns the number of the new row, or TBL_TempRow on failure. The new row
// becomes the context row, ready for its cells to be set.
short TblInsertRow(HWND table, short row) {
  TblInstance* inst = TblGetInstance(table);
  // Any table with a row set: a design table's sample row is one.
  if (!inst->rows()) return TBL_TempRow;
  RowSet* rs = inst->rows();
  short i = RowSetNumberToIndex(rs, row);
  // The two special values add a row at the end or the top without ending an edit. They also
  // repaint just that row, and just when the row header is visible; other inserts repaint from the
  // row to the pane's end.
  bool special = row == TBL_MaxRow || row == TBL_MinRow;
  if (row == TBL_MinRow) i = 0;
  if (!IsSplit(i)) {
    if (i > inst->upperLast) {
      if (Dynamic(inst)) TblCountRows(table);
      inst = TblGetInstance(table);
      // A position past the end becomes an append: with the last index at 9, a request for 50
      // inserts at 10. A dynamic table is counted to its end first, so that the append lands after
      // the real last row.
      if (i > inst->upperLast) i = static_cast<short>(inst->upperLast + 1);
    }
  } else if (i >= ROWSET_SplitBias + inst->splitRowCount) {
    i = static_cast<short>(ROWSET_SplitBias + inst->splitRowCount);
  }
  // The focus is affected when it lies at or after the new row in the same pane; inserting in one
  // pane does not move the other's indexes.
  bool focusAfter = inst->focusRow >= i && IsSplit(inst->focusRow) == IsSplit(i);
  if (!special && focusAfter) {
    if (!TblEndEdit(table)) return TBL_TempRow;
    TblFocusFrame(table, 0, 0);
  }
  inst = TblGetInstance(table);
  if (!RowSetInsert(rs, i, ROW_New)) return TBL_TempRow;
  inst = TblGetInstance(table);
  if (IsSplit(i)) {
    ++inst->splitRowCount;
    ++inst->splitLast;
  } else if (!Dynamic(inst)) {
    ++inst->upperLast;
  } else {
    ++inst->upperLast;
    // The inserted row is counted as well, so rowsCounted + 1 still names the next row to fetch.
    ++inst->rowsCounted;
  }
  inst->contextRow = i;
  short number = RowSetIndexToNumber(rs, i);
  // The pane's scroll bar follows its rows.
  if (!tblInFetch) TblViewCommand(table, TVC_RangeChanged);
  inst = TblGetInstance(table);
  if (!special)
    TblRepaintRows(table, i, PaneLast(inst, i), 1);
  else if (inst->rowHeaderFlags & TBL_RowHdr_Visible)
    TblRepaintRows(table, i, i, 2);
  inst = TblGetInstance(table);
  if (focusAfter) {
    short first = IsSplit(i) ? ROWSET_SplitBias : 0;
    // The focus follows its row: inserting at 4 with the focus on 6 gives 7. With both on the
    // pane's first index the focus stays there, and so lands on the new row.
    if (inst->focusRow != first || i != first) ++inst->focusRow;
    TblFocusFrame(table, 0, 1);
  }
  return number;
}

// Takes a row number. It fails on a row already removed, one outside the range, or one whose open
// edit will not end. The temporary row skips the range, focus and repaint steps, since it belongs
// to neither pane.
BOOL TblDeleteRow(HWND table, short row, WORD mode, BOOL repaint) {
  TblInstance* inst = TblGetInstance(table);
  RowSet* rs = inst->rows();
  if (RowSetIsRemoved(rs, row)) return FALSE;
  short i = RowSetNumberToIndex(rs, row);
  if (i != TBL_TempRow && !TblRowInRange(table, i, !tblInFetch)) return FALSE;
  inst = TblGetInstance(table);
  if (i == inst->focusRow && inst->focusColumn && !tblInFetch && !TblEndEdit(table)) return FALSE;
  inst = TblGetInstance(table);
  bool focusAfter = i != TBL_TempRow && inst->focusRow >= i && IsSplit(inst->focusRow) == IsSplit(i);
  // The focus frame is taken off while the indexes still match the screen, and drawn again once
  // the focus has its new row.
  if (focusAfter) TblFocusFrame(table, 0, 0);
  if (!RowSetDelete(rs, i, mode)) return FALSE;
  inst = TblGetInstance(table);
  if (i != TBL_TempRow) {
    if (IsSplit(i)) {
      --inst->splitRowCount;
      --inst->splitLast;
    } else {
      --inst->upperLast;
      // Mode bit 1 marks a row that was never counted, as when TblFetchRow is told that the row is
      // deleted. With rowsCounted 4 and row 5 deleted during its fetch, the range loses a row but
      // the count stays 4.
      if (Dynamic(inst) && !(mode & 1)) --inst->rowsCounted;
    }
  }
  if (inst->upperLast < 0 && inst->splitRowCount == 0) RowSetClearRemoved(rs);
  // Another row may now have the deleted index, so the context row must not go on pointing there.
  inst->contextRow = TBL_TempRow;
  if (i != TBL_TempRow && !tblInFetch) TblViewCommand(table, TVC_RangeChanged);
  inst = TblGetInstance(table);
  // PaneLast has already dropped by one, so one more row is repainted: deleting 4 from rows 0 to 9
  // repaints 4 to 9, which covers the place the last row left.
  if (repaint && i != TBL_TempRow) TblRepaintRows(table, i, PaneLast(inst, i) + 1, 1);
  inst = TblGetInstance(table);
  if (i == TBL_TempRow) return TRUE;
  short first = IsSplit(i) ? ROWSET_SplitBias : 0;
  bool empty = IsSplit(i) ? inst->splitRowCount == 0 : inst->upperLast < inst->upperFirst;
  if (empty && IsSplit(inst->focusRow) == IsSplit(i)) {
    inst->focusRow = 0;
  } else if (focusAfter && inst->focusRow != first) {
    short at = inst->focusRow;
    short found = first;
    for (short k = static_cast<short>(at - 1); k >= first; --k) {
      WORD flags = 0;
      RowSetGetFlags(rs, k, &flags);
      if (!(flags & ROW_Hidden)) {
        found = k;
        break;
      }
    }
    // A focus after the deleted row stays on its own row, so 7 becomes 6 when 3 is deleted. A
    // focus on the deleted row goes to the nearest row above that is not hidden, or to the pane's
    // first row if there is none.
    inst->focusRow = at > i ? static_cast<short>(at - 1) : found;
  }
  if (focusAfter) TblFocusFrame(table, 0, 1);
  return TRUE;
}

BOOL TblQueryRowFlags(HWND table, short row, WORD flags) {
  TblInstance* inst = TblGetInstance(table);
  RowSet* rs = inst->rows();
  if (!rs || RowSetIsRemoved(rs, row)) return FALSE;
  WORD f = 0;
  RowSetGetFlags(rs, RowSetNumberToIndex(rs, row), &f);
  // One of the asked flags is enough; they need not all be set.
  return (f & flags) != 0;
}

// TRUE also when there is nothing to paint: the table is not visible, the row is hidden or the
// view has no such method. FALSE means that the view's method failed, and TblSetRowFlags then
// takes the selection change back.
BOOL TblInvertRowHighlight(HWND table, HDC dc, short index) {
  TblInstance* inst = TblGetInstance(table);
  WORD flags = 0;
  RowSetGetFlags(inst->rows(), index, &flags);
  auto m = inst->method<TblViewRowHighlight>(TVM_RowHighlight);
  if (!IsWindowVisible(table) || (flags & ROW_Hidden) || !m) return TRUE;
  if (!m(table, dc, index)) return FALSE;
  if ((inst = TblGetInstance(table))) RowSetChangeFlags(inst->rows(), index, ROW_Highlighted, TRUE);
  return TRUE;
}

BOOL TblSetRowFlags(HWND table, short row, WORD flags, BOOL set) {
  TblInstance* inst = TblGetInstance(table);
  RowSet* rs = inst->rows();
  if (RowSetIsRemoved(rs, row)) return FALSE;
  // Selecting or hiding a row ends an open edit first. TblEndEdit itself selects the row through
  // this method, but by then focusColumn is 0, so the inner call returns at once.
  if ((flags & (ROW_Selected | ROW_Hidden)) && !inst->paintDc && !TblEndEdit(table)) return FALSE;
  inst = TblGetInstance(table);
  short i = RowSetNumberToIndex(rs, row);
  WORD old = 0;
  RowSetGetFlags(rs, i, &old);
  // Hiding a hidden row reports failure, so a caller can tell that nothing changed. This tests the
  // flags as passed, before the mask below.
  if (set && (flags & ROW_Hidden) && (old & ROW_Hidden)) return FALSE;
  flags &= ROW_SettableFlags;
  WORD now = set ? old | flags : old & ~flags;
  // A row being hidden loses its selection in the same step, even if the caller asked for both.
  if ((now & ROW_Hidden) && !(old & ROW_Hidden)) now &= ~ROW_Selected;
  if (!RowSetSetFlags(rs, i, now)) return FALSE;
  inst = TblGetInstance(table);
  if ((now ^ old) & ROW_Hidden) {
    short from = i;
    // The focus may not stay on a hidden row. It moves to the nearest shown row above, or to the
    // pane's first, and the repaint then starts from there.
    if ((now & ROW_Hidden) && inst->focusRow == i) {
      short first = IsSplit(i) ? ROWSET_SplitBias : 0, found = first;
      for (short k = static_cast<short>(i - 1); k >= first; --k) {
        WORD f = 0;
        RowSetGetFlags(rs, k, &f);
        if (!(f & ROW_Hidden)) {
          found = k;
          break;
        }
      }
      TblSetFocusRowField(table, found);
      from = found;
    }
    TblViewCommand(table, TVC_RangeChanged);
    inst = TblGetInstance(table);
    if (!inst->paintDc) TblRepaintRows(table, from, PaneLast(inst, i), 1);
  }
  // When a row stops being edited, its cells' changed marks go too. An editor open on it has its
  // modify flag cleared, so its text no longer counts as a change.
  if ((old & ROW_Edited) && !(now & ROW_Edited)) {
    TblSetCellChanged(table, i, 0xFFFF, FALSE);
    inst = TblGetInstance(table);
    if (inst->editor && inst->focusRow == i) SendMessage(inst->editor, EM_SETMODIFY, 0, 0);
  }
  // The highlight is inverted, not drawn outright, so it may run just when the selection really
  // changed and the row was shown both before and after.
  if (((now ^ old) & ROW_Selected) && !(now & ROW_Hidden) && !(old & ROW_Hidden)) {
    if (!TblInvertRowHighlight(table, 0, i)) {
      // Just the selection bit goes back to its old value; other flags changed by this call stay.
      RowSetSetFlags(rs, i, (now & ~ROW_Selected) | (old & ROW_Selected));
      return FALSE;
    }
  }
  return TRUE;
}

namespace {
// The rows of both panes in table order: the split rows, then the upper
// rows of the loaded range (while the count is dynamic, fetched on the way).
bool Meets(RowSet* rs, short i, const TblRowSearch* s) {
  // One flag of flagsOn is enough, while no flag of flagsOff may be set. A flagsOn of 0 accepts
  // rows whatever they have set.
  WORD f = 0;
  RowSetGetFlags(rs, i, &f);
  return (s->flagsOn == 0 || (f & s->flagsOn)) && !(f & s->flagsOff);
}
}  // namespace

// Searches after search->row and writes the number of the match back, so repeated calls walk all
// matches. TBL_MinRow starts from the very first row. On FALSE the row is left as it was.
BOOL TblFindNextRow(HWND table, TblRowSearch* search) {
  TblInstance* inst = TblGetInstance(table);
  RowSet* rs = inst->rows();
  short i = RowSetNumberToIndex(rs, search->row);
  short splitEnd = static_cast<short>(ROWSET_SplitBias + inst->splitRowCount);
  short at;
  if (i == TBL_MinRow)
    at = inst->splitRowCount ? ROWSET_SplitBias : 0;
  else
    at = static_cast<short>(i + 1);
  for (;;) {
    // With 2 split rows the order is ROWSET_SplitBias, ROWSET_SplitBias + 1, then 0, 1 and on.
    if (IsSplit(at) && at >= splitEnd) at = 0;
    if (!IsSplit(at) && !TblRowInRange(table, at, TRUE)) return FALSE;
    if (Meets(rs, at, search)) {
      search->row = RowSetIndexToNumber(rs, at);
      return TRUE;
    }
    ++at;
  }
}

// The reverse walk: the upper rows downward, then the split rows from their last. TBL_MaxRow
// starts after the last row, which in a dynamic table first has to be counted.
BOOL TblFindPrevRow(HWND table, TblRowSearch* search) {
  TblInstance* inst = TblGetInstance(table);
  RowSet* rs = inst->rows();
  short i = RowSetNumberToIndex(rs, search->row);
  if (i == TBL_MaxRow) {
    if (Dynamic(inst)) TblCountRows(table);
    inst = TblGetInstance(table);
    i = static_cast<short>(inst->upperLast + 1);
  }
  short splitEnd = static_cast<short>(ROWSET_SplitBias + inst->splitRowCount);
  short at = static_cast<short>(i - 1);
  if (i == TBL_MinRow || i == ROWSET_SplitBias) return FALSE;
  // A start beyond the end is brought back to the last loaded row.
  if (!IsSplit(i) && i > inst->upperLast + 1) at = inst->upperLast;
  for (;;) {
    // Bridges the gap between the panes: with 2 split rows, stepping from 0 to -1 lands on
    // ROWSET_SplitBias + 1. Without split rows it lands just below ROWSET_SplitBias, and the next
    // test ends the search.
    if (at >= splitEnd && at < inst->upperFirst) at = static_cast<short>(splitEnd - 1);
    if (IsSplit(at) && (at < ROWSET_SplitBias || at >= splitEnd)) return FALSE;
    if (Meets(rs, at, search)) {
      search->row = RowSetIndexToNumber(rs, at);
      return TRUE;
    }
    --at;
  }
}

// Takes a row number and stores its index. In a dynamic table this may fetch every row up to it,
// unless a fetch is already running.
BOOL TblSetContextRow(HWND table, short row) {
  TblInstance* inst = TblGetInstance(table);
  RowSet* rs = inst->rows();
  if (!rs || RowSetIsRemoved(rs, row)) return FALSE;
  short i = RowSetNumberToIndex(rs, row);
  if (!TblRowInRange(table, i, TRUE)) return FALSE;
  inst = TblGetInstance(table);
  inst->contextRow = i;
  TblViewCommand(table, TVC_ContextRow);
  return TRUE;
}

// Marks the row as fetched without asking the hook or the parent, for a caller that supplies the
// data itself.
BOOL TblSetContextRowFetched(HWND table, short row) {
  if (!TblSetContextRow(table, row)) return FALSE;
  TblInstance* inst = TblGetInstance(table);
  RowSet* rs = inst->rows();
  WORD flags = 0;
  RowSetGetFlags(rs, inst->contextRow, &flags);
  if (flags & ROW_Fetched) return TRUE;
  if (RowSetSetFlags(rs, inst->contextRow, flags | ROW_Fetched)) return TRUE;
  // The owner is told that the row set is full and can make room during the notification; the flag
  // is then tried once more.
  TblNotifyOwner(table, TBN_RowSetFull, -1);
  inst = TblGetInstance(table);
  return RowSetSetFlags(rs, inst->contextRow, flags | ROW_Fetched);
}

// Sets the field, remembers it as its pane's last focus, then tells the view the old index and the
// owner that the focus moved. It draws no focus frame, asks no permission and closes no editor;
// callers see to those.
void TblSetFocusRowField(HWND table, short index) {
  TblInstance* inst = TblGetInstance(table);
  short old = inst->focusRow;
  inst->focusRow = index;
  if (IsSplit(index))
    inst->lastSplitFocus = index;
  else
    inst->lastUpperFocus = index;
  TblViewCommand(table, TVC_FocusRow, static_cast<WORD>(old));
  TblNotifyOwner(table, TBN_FocusRowChanged, -1);
}

// The common path for moving the focus, with a null column for a row alone. It checks the target,
// fetches the row, asks whether the old cell may be left, closes the editor, moves the focus and
// opens a new editor. *refused is TRUE just when leaving the old cell was denied, which tells that
// from a bad target.
BOOL TblSetFocusCell(HWND table, short index, HWND column, short selStart, short selEnd, BOOL mouse, BOOL* refused) {
  if (refused) *refused = FALSE;
  TblInstance* inst = TblGetInstance(table);
  RowSet* rs = inst->rows();
  WORD flags = 0;
  RowSetGetFlags(rs, index, &flags);
  // A bad target still gives the keyboard focus to the table, unless TBF4_KillEdit is set.
  auto fail = [&]() {
    TblInstance* i2 = TblGetInstance(table);
    if (i2 && !(i2->flags4 & TBF4_KillEdit) && GetFocus() != table) SetFocus(table);
    return FALSE;
  };
  if ((column && !IsWindow(column)) || (flags & ROW_Hidden) || !TblRowInRange(table, index, TRUE)) return fail();
  inst = TblGetInstance(table);
  WORD columnId = column ? static_cast<WORD>(GetDlgCtrlID(column)) : 0;
  bool selectRow = false;
  if (columnId) {
    TblColumnRecord* col = TblGetColumnRecord(table, &columnId);
    if (!col) return fail();
    if (!(LOWORD(col->flags) & COL_Editable)) {
      // The next editable column of the row, else the row is selected.
      int from = TblColumnPosition(table, columnId);
      WORD* order = TblColumnOrder(table);
      WORD next = 0;
      // Looks to the right in display order, not in order of creation. If the columns show as 3,
      // 1, 2 and column 3 is not editable, column 1 is tried next, then 2.
      for (int p = from + 1; p < inst->columnCount && !next; ++p) {
        WORD flags = LOWORD(inst->columns()[order[p]].flags);
        if ((flags & COL_Visible) && (flags & COL_Editable)) next = static_cast<WORD>(TBL_ColumnId + order[p]);
      }
      if (next) {
        columnId = next;
        column = GetDlgItem(table, next);
      } else {
        selectRow = true;
      }
    }
  }
  short number = RowSetIndexToNumber(rs, index);
  // The row is filled before its cell is focused, so the editor does not open on data still to
  // come.
  if (TblFetchRow(table, number) != TBL_RowFetched) return fail();
  inst = TblGetInstance(table);
  int allowed = TblCellChangeAllowed(table, inst->focusColumn, inst->focusRow, selectRow ? 0 : columnId, index);
  if (!allowed) {
    if (refused) *refused = TRUE;
    return FALSE;
  }
  inst = TblGetInstance(table);
  // Answers 2 and 3 let the move go on with the editor's modify flag cleared; 3 also drops the
  // table's own marks that the text was changed.
  if ((allowed == 2 || allowed == 3) && inst->editor) SendMessage(inst->editor, EM_SETMODIFY, 0, 0);
  if (allowed == 3) inst->flags2 &= ~TBF2_EditChanged, inst->flags3 &= ~TBF3_TextSetWhileEditing;
  if (inst->editor) {
    // The cell is already being edited: it takes the keyboard focus and, if given, a selection,
    // and its text is not loaded anew.
    if (inst->focusColumn == columnId && inst->focusRow == index && !selectRow) {
      SetFocus(inst->editor);
      if (selStart >= 0) SendMessage(inst->editor, EM_SETSEL, 0, MAKELPARAM(selStart, selEnd));
      return TRUE;
    }
    // The move is noted before the editor goes, while focusColumn and focusRow still name the cell
    // being left.
    inst->pendingPrevColumn = inst->focusColumn;
    inst->pendingNextColumn = columnId;
    inst->pendingNextRow = index;
    inst->pendingLeavingRow = inst->focusRow;
    TblDestroyEditor(table);
    inst = TblGetInstance(table);
    inst->contextRow = index;
  }
  // The row field is set just on a real change, so moving between cells of one row sends no focus
  // row notification.
  if (index != inst->focusRow) {
    TblFocusFrame(table, 0, 0);
    TblSetFocusRowField(table, index);
  } else {
    TblFocusFrame(table, 0, 0);
  }
  inst = TblGetInstance(table);
  inst->focusColumn = selectRow ? 0 : columnId;
  TblScrollIntoView(table, number, selectRow ? 0 : column, TBL_AutoScroll);
  if (selectRow) RowSetChangeFlags(rs, index, ROW_Selected, TRUE);
  TblFocusFrame(table, 0, 1);
  inst = TblGetInstance(table);
  if (inst->focusColumn) {
    TblColumnRecord& col = inst->column(inst->focusColumn);
    // The column's data type picks the editor. Columns of other types keep the focus without one.
    if (col.dataType == COL_DataText) return TblBeginCellEdit(table, index, inst->focusColumn, mouse, selStart, selEnd);
    if (col.dataType == COL_DataLong || col.dataType == COL_DataPainted)
      return TblBeginLongCellEdit(table, index, inst->focusColumn, mouse);
    return TRUE;
  }
  if (GetFocus() != table && !(inst->flags4 & TBF4_KillEdit)) SetFocus(table);
  return TRUE;
}

// Takes a row number where TblSetFocusCell takes an index, and refuses removed and hidden rows
// before anything moves. On success the focused row is also the context row.
BOOL TblFocusCellMessage(HWND table, const TblFocusRecord* record) {
  TblInstance* inst = TblGetInstance(table);
  RowSet* rs = inst->rows();
  if (RowSetIsRemoved(rs, record->row)) return FALSE;
  short index = RowSetNumberToIndex(rs, record->row);
  WORD flags = 0;
  RowSetGetFlags(rs, index, &flags);
  if (flags & ROW_Hidden) return FALSE;
  if (!TblSetFocusCell(table, index, record->column, record->selStart, record->selEnd, FALSE, nullptr)) return FALSE;
  if ((inst = TblGetInstance(table))) inst->contextRow = index;
  return TRUE;
}

// Focuses a row with no cell in it. Passing no column makes TblSetFocusCell close an open editor
// and set focusColumn to 0, which TblEndEdit relies on.
BOOL TblFocusRowOnly(HWND table, short row) {
  TblInstance* inst = TblGetInstance(table);
  RowSet* rs = inst->rows();
  if (RowSetIsRemoved(rs, row)) return FALSE;
  short index = RowSetNumberToIndex(rs, row);
  WORD flags = 0;
  RowSetGetFlags(rs, index, &flags);
  if (flags & ROW_Hidden) return FALSE;
  if (!TblSetFocusCell(table, index, 0, -1, -1, FALSE, nullptr)) return FALSE;
  if ((inst = TblGetInstance(table))) inst->contextRow = index;
  return TRUE;
}

// Moves the focus to a whole row and updates the selection by the control and shift states. The
// open cell and then the row being left can each refuse the move. With control and multiple
// selection the row's selection is left alone here.
BOOL TblSetFocusRow(HWND table, short index, int scrollMode, BOOL control, BOOL shift, int select) {
  TblInstance* inst = TblGetInstance(table);
  RowSet* rs = inst->rows();
  WORD flags = 0;
  RowSetGetFlags(rs, index, &flags);
  if ((flags & ROW_Hidden) || !TblRowInRange(table, index, TRUE)) {
    if (GetFocus() != table) SetFocus(table);
    return FALSE;
  }
  inst = TblGetInstance(table);
  if (inst->editor) {
    if (!TblCellChangeAllowed(table, inst->focusColumn, inst->focusRow, 0, index)) return FALSE;
    TblDestroyEditor(table);
    inst = TblGetInstance(table);
  }
  if (index != inst->focusRow && !TblRowChangeAllowed(table, inst->focusRow, index)) return FALSE;
  TblFocusFrame(table, 0, 0);
  inst = TblGetInstance(table);
  // Here -1 means to toggle. The flags were read at the start, so the row's state from before
  // TblClearSelection counts.
  if (select == -1) select = (flags & ROW_Selected) ? 0 : 1;
  bool single = inst->flags4 & TBF4_SingleSelection;
  if ((!control && !shift) || single) TblClearSelection(table, 0);
  short number = RowSetIndexToNumber(rs, index);
  TblScrollIntoView(table, number, 0, scrollMode);
  if (!control || single) {
    // Deselects just when select is 0, shift is TRUE and several rows may be selected. A plain
    // call on a selected row toggles select to 0, but shift is 0 as well, so the row ends
    // selected.
    int value = (single || select || shift == select) ? 1 : select;
    TblSetRowFlags(table, number, ROW_Selected, value);
  }
  return TblFocusRowOnly(table, number);
}

// Leaves the focused cell but keeps the focus on its row, which becomes selected. TRUE also when
// no cell has the focus; FALSE when the cell would not be left, and callers then give up their own
// change.
BOOL TblEndEdit(HWND table) {
  TblInstance* inst = TblGetInstance(table);
  if (!inst || !inst->focusColumn || !inst->rows()) return TRUE;
  // Kept for the notification, as TblFocusRowOnly sets focusColumn to 0.
  WORD old = inst->focusColumn;
  short number = RowSetIndexToNumber(inst->rows(), inst->focusRow);
  if (!TblFocusRowOnly(table, number)) return FALSE;
  inst = TblGetInstance(table);
  // Painting at once is skipped while the table is being painted or a row is being fetched.
  if (!inst->paintDc && !(inst->flags3 & TBF3_Fetching)) UpdateWindow(table);
  TblSetRowFlags(table, number, ROW_Selected, TRUE);
  TblNotifyOwner(table, TBN_EditEnded, GetDlgItem(table, old));
  return TRUE;
}

// Mode 0 clears the selected rows, 1 the selected columns and 2 both.
BOOL TblClearSelection(HWND table, int mode) {
  TblInstance* inst = TblGetInstance(table);
  if ((mode == 0 || mode == 2) && inst->live() && inst->rows()) {
    RowSet* rs = inst->rows();
    bool single = inst->flags4 & TBF4_SingleSelection;
    for (short i = TBL_MinRow; RowSetNextRow(rs, &i, ROW_Selected, 0);) {
      WORD flags = 0;
      RowSetGetFlags(rs, i, &flags);
      // With single selection, a row that is neither focused nor highlighted just loses its flag.
      // Other rows lose it when their highlight could be inverted, so flag and screen stay in
      // step.
      if ((single && i != inst->focusRow && !(flags & ROW_Highlighted)) || TblInvertRowHighlight(table, 0, i))
        RowSetSetFlags(rs, i, flags & ~ROW_Selected);
      inst = TblGetInstance(table);
    }
  }
  if (mode == 1 || mode == 2) {
    // The view is called before the loop, while the COL_Selected flags still tell which columns
    // are selected.
    if (auto m = inst->method<TblViewColumnHighlight>(TVM_ColumnHighlight)) m(table, 0);
    inst = TblGetInstance(table);
    for (WORD i = 0; i < inst->columnCount; ++i) inst->columns()[i].flags &= ~static_cast<DWORD>(COL_Selected);
  }
  return TRUE;
}

// The sign of first picks the pane, with TBL_MinRow taken as the upper one. The limits are clamped
// so that an empty range has its last row one below its first.
BOOL TblSetRange(HWND table, short first, short last) {
  TblInstance* inst = TblGetInstance(table);
  RowSet* rs = inst->rows();
  bool split = first < 0 && first != TBL_MinRow ? true : false;
  if (split) {
    first = std::max<short>(first, ROWSET_SplitBias);
    last = std::max<short>(last, ROWSET_SplitBias - 1);
  } else {
    first = std::max<short>(first, 0);
    last = std::max<short>(last, -1);
  }
  first = RowSetNumberToIndex(rs, first);
  last = RowSetNumberToIndex(rs, last);
  if (split) {
    if (first > inst->splitFirst || inst->splitFirst == 0) inst->splitFirst = first;
    inst->splitLast = last;
    // A last index of ROWSET_SplitBias + 2 gives 3 rows, and ROWSET_SplitBias - 1 gives none.
    inst->splitRowCount = static_cast<short>(std::max(0, last - ROWSET_SplitBias + 1));
  } else {
    if (first > inst->upperFirst) inst->upperFirst = first;
    inst->upperLast = last;
  }
  TblViewCommand(table, TVC_RangeChanged);
  inst = TblGetInstance(table);
  short top = split ? inst->splitTop : inst->upperTop;
  // If the top row fell outside the new range, the view scrolls to the new last row, or to the
  // pane's first when the range is empty. This waits while the table is being painted.
  if ((top < (split ? inst->splitFirst : inst->upperFirst) || top > last) && !inst->paintDc)
    TblScrollIntoView(table, RowSetIndexToNumber(rs, std::max<short>(last, split ? ROWSET_SplitBias : 0)), 0,
                      TBL_ScrollBottom);
  return TRUE;
}

BOOL TblStartDynamicCount(HWND table) {
  TblInstance* inst = TblGetInstance(table);
  auto rows = inst->method<TblViewRowsPerPage>(TVM_RowsPerPage);
  inst->flags3 |= TBF3_Dynamic;
  inst->rowsCounted = -1;
  // Two rows more than a page: with 20 rows shown, 22 are fetched and the range first ends at
  // index 21.
  inst->dynamicPage = static_cast<short>((rows ? rows(table, 0) : 0) + 2);
  inst->flags4 |= TBF4_FillingDynamic;
  inst->upperLast = static_cast<short>(inst->dynamicPage - 1);
  inst->flags4 &= ~TBF4_FillingDynamic;
  // Fetch page by page until the view is full or the count ends.
  int page = inst->dynamicPage;
  while ((inst = TblGetInstance(table)) && Dynamic(inst) && inst->rowsCounted + 1 < page) {
    short before = inst->rowsCounted;
    TblFetchUpTo(table, static_cast<short>(page - 1));
    inst = TblGetInstance(table);
    // Stops when a round counted no new row, as a failing fetch would otherwise repeat forever.
    if (!inst || inst->rowsCounted == before) break;
  }
  TblViewCommand(table, TVC_RangeChanged);
  return TRUE;
}

// Ends the dynamic state with a known last row. The hook's count is taken if it gives one, 10 rows
// making the last index 9 and 0 making it -1. Otherwise the rows are fetched one by one to the
// end, which can be slow on a large table.
BOOL TblCountRows(HWND table) {
  TblInstance* inst = TblGetInstance(table);
  if (!Dynamic(inst)) return TRUE;
  auto hook = inst->hook<TblRowCountHook>(TBL_HookRowCount);
  LONG count = hook ? hook(table) : -1;
  inst = TblGetInstance(table);
  if (count >= 0) {
    inst->flags3 &= ~TBF3_Dynamic;
    inst->upperLast = static_cast<short>(std::min<LONG>(count, ROWSET_MaxEntries) - 1);
    TblViewCommand(table, TVC_RangeChanged);
    TblViewCommand(table, TVC_DynamicEnded);
    return TRUE;
  }
  TblFetchUpTo(table, ROWSET_MaxEntries - 1);
  inst = TblGetInstance(table);
  // Still dynamic after the fetch means that it failed or ran out of entries; the rows counted so
  // far then become the range. Had the rows ended normally, TblFetchRow would have done this
  // already.
  if (Dynamic(inst)) {
    inst->flags3 &= ~TBF3_Dynamic;
    inst->upperLast = inst->rowsCounted;
    TblViewCommand(table, TVC_DynamicEnded);
  }
  return TRUE;
}

// The row set gets its size when created, so the old one and its rows are discarded. Both
// questions come first, and a refusal leaves the rows and settings as they were.
BOOL TblSetRowSetSize(HWND table, WORD size, BOOL goLive, BOOL discard) {
  TblInstance* inst = TblGetInstance(table);
  if (inst->editor && !TblCellChangeAllowed(table, inst->focusColumn, inst->focusRow, 0, -1)) return FALSE;
  inst = TblGetInstance(table);
  if (!TblRowChangeAllowed(table, inst->focusRow, -1)) return FALSE;
  TblDestroyEditor(table);
  inst = TblGetInstance(table);
  if (RowSet* rs = inst->rows()) {
    RowSetDestroy(rs);
    inst->rowSet.set(nullptr);
  }
  inst->rowSetSize = size;
  if (discard)
    inst->flags1 |= TBF1_Discard;
  else
    inst->flags1 &= ~TBF1_Discard;
  if (goLive) {
    inst->flags1 |= TBF1_Live;
  }
  // By now neither editor nor row set is left, so the reset asks nothing again. It makes the new
  // row set, with the size just stored, if the table is live.
  return TblResetRows(table);
}

// The rows go straight to the row set. Nothing is repainted here, and the focus and context row
// keep their indexes.
BOOL TblSwapRows(HWND table, short a, short b) {
  TblInstance* inst = TblGetInstance(table);
  return RowSetSwap(inst->rows(), a, b);
}
