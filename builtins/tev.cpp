#include "builtins/tev.h"

#include "engine/run_state.h"

void LibRequestStop() { RunState.stopRequested = TRUE; }

// The running code unwinds to its nearest frame; the main loop then
// leaves user mode.
BOOL TevQuit() {
  LibRequestStop();
  if (RunInCatchFrame()) RunThrow(-1);
  return TRUE;
}

namespace {
BOOL yieldOn = TRUE;
}

void LibDestroyUserWindows() {}
BOOL LibSendToItemWindow(HWND, UINT, WPARAM, HITEM, LPARAM) { return TRUE; }
BOOL RptLoadEngine(int) { return FALSE; }
HWND TevAppFind(LPCSTR, BOOL) { return 0; }
void TevDateCurrent(BYTE value[13]) {
  for (int i = 0; i < 13; ++i) value[i] = 0;  // NULL until the number library's clock is wired in
}
BOOL TevDestroyWindow(HWND) { return TRUE; }
HWND TevParentWindow(HWND) { return 0; }
BOOL TevTblQueryFocus(HWND, LONG* row, HWND* column) {
  if (row) *row = 0;
  if (column) *column = 0;
  return FALSE;
}
BOOL TevYieldEnable(BOOL on) {
  BOOL was = yieldOn;
  yieldOn = on;
  return was;
}
BOOL TevYieldQueryState() { return yieldOn; }
BOOL LibYieldIsActive() { return FALSE; }

BOOL runEnterToTab = FALSE;

const void* TevBuiltinTable() {
  static const FARPROC kTable[1] = {nullptr};
  return kTable;
}
