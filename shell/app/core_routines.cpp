#include "shell/app/core_routines.h"

#include "builtins/model_routines.h"
#include "builtins/table_routines.h"
#include "compiler/model_routines.h"
#include "designer/model_routines.h"
#include "editors/model_routines.h"
#include "table/window_routines.h"
#include "engine/compiler_routines.h"
#include "windows/model_routines.h"

void MaiInstallCoreRoutines() {
  CmpInstallModelRoutines();
  WndInstallModelRoutines();
  RunInstallCompilerRoutines();
  RunInstallLateBoundServices();
  TblInstallWindowRoutines();
  LibInstallModelRoutines();
  LibInstallTableRoutines();
  FedInstallModelRoutines();
  OedInstallModelRoutines();
}
