// The compiler tests fold constants and run what they compile through the
// engine, as the program does.
#include "engine/compiler_routines.h"

namespace {
const bool installed = (RunInstallCompilerRoutines(), true);
}  // namespace
