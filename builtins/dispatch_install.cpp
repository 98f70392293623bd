#include "builtins/contract.h"
#include "builtins/file_streams.h"
#include "builtins/num_math.h"
#include "engine/builtin_table.h"
#include "engine/run_start.h"

namespace {
constexpr WORD kNumberMod = 332;
}  // namespace

// The engine's dispatch table gets every registered implementation, the
// installed families' included.
void LibInstallDispatchTable() {
  for (WORD number = 1; number <= kBuiltinLast; ++number)
    if (LIBPROC proc = LibFindBuiltin(number)) RunSetBuiltin(number, reinterpret_cast<FARPROC>(proc));
  // Whole-Number forms that compiled statements call without the 13-byte
  // encodings.
  if (LibFindBuiltin(kNumberMod) == reinterpret_cast<LIBPROC>(TevNumberMod)) RunSetWholeBuiltin(kNumberMod, LibNumberModWhole);
  // The files the application leaves open are closed as its run stops.
  RunSetFileCloser(LibFileCloseAll);
}
