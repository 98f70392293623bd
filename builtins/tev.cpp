#include "builtins/tev.h"

#include "builtins/contract.h"

// Least forms of built-ins whose families are not built yet.
BOOL RptLoadEngine(int) { return FALSE; }

const void* TevBuiltinTable() { return LibBuiltinTable(); }
