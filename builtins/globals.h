// The unnamed built-ins that reach the application's global variables by
// name. The application gets checked handles, never addresses: a handle
// names a variable's own block, and copies through it stay inside it.
#pragma once

#include "model/string_handles.h"

struct LibGlobalVar {
  LPBYTE address = nullptr;  // the variable's bytes
  DWORD size = 0;            // their count
  HSTRING* slot = nullptr;   // a String variable's handle slot, else null
};
// The lookup of a global by name: the compiler's symbol table over the
// running globals block unless a test sets its own (null: the compiler's).
void LibSetGlobalLookup(BOOL (*lookup)(LPCSTR name, LibGlobalVar* out));

BOOL LibGlobalAddress(LPCSTR name, LONG* handle);
BOOL LibGlobalStrSet(LPCSTR name, LONG source, LONG length);
BOOL LibGlobalStrGet(LPCSTR name, LONG destination, LONG maximum);
// The handles die with the run.
void LibForgetGlobalHandles();
