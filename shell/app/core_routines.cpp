#include "shell/app/core_routines.h"

#include "engine/compiler_routines.h"

void MaiInstallCoreRoutines() {
  RunInstallCompilerRoutines();
  RunInstallLateBoundServices();
}
