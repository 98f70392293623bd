#include "engine/run_query_columns.h"

#include "model/item_class.h"
#include "model/memory.h"
#include "model/outline.h"
#include "model/type_info.h"
#include "model/window_maps.h"
#include "windows/tbl_create.h"
#include "windows/tbl_messages.h"
#include "windows/window_identity.h"

namespace {

// Starts with every pointer null, so each use tests its routine first.
RunQueryServices services{};

// The query table above a column window and the column's index in its list.
bool ColumnOf(HWND column, HWND* table, int* index) {
  HWND parent = column && IsWindow(column) ? GetParent(column) : 0;
  if (!RunIsQueryTableWindow(parent)) return false;
  int id = static_cast<WORD>(GetDlgCtrlID(column));
  // Ids below TBL_ColumnId are no columns; the first column has index 0. The upper end is not
  // tested here.
  if (id < TBL_ColumnId) return false;
  *table = parent;
  *index = id - TBL_ColumnId;
  return true;
}

}  // namespace

void RunSetQueryServices(const RunQueryServices* s) {
  if (s) services = *s;
}

BOOL RunIsQueryTableWindow(HWND window) {
  // The handle is checked before its item is looked up, and the item is then tested inside its own
  // outline.
  HITEM item = window && IsWindow(window) && WndIsOwnWindow(window) ? ItemOfWindow(window) : 0;
  return item && OutlCall(OutlOfWindow(window), [item]() { return ItemIsQueryTable(item); });
}

BOOL RunGetQueryColumnKind(WORD outline, HITEM item, int index, WORD* kind) {
  return item && services.columnKind && services.columnKind(outline, item, index, kind);
}

BOOL RunGetChildControlText(HWND column, LPSTR text, int size, WORD* kind) {
  HWND table = 0;
  int index = 0;
  if (!ColumnOf(column, &table, &index) || !services.columnKind) return FALSE;
  WORD outline = OutlOfWindow(table);
  HITEM item = ItemOfWindow(table);
  WORD k = 0;
  if (!services.columnKind(outline, item, index, &k)) return FALSE;
  if (kind) *kind = k;
  if (text && size > 0) {
    // The title is emptied first, so it reads as empty when no title routine is installed; the
    // kind alone decides the result.
    text[0] = 0;
    if (services.columnTitle) services.columnTitle(outline, item, index, text, size);
  }
  return TRUE;
}

BOOL RunGetColumnAttrText(HWND column, LPSTR buffer, WORD size) {
  HWND table = 0;
  int index = 0;
  if (!buffer || !size || !ColumnOf(column, &table, &index) || !services.columnFormat) return FALSE;
  buffer[0] = 0;
  return services.columnFormat(OutlOfWindow(table), ItemOfWindow(table), index, buffer, size);
}

BOOL RunQueryFill(HWND window) {
  if (!RunIsQueryTableWindow(window) || !services.fill) return FALSE;
  return services.fill(window);
}

void RunFreeQueryColumnBlocks(TblCreateRecord* record) {
  if (!record || !record->columns) return;
  auto* d = const_cast<TblColumnDescriptor*>(record->columns);
  for (WORD i = 0; i < record->columnCount; ++i) {
    if (d[i].cellTypeData) MemFarFree(const_cast<BYTE*>(d[i].cellTypeData));
    // Cleared after the release, so a second call on the same record frees nothing twice.
    d[i].cellTypeData = nullptr;
    d[i].cellTypeSize = 0;
  }
}
