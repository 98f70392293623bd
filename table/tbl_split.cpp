// The split window: a second pane of rows below the upper one.
#include "table/tbl_internal.h"

// Turns the lower pane on or off and moves its divider, telling the current view of both. An open
// cell edit must end first, and asking for the state already in force changes nothing, not even
// the row count.
BOOL TblDefineSplit(HWND table, BOOL on, short rows) {
  if (!TblEndEdit(table)) return FALSE;
  TblInstance* inst = TblGetInstance(table);
  if (((inst->flags2 & TBF2_Split) != 0) == (on != 0)) return TRUE;
  if (on) {
    inst->flags2 |= TBF2_Split;
    inst->splitFirst = inst->splitTop = ROWSET_SplitBias;
    // Last one below first marks a pane holding no rows.
    inst->splitLast = ROWSET_SplitBias - 1;
    inst->splitWindowRows = rows;
  } else {
    inst->flags2 &= ~TBF2_Split;
    inst->splitWindowRows = 0;
  }
  if (auto m = inst->method<TblViewSplitChanged>(TVM_SplitChanged)) m(table, on ? rows : 0);
  return TRUE;
}

void TblSetSplitPosition(HWND table, int y) {
  TblInstance* inst = TblGetInstance(table);
  if (!(inst->flags2 & TBF2_Split)) return;
  if (auto m = inst->method<TblViewSplitPosition>(TVM_SplitPosition)) m(table, y);
}
