#include "table/run_focus.h"

#include <list>

#include "model/run_state.h"
#include "model/type_groups.h"
#include "table/run_builtins.h"
#include "table/run_sql.h"
#include "windows/fed_validating.h"
#include "windows/prop_block.h"
#include "windows/window_identity.h"

namespace {

struct Deferred {
  HWND table;
  TblFocusRecord change;
};
// A list keeps each record's address while others come and go; lParam
// names a record only while it is here.
std::list<Deferred> deferred;

HWND TopLevelOf(HWND window) {
  HWND top = window;
  while (top && (GetWindowLong(top, GWL_STYLE) & WS_CHILD) && GetParent(top)) top = GetParent(top);
  return top;
}

// A destroyed table's records would otherwise stay, so each new deferral drops them first.
void ForgetDeadTables() {
  deferred.remove_if([](const Deferred& d) { return !IsWindow(d.table); });
}

}  // namespace

BOOL LibTblDeferFocus(HWND table, const TblFocusRecord& change) {
  ForgetDeadTables();
  deferred.push_back({table, change});
  Deferred* kept = &deferred.back();
  if (PostMessage(TopLevelOf(table), kTblDeferredFocusMessage, static_cast<WPARAM>(table),
                  reinterpret_cast<LPARAM>(kept)))
    return TRUE;
  // Nothing has been added since the push, so the last record is still this change.
  deferred.pop_back();
  return FALSE;
}

int LibTblDeferredCount() { return static_cast<int>(deferred.size()); }

LONG TevTblSetFocusCell(HWND table, LONG row, HWND column, LONG start, LONG end) {
  short r;
  // A row number that does not fit is refused here, before anything is deferred.
  if (!LibNumberToRowChecked(row, &r)) return FALSE;
  TblFocusRecord change{r, column, static_cast<short>(start), static_cast<short>(end)};
  if (FedIsValidating()) {
    HWND field = FedGetValidatingWindow();
    if (field && GetActiveWindow() == TopLevelOf(field)) return LibTblDeferFocus(table, change);
  }
  return static_cast<LONG>(SendMessage(table, TBL_SetFocusCell, 0, reinterpret_cast<LPARAM>(&change)));
}

BOOL LibTblDeferredFocusCell(HWND table, LPARAM lParam) {
  for (auto it = deferred.begin(); it != deferred.end(); ++it) {
    // lParam is only compared with the addresses in the list, never followed, so a message whose
    // record has been dropped matches nothing or a record that reuses its address.
    if (reinterpret_cast<LPARAM>(&*it) != lParam) continue;
    // Copied and erased before the retry, because the retry may add a new record to this same
    // list.
    Deferred d = *it;
    deferred.erase(it);
    if (d.table != table || !IsWindow(table)) return FALSE;
    return TevTblSetFocusCell(table, d.change.row, d.change.column, d.change.selStart, d.change.selEnd) != 0;
  }
  // Not one of ours (or delivered already): nothing to do.
  return FALSE;
}

// Acts only while the application runs and only on query item types. The table's handle is set to
// 0 even when it was no longer valid and nothing was disconnected.
void LibTblCloseQuerySql(HWND window) {
  if (!RunState.running || !window || !ItemTypeIsQuery(LibTableItemType(window))) return;
  WORD h = TblGetSqlHandle(window);
  if (h && TblSql().isValidHandle(h)) TblSql().disconnect(h);
  TblSetSqlHandle(window, 0);
}
