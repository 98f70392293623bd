/*
 * Passes LibBuiltinTable's pointer on unchanged, so both names reach one table.
 */
#include "builtins/tev.h"

#include "builtins/contract.h"

const void* TevBuiltinTable() { return LibBuiltinTable(); }
