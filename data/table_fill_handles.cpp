// The SQL handle a table window was filled from. Item windows keep it in
// their property block; a table window made by the table's own class has
// none, so the handle is kept beside it, for as long as the window lives.
#include <map>

#include "data/table_fill.h"
#include "windows/prop_block.h"

namespace {
std::map<HWND, WORD> kept;
}

void DbSetTableSqlHandle(HWND table, WORD h) {
  for (auto it = kept.begin(); it != kept.end();) it = IsWindow(it->first) ? std::next(it) : kept.erase(it);
  WndSetPropWordAt(table, kTblSqlHandleWord, h);
  if (h) kept[table] = h;
  else kept.erase(table);
}

WORD DbGetTableSqlHandle(HWND table) {
  if (WORD h = WndGetPropWordAt(table, kTblSqlHandleWord)) return h;
  auto it = kept.find(table);
  return it != kept.end() && IsWindow(table) ? it->second : 0;
}
