// Clearing table windows: a new first row whose cells hold nothing or the
// columns' sample values, for one table or for every table window among
// the program's top-level windows.
#include "table/run_builtins.h"
#include "table/table_window.h"
#include "windows/design_sync.h"
#include "windows/routing.h"
#include "windows/window_identity.h"

namespace {

bool IsTableWindow(HWND w) {
  WORD t = LibTableItemType(w);
  return t == 2 || t == 3;
}

BOOL ClearVisited(HWND window, LPVOID data) {
  if (IsTableWindow(window)) {
    WndTableFirstRow(window, *static_cast<BOOL*>(data));
    InvalidateRect(window, nullptr, TRUE);
  }
  return TRUE;
}

}  // namespace

LONG TblClearWindow(DWORD fillAndWindow) {
  BOOL samples = LOWORD(fillAndWindow) != 0;
  HWND window = static_cast<HWND>(HIWORD(fillAndWindow));
  if (!window || !IsWindow(window)) {
    WndForEachChild(0, &ClearVisited, &samples);
    return TRUE;
  }
  if (!IsTableWindow(window)) return LibTableItemType(window);
  return WndTableFirstRow(window, samples);
}
