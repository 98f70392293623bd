// Clearing table windows: a new first row whose cells hold nothing or the
// columns' sample values, for one table or for every table window among
// the program's top-level windows.
#include "engine/run_window_services.h"
#include "model/item_class.h"
#include "table/run_builtins.h"
#include "table/table_window.h"
#include "table/tbl_messages.h"
#include "windows/design_sync.h"
#include "windows/routing.h"
#include "windows/window_identity.h"

namespace {

LRESULT Send(HWND w, UINT msg, WPARAM wp = 0, LPARAM lp = 0) { return SendMessage(w, msg, wp, lp); }

bool IsTableWindow(HWND w) {
  WORD t = LibTableItemType(w);
  return t == 2 || t == 3;
}

}  // namespace

LONG TblFillSampleValues(HWND table) {
  bool query = ItemColumnTableIsQuery(table);
  WORD n = static_cast<WORD>(Send(table, TBL_GetColumnCount));
  LRESULT answer = TRUE;
  for (WORD i = 0; i < n; ++i) {
    HWND column = static_cast<HWND>(Send(table, TBL_GetColumnWindow, i));
    if (!column || (query && RunIsRowHeaderColumn(column))) continue;
    // The window layer's field routine; a column with no sample is cleared.
    answer = WndDesignSampleText(column) || Send(table, TBL_SetCellText, i, reinterpret_cast<LPARAM>(""));
  }
  return static_cast<LONG>(answer);
}

namespace {

LONG ClearOne(HWND table, BOOL samples) {
  // A live table has its row set; the row-set message answers FALSE there.
  if (!Send(table, TBL_IsLive) && !Send(table, TBL_MakeRowSet)) return 0;
  LRESULT answer = TRUE;
  // A first row made by an earlier clearing is used again.
  if (!Send(table, TBL_QueryRowFlags, ROW_New, 0)) {
    Send(table, TBL_InsertRow, 0, 0);
    answer = Send(table, TBL_SetContextRowFetched, 0, 0);
  }
  if (samples) return TblFillSampleValues(table);
  WORD n = static_cast<WORD>(Send(table, TBL_GetColumnCount));
  for (WORD i = 0; i < n; ++i) answer = Send(table, TBL_SetCellText, i, reinterpret_cast<LPARAM>(""));
  return static_cast<LONG>(answer);
}

BOOL ClearVisited(HWND window, LPVOID data) {
  if (IsTableWindow(window)) {
    ClearOne(window, *static_cast<BOOL*>(data));
    InvalidateRect(window, nullptr, TRUE);
  }
  return TRUE;
}

}  // namespace

LONG TblClearWindow(DWORD fillAndWindow) {
  BOOL samples = LOWORD(fillAndWindow) != 0;
  HWND window = static_cast<HWND>(HIWORD(fillAndWindow));
  if (!window || !IsWindow(window)) {
    WndForEachChild(0, &ClearVisited, &samples);
    return TRUE;
  }
  if (!IsTableWindow(window)) return LibTableItemType(window);
  return ClearOne(window, samples);
}
