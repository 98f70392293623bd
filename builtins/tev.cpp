#include "builtins/tev.h"

#include "builtins/contract.h"

// Least forms of built-ins whose families are not built yet.
BOOL LibSendToItemWindow(HWND, UINT, WPARAM, HITEM, LPARAM) { return TRUE; }
HWND TevAppFind(LPCSTR, BOOL) { return 0; }

const void* TevBuiltinTable() { return LibBuiltinTable(); }
