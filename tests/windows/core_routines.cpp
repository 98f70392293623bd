// The routine tables of the lower layers, filled as the program's start-up
// fills them.
#include "windows/model_routines.h"

namespace {
const bool installed = (WndInstallModelRoutines(), true);
}  // namespace
