#include "builtins/tev.h"

#include "builtins/contract.h"

// Least forms of built-ins whose families are not built yet.
const void* TevBuiltinTable() { return LibBuiltinTable(); }
