// The cell editors in their least form: no editor window is opened, so the
// focus cell is shown by the focus frame alone and cell text is written
// straight into the row. The editors proper replace these.
#include "table/tbl_internal.h"

LRESULT CELLEDITWNDPROC(HWND editor, UINT msg, WPARAM wp, LPARAM lp) {
  TblInstance* inst = TblGetInstance(GetParent(editor));
  WNDPROC base = inst ? inst->editClassProc.get() : nullptr;
  return base ? CallWindowProc(base, editor, msg, wp, lp) : DefWindowProc(editor, msg, wp, lp);
}

LRESULT CELLLONGWNDPROC(HWND window, UINT msg, WPARAM wp, LPARAM lp) { return DefWindowProc(window, msg, wp, lp); }

BOOL TblBeginCellEdit(HWND, short, short) { return TRUE; }
BOOL TblBeginLongCellEdit(HWND) { return TRUE; }
