#include "builtins/contract.h"
#include "engine/builtin_table.h"

// The engine's dispatch table gets every registered implementation.
void LibInstallDispatchTable() {
  for (const LibBuiltin* e = LibBuiltinTable(); e->number; ++e)
    RunSetBuiltin(e->number, reinterpret_cast<FARPROC>(e->proc));
}
