// List boxes and combo boxes filled from a SELECT: each row one line of its
// columns' texts separated by tabs, the list's tab stops set from the
// select list.
#include <cstring>
#include <string>

#include "builtins/list_builtins.h"
#include "data/client_api.h"
#include "data/sql_builtins.h"
#include "data/sql_error_path.h"
#include "data/sql_handles.h"
#include "data/sql_scan.h"
#include "data/sql_statement.h"
#include "data/table_fill.h"
#include "platform/user/controls.h"
#include "windows/window_identity.h"

namespace {

constexpr DWORD kBrandSybase = 8;
enum : WORD { kFetchOk = 0, kFetchEnd = 1, kFetchUpdated = 2, kFetchDeleted = 3 };

}  // namespace

LONG DbListFetchRow(WORD h, DbListRow* row, BOOL bind) {
  DbCursorRecord* r = DbRecord(h);
  if (!r) return FALSE;
  if (bind) {
    row->total = 0;
    for (size_t i = 0; i < r->into.size(); ++i) row->total += r->into[i].size;
    row->slots.assign(row->total + 1u, 0);
    WORD offset = 0;
    for (size_t i = 0; i < r->into.size(); ++i) {
      const DbColumnEntry& e = r->into[i];
      DbApi().SetSelectBuffer(r->cursor, static_cast<BYTE>(i + 1), e.dataKind, row->slots.data() + offset,
                              static_cast<BYTE>(e.size), 0, 0, 0, 0, 0);
      offset = static_cast<WORD>(offset + e.size);
    }
    return r->into.empty() ? 0 : 1;
  }
  std::memset(row->slots.data(), 0, row->slots.size());
  row->text.clear();
  WORD code = DbApi().Fetch(r->cursor);
  row->code = code;
  if (code == kFetchOk) {
    WORD offset = 0;
    for (size_t i = 0; i < r->into.size(); ++i) {
      const DbColumnEntry& e = r->into[i];
      const char* slot = row->slots.data() + offset;
      if (i) row->text += '\t';
      row->text.append(slot, strnlen(slot, e.size ? e.size - 1u : 0u));
      offset = static_cast<WORD>(offset + e.size);
    }
  }
  switch (code) {
    case kFetchOk:
    case kFetchUpdated:
    case kFetchDeleted: return TRUE;
    case kFetchEnd: return FALSE;
    default: return DbSqlErrorPath(h);
  }
}

BOOL TevListPopulate(HWND list, WORD h, LPCSTR select) {
  if (!DbCheckHandle(h) || !LibIsListWindow(list)) return FALSE;
  bool haveText = select && *select;
  if (haveText && !DbIsSelectText(select)) return FALSE;
  // A combo box's list part takes the tab stops; the lines go to the box.
  HWND part = WndIsComboBoxClass(list) ? WndGetLinkedWindow(list) : list;
  if (!part) part = list;
  if (haveText && !SqlPrepare(h, select)) return FALSE;
  DbCursorRecord* r = DbRecord(h);
  if (!r) return FALSE;
  if (!r->into.empty() && (haveText || !DbIsTableFill(h))) {
    // INTO variables are not lines of a list.
    if (haveText) DbReleaseStatement(h);
    return FALSE;
  }
  bool early = r->brand == kBrandSybase;
  if (early && !DbExecute(h, FALSE)) return FALSE;
  int width = 0;
  if (r->into.empty() && !DbCreateAutoColumns(h, part, &width, TRUE)) {
    DbReleaseStatement(h);
    return FALSE;
  }
  if (!early && !DbExecute(h, FALSE)) return FALSE;

  BOOL result = TRUE;
  SendMessage(list, WM_SETREDRAW, FALSE, 0);
  TevListClear(list);
  DbListRow row;
  if (DbListFetchRow(h, &row, TRUE) == 1) {
    size_t longest = 0;
    for (;;) {
      LONG fetched = DbListFetchRow(h, &row, FALSE);
      // An error ends the fill, whatever the error path answered: a lost
      // connection would fail every fetch after it.
      if (row.code > kFetchDeleted) {
        result = FALSE;
        break;
      }
      if (fetched != TRUE) break;
      if (TevListAdd(list, row.text.c_str()) == LB_ERRSPACE) {
        result = FALSE;
        break;
      }
      if (width) longest = std::max(longest, row.text.size());
    }
    if (width) {
      LONG n = static_cast<LONG>(longest);
      SendMessage(part, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>((n / 7 + n) * width), 0);
    }
  }
  SendMessage(list, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list, nullptr, TRUE);
  UpdateWindow(list);
  return result;
}
