// The routine tables of the lower layers, filled as the program's start-up
// fills them: the compiler tests fold constants and run what they compile
// through the engine.
#include "compiler/model_routines.h"
#include "engine/compiler_routines.h"

namespace {
const bool installed = (CmpInstallModelRoutines(), RunInstallCompilerRoutines(), true);
}  // namespace
