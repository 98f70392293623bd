/*
 * Keeps, during one table's fill, what its pre-hook answered about the messages it leaves alone,
 * together with the table's column windows and control id. A TblFillPassesScope puts a fresh
 * record in the file-wide current pointer, and the query functions work on that record while it
 * belongs to their table. Hook answers go through For, which drops them when the hook or the
 * instance serial differs. Since asking runs hook code, the record is looked up again after each
 * question.
 */
#include "table/tbl_hook_passes.h"

#include <vector>

#include "table/tbl_instance.h"
#include "table/tbl_internal.h"

namespace {

enum : signed char { kUnknown = -1, kOffered = 0, kPasses = 1 };

// The answers of one table's fill. The column windows and answers hold
// while the hook is the one asked and the instance serial stands (a
// column window's creation and end move it).
struct FillPasses {
  HWND table = 0;
  DWORD serial = 0;
  TblPreHook pre = nullptr;
  signed char fetch = kUnknown;
  int cellsPass = 0;  // the cells below this index are all left alone
  int controlId = 0;
  bool controlIdKnown = false;
  std::vector<signed char> cells;
  std::vector<HWND> columns;
};
FillPasses* current = nullptr;

// Null means no fill of this table is current, and callers then report that nothing passes. After
// a reset the vectors keep their length, so an index that fitted before still fits.
FillPasses* For(HWND table, TblPreHook pre) {
  FillPasses* f = current;
  if (!f || f->table != table) return nullptr;
  if (f->serial != tblInstanceSerial || f->pre != pre) {
    f->serial = tblInstanceSerial;
    f->pre = pre;
    f->fetch = kUnknown;
    f->cellsPass = 0;
    f->controlIdKnown = false;
    f->cells.assign(f->cells.size(), kUnknown);
    f->columns.assign(f->columns.size(), 0);
  }
  return f;
}

bool Asked(HWND table, TblPreHook pre, UINT message, HWND column) {
  LRESULT answer = 0;
  // Both are needed: the hook must report the message handled and give the exact answer value, so
  // a hook that swallows unknown messages does not count as passing.
  return pre(&answer, table, TBL_QueryHookPasses, message, static_cast<LPARAM>(column)) &&
         answer == TBL_HookPassesAnswer;
}

// Accepts a column id or a plain index: TBL_ColumnId + 3 and 3 both give 3.
WORD IndexOf(WORD column) { return column >= TBL_ColumnId ? static_cast<WORD>(column - TBL_ColumnId) : column; }

}  // namespace

TblFillPassesScope::TblFillPassesScope(HWND table) : outer_(current) {
  auto* f = new FillPasses;
  f->table = table;
  f->serial = tblInstanceSerial;
  current = f;
}

// Deletes whichever record is current, so scopes must end in reverse order of their creation.
TblFillPassesScope::~TblFillPassesScope() {
  delete current;
  current = static_cast<FillPasses*>(outer_);
}

BOOL TblFillFetchPasses(HWND table, TblPreHook pre) {
  FillPasses* f = For(table, pre);
  if (!f || !pre) return FALSE;
  if (f->fetch == kUnknown) {
    bool passes = Asked(table, pre, TBL_FetchRow, 0);
    // The hook may have changed what was asked.
    if (!(f = For(table, pre))) return FALSE;
    f->fetch = passes ? kPasses : kOffered;
  }
  return f->fetch == kPasses;
}

BOOL TblFillCellPasses(HWND table, TblPreHook pre, int index, BOOL* asked) {
  FillPasses* f = For(table, pre);
  if (!f || !pre || index < 0) return FALSE;
  auto i = static_cast<size_t>(index);
  if (i >= f->cells.size()) f->cells.resize(i + 1, kUnknown);
  if (f->cells[i] == kUnknown) {
    HWND column = TblFillColumnWindow(table, static_cast<WORD>(index));
    // The answer stays unknown here, so a later call tries again.
    if (!column) return FALSE;
    bool passes = Asked(table, pre, TBL_SetCellText, column);
    if (asked) *asked = TRUE;
    if (!(f = For(table, pre)) || i >= f->cells.size()) return FALSE;
    f->cells[i] = passes ? kPasses : kOffered;
  }
  return f->cells[i] == kPasses;
}

BOOL TblFillRowPasses(HWND table, TblPreHook pre, int count, BOOL* asked) {
  FillPasses* f = For(table, pre);
  if (!f || !pre) return FALSE;
  // Once 8 columns are known to pass, a request for 5 returns here without a loop.
  if (count <= f->cellsPass) return TRUE;
  for (int i = 0; i < count; ++i)
    if (!TblFillCellPasses(table, pre, i, asked)) return FALSE;
  if ((f = For(table, pre))) f->cellsPass = count;
  return TRUE;
}

int TblFillControlId(HWND table) {
  FillPasses* f = current;
  if (!f || f->table != table) return TblControlId(table);
  // Passing the record's own hook makes the serial the sole reason for this reset.
  if (f->serial != tblInstanceSerial) For(table, f->pre);
  if (!f->controlIdKnown) {
    f->controlId = TblControlId(table);
    f->controlIdKnown = true;
  }
  return f->controlId;
}

HWND TblFillColumnWindow(HWND table, WORD column) {
  WORD index = IndexOf(column);
  FillPasses* f = current;
  // Bounds the vector to 0x7FFF entries; larger indices are looked up each time.
  if (!f || f->table != table || index >= 0x7FFF) return GetDlgItem(table, TBL_ColumnId + index);
  if (f->serial != tblInstanceSerial) For(table, f->pre);
  if (index >= f->columns.size()) f->columns.resize(index + 1u, 0);
  HWND& w = f->columns[index];
  if (!w) w = GetDlgItem(table, TBL_ColumnId + index);
  return w;
}

// Column windows are kept, as the serial already covers their creation and end.
void TblFillPassesForget(HWND table) {
  FillPasses* f = current;
  if (!f || f->table != table) return;
  f->fetch = kUnknown;
  f->cellsPass = 0;
  f->controlIdKnown = false;
  f->cells.assign(f->cells.size(), kUnknown);
}
