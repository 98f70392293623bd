// The tool-help class walk: every registered window class with the module
// that registered it, in registration order. A control library's classes
// are those whose module is the library's.
#pragma once

#include "platform/kernel/wintypes.h"

#define MAX_CLASSNAME 255

struct CLASSENTRY {
  DWORD dwSize;  // sizeof(CLASSENTRY) (264), set by the caller
  HINSTANCE hInst;
  char szClassName[MAX_CLASSNAME + 1];
  WORD wNext;    // where the walk goes on
};

// The first class; FALSE when there is none or the record's size is not
// that of a CLASSENTRY.
BOOL ClassFirst(CLASSENTRY* entry);
// The class after the one the record holds; FALSE at the end.
BOOL ClassNext(CLASSENTRY* entry);
