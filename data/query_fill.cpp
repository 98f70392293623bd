#include "data/query_fill.h"

#include <cstring>
#include <string>

#include "data/query_sql.h"
#include "data/sql_builtins.h"
#include "data/sql_handles.h"
#include "data/table_fill.h"
#include "engine/call_services.h"
#include "model/catch_frame.h"
#include "engine/globals_store.h"
#include "engine/run_context.h"
#include "engine/run_window_services.h"
#include "model/data_records.h"
#include "model/error_box.h"
#include "model/item_nav.h"
#include "model/outline.h"
#include "model/string_handles.h"
#include "model/type_info.h"
#include "model/value_text.h"
#include "model/window_maps.h"
#include "platform/kernel/msgbox.h"
#include "platform/user/wait_cursor.h"
#include "table/run_builtins.h"

namespace {

constexpr LONG kDbpBrand = 2, kDbpPreserve = 3;
constexpr LONG kSetFirstRow = 3;

// The window's records and name, read in its own outline.
struct QueryWindow {
  HWND window = 0;
  WORD outline = 0;
  HITEM item = 0, scope = 0;
  bool hasDesc = false;
  QryTableDesc desc;
  QryColumnList columns;
  std::string name;
  std::vector<QryCondition> conditions;
};

bool ReadWindow(HWND window, QueryWindow* q) {
  q->window = window;
  q->item = window && IsWindow(window) ? ItemOfWindow(window) : 0;
  if (!q->item) return false;
  q->outline = OutlOfWindow(window);
  OutlCall(q->outline, [q]() {
    q->hasDesc = QryReadTableDesc(q->item, &q->desc) != FALSE;
    if (!q->hasDesc) return;
    QryReadColumnList(q->item, &q->columns);
    char name[65] = {};
    ItemTextCopy(q->item, kOwnTypeProperty, name, sizeof name, FALSE, nullptr);
    q->name = name;
    q->conditions = QryReadConditions(q->item);
    // The names are the window's: its conditions and links are no scope of
    // their own (without other children the window itself is the scope).
    q->scope = ItemFirstRealChild(q->item);
    while (q->scope && ItemGetType(q->scope) == itype::ObjectLinks) q->scope = ItemNextRealSibling(q->scope);
  });
  return true;
}

int Brand(WORD h) {
  LONG value = 0;
  HSTRING text = 0;
  if (!SqlGetParameter(h, kDbpBrand, &value, &text)) value = 0;
  if (text) HstrRelease(text);
  return static_cast<int>(value);
}

// The value of a connect variable when it has one, else the stored one.
std::string ConnectValue(LPCSTR variable, const std::string& stored) {
  char text[64] = {};
  WORD kind = 0;
  if (RunGetVarValueByName(variable, text, sizeof text, &kind) && text[0]) return text;
  return stored;
}

// Runs work with the statement layer in its query-table mode, compiling in
// the window item's scope and running in the window's context; all of it
// is undone also when work throws.
template <class F>
void InWindowContext(const QueryWindow& q, F&& work) {
  BOOL savedFlag = dbState.queryTable;
  HITEM savedYield = DbGetYieldContext();
  dbState.queryTable = TRUE;
  RunContext record{};
  RunInitExecContext(q.window, q.scope ? q.scope : q.item, &record);
  RunPushContext();
  RunLoadContext(&record);
  DbSetYieldContext(q.item);
  auto undo = [&]() {
    RunPopContext();
    DbSetYieldContext(savedYield);
    dbState.queryTable = savedFlag;
  };
  RunPassingThrough(work, undo);
  undo();
}

// The handle keeps the window's context: its rows are fetched later, from
// whatever action asks for them, into the window's own cells.
void KeepWindowContext(WORD h, const QueryWindow& q) {
  if (!SqlContextSet(h)) return;
  if (DbCursorRecord* r = DbRecord(h); r && q.scope) r->context.statement = q.scope;
}

}  // namespace

BOOL QryFill(HWND window) {
  QueryWindow q;
  if (!ReadWindow(window, &q)) return FALSE;
  if (!q.hasDesc) return TRUE;
  tarn::WaitCursor wait;
  std::string database = ConnectValue("SqlDatabase", q.desc.database);
  std::string user = ConnectValue("SqlUser", q.desc.user);
  std::string password = ConnectValue("SqlPassword", q.desc.password);
  WORD h = 0;
  if (!DbConnectAs(&h, database.c_str(), user.c_str(), password.c_str())) return FALSE;
  int brand = Brand(h);
  if (brand == kBrandSql) SqlSetParameter(h, kDbpPreserve, 1, nullptr);
  std::string select;
  QryError error;
  if (!QryBuildSelect(q.desc, q.columns, q.name, brand, q.conditions, &select, &error)) {
    if (error.id) ErrMessageBox(0, error.id, MB_OK | MB_ICONEXCLAMATION);
    SqlDisconnect(h);
    return FALSE;
  }
  BOOL ok = FALSE;
  InWindowContext(q, [&]() {
    KeepWindowContext(h, q);
    ok = TevTblPopulate(window, h, select.c_str(), TBL_FillNormal);
  });
  if (!ok) {
    // The table did not take the handle.
    if (DbIsValidHandle(h)) SqlDisconnect(h);
    return FALSE;
  }
  TevTblSetRow(window, kSetFirstRow);
  SendMessage(window, TVM_VantorDoDetails, 0, 0);
  return TRUE;
}

BOOL QryApplyEdits(HWND window) {
  QueryWindow q;
  if (!ReadWindow(window, &q) || !q.hasDesc) return FALSE;
  tarn::WaitCursor wait;
  WORD h = 0;
  BOOL ok = FALSE;
  InWindowContext(q, [&]() {
    if (!DbConnectAs(&h, q.desc.database.c_str(), q.desc.user.c_str(), q.desc.password.c_str())) {
      h = 0;
      return;
    }
    KeepWindowContext(h, q);
    int brand = Brand(h);
    std::string text;
    QryError error;
    // A statement that cannot be built stops the write: a DELETE or UPDATE
    // without its key condition would reach every row.
    ok = QryBuildDelete(q.desc, q.columns, q.name, brand, &text, &error) && SqlPrepare(h, text.c_str()) &&
         TevTblDoDeletes(window, h, ROW_MarkDeleted) &&
         QryBuildInsert(q.desc, q.columns, q.name, &text, &error) && SqlPrepare(h, text.c_str()) &&
         TevTblDoInserts(window, h, TRUE) &&
         QryBuildUpdate(q.desc, q.columns, q.name, brand, &text, &error) && SqlPrepare(h, text.c_str()) &&
         TevTblDoUpdates(window, h, TRUE) && SqlCommit(h);
  });
  if (h && DbIsValidHandle(h)) SqlDisconnect(h);
  return ok && TevVantorTblPopulate(window);
}
