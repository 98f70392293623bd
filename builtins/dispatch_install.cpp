#include "builtins/contract.h"
#include "builtins/file_streams.h"
#include "engine/builtin_table.h"
#include "engine/run_start.h"

// The engine's dispatch table gets every registered implementation, the
// installed families' included.
void LibInstallDispatchTable() {
  for (WORD number = 1; number <= kBuiltinLast; ++number)
    if (LIBPROC proc = LibFindBuiltin(number)) RunSetBuiltin(number, reinterpret_cast<FARPROC>(proc));
  // The files the application leaves open are closed as its run stops.
  RunSetFileCloser(LibFileCloseAll);
}
