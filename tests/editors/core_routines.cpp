// The routine tables of the lower layers, filled as the program's start-up
// fills them.
#include "builtins/engine_routines.h"
#include "builtins/model_routines.h"
#include "builtins/table_routines.h"
#include "compiler/model_routines.h"
#include "data/engine_routines.h"
#include "designer/engine_routines.h"
#include "designer/model_routines.h"
#include "editors/model_routines.h"
#include "engine/compiler_routines.h"
#include "table/window_routines.h"
#include "windows/model_routines.h"

namespace {
// Runs the install routines of the lower layers once, while this file's namespace-scope constants
// are initialised, normally before main and so before the tests run. The comma operator keeps them
// in the written order, and the closing true merely gives the constant its value.
const bool installed = (CmpInstallModelRoutines(), WndInstallModelRoutines(), RunInstallCompilerRoutines(), TblInstallWindowRoutines(), LibInstallModelRoutines(), LibInstallTableRoutines(), LibInstallEngineRoutines(), DbInstallEngineRoutines(), FedInstallModelRoutines(), FedInstallEngineRoutines(), OedInstallModelRoutines(), true);
}  // namespace
