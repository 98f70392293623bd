// The form view in its least form: it takes over with no methods of its
// own, so a table in a form view kind keeps its rows and columns and paints
// nothing but its background.
#include "table/table_window.h"
#include "table/tbl_internal.h"

namespace {
BOOL Setup(HWND, WORD, void** record) {
  *record = nullptr;
  return TRUE;
}
void Release(HWND, void*) {}
}  // namespace

BOOL TblFormViewRegister(HINSTANCE, int, LPCSTR, TblViewSetupProc* setup, TblViewReleaseProc* release) {
  *setup = &Setup;
  *release = &Release;
  return TRUE;
}
