#include "builtins/tev.h"

#include "builtins/contract.h"

// Least forms of built-ins whose families are not built yet.
BOOL LibSendToItemWindow(HWND, UINT, WPARAM, HITEM, LPARAM) { return TRUE; }
BOOL RptLoadEngine(int) { return FALSE; }
HWND TevAppFind(LPCSTR, BOOL) { return 0; }
void TevDateCurrent(BYTE value[13]) {
  for (int i = 0; i < 13; ++i) value[i] = 0;  // NULL until the number library's clock is wired in
}

const void* TevBuiltinTable() { return LibBuiltinTable(); }
