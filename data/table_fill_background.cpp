// The background fill: one timer without a window serves up to sixteen
// tables, one row each per tick, until each has all its rows.
#include <array>

#include "data/table_fill.h"
#include "engine/engine.h"
#include "model/run_state.h"
#include "table/run_builtins.h"
#include "windows/tbl_messages.h"

namespace {

struct DbFillSlot {
  HWND table = 0;  // 0: free
  LONG next = 0;   // the row to fetch next
};

struct FillState {
  std::array<DbFillSlot, kDbFillSlots>* slots = nullptr;
  UINT timer = 0;
};
FillState fill;

void FreeSlots() {
  delete fill.slots;
  fill.slots = nullptr;
}

BOOL StartTimer() {
  if (fill.timer) return TRUE;
  fill.timer = SetTimer(0, 0, kDbFillTick, TEVTBLTIMERPROC);
  return fill.timer != 0;
}

}  // namespace

BOOL DbAddFillSlot(HWND table, LONG next) {
  if (!fill.slots) fill.slots = new (std::nothrow) std::array<DbFillSlot, kDbFillSlots>{};
  if (!fill.slots) return FALSE;
  for (DbFillSlot& s : *fill.slots) {
    // A table already filling starts again from the new row.
    if (s.table == table) {
      s.next = next;
      return StartTimer();
    }
  }
  for (DbFillSlot& s : *fill.slots) {
    if (s.table) continue;
    s.table = table;
    s.next = next;
    if (StartTimer()) return TRUE;
    s.table = 0;
    return FALSE;
  }
  return FALSE;
}

void DbFreeFillSlot(int index) {
  if (fill.slots && index >= 0 && index < kDbFillSlots) (*fill.slots)[static_cast<size_t>(index)] = DbFillSlot{};
}

int DbFillSlotsInUse() {
  int n = 0;
  if (fill.slots)
    for (const DbFillSlot& s : *fill.slots) n += s.table != 0;
  return n;
}

void CALLBACK TEVTBLTIMERPROC(HWND, UINT, UINT, DWORD) {
  if (fill.timer) KillTimer(0, fill.timer);
  fill.timer = 0;
  if (!RunState.running || !fill.slots) {
    FreeSlots();
    return;
  }
  bool alive = false;
  for (int i = 0; i < kDbFillSlots; ++i) {
    DbFillSlot& s = (*fill.slots)[static_cast<size_t>(i)];
    if (!s.table) continue;
    if (!IsWindow(s.table)) {
      DbFreeFillSlot(i);
      continue;
    }
    LONG row = 0;
    HWND column = 0;
    HWND focus = GetFocus();
    // A cell being edited (its editor holds the input focus) makes the
    // table wait; a focus cell alone does not, or a focused table would
    // never fill.
    if (TevTblQueryFocus(s.table, &row, &column) && column && focus && focus != s.table && IsChild(s.table, focus)) {
      alive = true;
      continue;
    }
    HWND table = s.table;
    LONG context = TevTblQueryContext(table);
    if (TevTblFetchRow(table, s.next) == TBL_RowFetched) {
      ++s.next;
      alive = true;
    } else {
      DbFreeFillSlot(i);
      LRESULT ignored = 0;
      RunDispatchMessage(table, TVM_FetchDone, 0, 0, &ignored);
    }
    if (IsWindow(table)) TevTblSetContext(table, context);
    if (!fill.slots) return;
  }
  if (alive && StartTimer()) return;
  if (!alive) FreeSlots();
}
