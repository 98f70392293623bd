// What a table's message pre-hook leaves alone, asked once per fill: a
// fill that knows its hook leaves the row fetch alone calls it straight,
// and a column whose cell texts the hook leaves alone is not offered them.
// Without an answer (no fill, another hook, a hook that does not know the
// question) every message goes the full way.
#pragma once

#include "platform/user/user.h"
#include "windows/tbl_messages.h"


// While one lives, the answers of the table's hook and its column windows
// are kept for the fill of that table; they are asked again when the hook
// changes or the instance serial moves.
class TblFillPassesScope {
 public:
  explicit TblFillPassesScope(HWND table);
  ~TblFillPassesScope();
  TblFillPassesScope(const TblFillPassesScope&) = delete;
  TblFillPassesScope& operator=(const TblFillPassesScope&) = delete;

 private:
  void* outer_;
};

// TRUE when, in a fill of the table, the hook leaves the row fetch alone.
BOOL TblFillFetchPasses(HWND table, TblPreHook pre);
// TRUE when, in a fill of the table, the hook leaves the cell texts of the
// column of that index alone. asked becomes TRUE when the hook was called.
BOOL TblFillCellPasses(HWND table, TblPreHook pre, int index, BOOL* asked);
// TRUE when it leaves the cell texts of the first count columns alone.
BOOL TblFillRowPasses(HWND table, TblPreHook pre, int count, BOOL* asked);
// The control id the row fetch callback gets, found once per fill.
int TblFillControlId(HWND table);
// The column window of an id or index: found once per fill, else GetDlgItem.
HWND TblFillColumnWindow(HWND table, WORD column);
// Application code ran within the fill: the answers are asked again and
// the control id is read again.
void TblFillPassesForget(HWND table);
