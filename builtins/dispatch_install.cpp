#include "builtins/contract.h"
#include "engine/builtin_table.h"

// The engine's dispatch table gets every registered implementation, the
// installed families' included.
void LibInstallDispatchTable() {
  for (WORD number = 1; number <= kBuiltinLast; ++number)
    if (LIBPROC proc = LibFindBuiltin(number)) RunSetBuiltin(number, reinterpret_cast<FARPROC>(proc));
}
