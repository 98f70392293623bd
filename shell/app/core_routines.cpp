#include "shell/app/core_routines.h"

#include "engine/compiler_routines.h"
#include "windows/model_routines.h"

void MaiInstallCoreRoutines() {
  WndInstallModelRoutines();
  RunInstallCompilerRoutines();
  RunInstallLateBoundServices();
}
