// The list view in its least form: a title band and one line per visible
// row, each row fetched as it comes into view; scrolling brings a row to
// the top. The full list view (grid lines, split pane, scroll bars, mouse
// and keyboard) fills the same view methods.
#include <algorithm>
#include <cstring>

#include "platform/gdi/gdi.h"
#include "table/table_window.h"
#include "table/tbl_internal.h"

namespace {

int HeaderHeight(TblInstance* inst) { return inst->rowHeight; }

int RowsPerPage(HWND table, int pane) {
  TblInstance* inst = TblGetInstance(table);
  if (pane) return inst->splitWindowRows;
  RECT client;
  GetClientRect(table, &client);
  return std::max(1, (client.bottom - HeaderHeight(inst)) / std::max<int>(inst->rowHeight, 1));
}

// x of a visual position; the row header comes first when it is visible.
int ColumnX(TblInstance* inst, const WORD* order, int position) {
  int x = inst->rowHeaderFlags & TBL_RowHdr_Visible ? inst->rowHeaderWidth : 0;
  for (int p = 0; p < position; ++p) {
    const TblColumnRecord& col = inst->columns()[order[p]];
    if (LOWORD(col.flags) & COL_Visible) x += col.width;
  }
  return x;
}

void Paint(HWND table, PAINTSTRUCT ps, HBRUSH background) {
  TblInstance* inst = TblGetInstance(table);
  HDC dc = ps.hdc;
  RECT client;
  GetClientRect(table, &client);
  FillRect(dc, &client, background);
  WORD* order = TblColumnOrder(table);
  int header = HeaderHeight(inst);
  for (int p = 0; p < inst->columnCount; ++p) {
    TblColumnRecord& col = inst->columns()[order[p]];
    if (!(LOWORD(col.flags) & COL_Visible)) continue;
    auto* title = static_cast<LPCSTR>(TblLocalPtr(table, col.title));
    RECT r{ColumnX(inst, order, p), 0, ColumnX(inst, order, p) + col.width, header};
    ExtTextOut(dc, r.left + inst->cellMargin, 0, ETO_CLIPPED, &r, title, static_cast<UINT>(std::strlen(title)), nullptr);
  }
  TblPatBlt(dc, 0, header - inst->borderY, client.right, inst->borderY, BLACKNESS);
  if (!inst->live() || !inst->rows()) return;
  RowSet* rs = inst->rows();
  int page = RowsPerPage(table, 0);
  short visualTop = RowSetIndexToVisual(rs, inst->upperTop);
  for (int k = 0; k < page; ++k) {
    inst = TblGetInstance(table);
    short index = RowSetVisualToIndex(rs, static_cast<short>(visualTop + k));
    short first = index, last = index;
    TblClampRange(table, TRUE, &first, &last);
    inst = TblGetInstance(table);
    if (index > inst->upperLast) break;
    short number = RowSetIndexToNumber(rs, index);
    WORD flags = 0;
    RowSetGetFlags(rs, index, &flags);
    if (!(flags & ROW_Fetched)) {
      int answer = TblFetchRow(table, number);
      inst = TblGetInstance(table);
      if (!inst || inst->rows() != rs) return;
      if (answer == TBL_RowDeleted) {
        --k;
        continue;
      }
      if (answer != TBL_RowFetched) break;
    }
    short saved = inst->contextRow;
    inst->contextRow = index;
    BYTE* data = nullptr;
    RowSetLockData(rs, index, &data);
    int y = header + k * inst->rowHeight;
    for (int p = 0; p < inst->columnCount; ++p) {
      TblColumnRecord* col = &inst->columns()[order[p]];
      if (!(LOWORD(col->flags) & COL_Visible)) continue;
      TblDrawCell(table, inst, col, data, ColumnX(inst, order, p), y, col->width, inst->rowHeight, TRUE, FALSE);
    }
    if (data) RowSetUnlockData(rs, index);
    inst->contextRow = saved;
  }
}

void RepaintRows(HWND table, short, short, int, BOOL) { InvalidateRect(table, nullptr, FALSE); }

void ScrollIntoView(HWND table, short row, HWND, int mode, int scrollMode) {
  if (mode != 2) return;
  TblInstance* inst = TblGetInstance(table);
  RowSet* rs = inst->rows();
  if (!rs || row < 0) return;
  int page = RowsPerPage(table, 0);
  short visual = RowSetIndexToVisual(rs, row), top = RowSetIndexToVisual(rs, inst->upperTop);
  short newTop = top;
  if (scrollMode == TBL_ScrollTop)
    newTop = visual;
  else if (scrollMode == TBL_ScrollBottom)
    newTop = static_cast<short>(std::max(0, visual - page + 1));
  else if (visual < top)
    newTop = visual;
  else if (visual >= top + page)
    newTop = static_cast<short>(visual - page + 1);
  if (newTop != top) {
    inst->upperTop = RowSetVisualToIndex(rs, newTop);
    InvalidateRect(table, nullptr, FALSE);
  }
}

BOOL CellRect(HWND table, short row, WORD column, RECT* rect, DWORD* extra) {
  TblInstance* inst = TblGetInstance(table);
  RowSet* rs = inst->rows();
  if (!rs) return FALSE;
  int k = RowSetIndexToVisual(rs, row) - RowSetIndexToVisual(rs, inst->upperTop);
  if (k < 0 || k >= RowsPerPage(table, 0)) return FALSE;
  WORD* order = TblColumnOrder(table);
  int p = column ? TblColumnPosition(table, column) : -1;
  int x = p >= 0 ? ColumnX(inst, order, p) : 0;
  int width = p >= 0 ? inst->column(column).width : ColumnX(inst, order, inst->columnCount);
  int y = HeaderHeight(inst) + k * inst->rowHeight;
  *rect = RECT{x, y, x + width, y + inst->rowHeight};
  if (extra) *extra = 0;
  return TRUE;
}

BOOL RowHighlight(HWND table, HDC dc, short row) {
  RECT r;
  if (!CellRect(table, row, 0, &r, nullptr)) return TRUE;
  HDC use = dc ? dc : GetDC(table);
  InvertRect(use, &r);
  if (!dc) ReleaseDC(table, use);
  return TRUE;
}

void FocusFrame(HWND table, HDC dc) {
  TblInstance* inst = TblGetInstance(table);
  RECT r;
  if (!CellRect(table, inst->focusRow, inst->focusColumn, &r, nullptr)) return;
  HDC use = dc ? dc : GetDC(table);
  DrawFocusRect(use, &r);
  if (!dc) ReleaseDC(table, use);
}

void Metrics(HWND table, short* w) {
  TblInstance* inst = TblGetInstance(table);
  w[TBL_MetricHeaderHeight] = static_cast<short>(HeaderHeight(inst));
  w[TBL_MetricSplitTop] = w[TBL_MetricSplitHeight] = w[TBL_MetricLockedWidth] = 0;
}

BOOL Setup(HWND table, WORD, void** record) {
  TblInstance* inst = TblGetInstance(table);
  *record = nullptr;
  auto set = [&](int slot, auto fn) { inst->view[slot].set(TblProcCast<FARPROC>(fn)); };
  set(TVM_Paint, &Paint);
  set(TVM_FocusFrame, &FocusFrame);
  set(TVM_RepaintRows, &RepaintRows);
  set(TVM_RowHighlight, &RowHighlight);
  set(TVM_CellRect, &CellRect);
  set(TVM_Metrics, &Metrics);
  set(TVM_ScrollIntoView, &ScrollIntoView);
  set(TVM_RowsPerPage, &RowsPerPage);
  return TRUE;
}

void Release(HWND, void*) {}

}  // namespace

BOOL TblListViewRegister(HINSTANCE, int, LPCSTR, TblViewSetupProc* setup, TblViewReleaseProc* release) {
  *setup = &Setup;
  *release = &Release;
  return TRUE;
}
