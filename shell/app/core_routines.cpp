/*
 * Makes the libraries' install calls in one fixed sequence, from the compiler and window layers up
 * to the designer and editors.
 */
#include "shell/app/core_routines.h"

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

// Layer by layer from the bottom: each fills the tables of those below it.
void MaiInstallCoreRoutines() {
  // A routine added here belongs at its own layer's place in the sequence, not simply at the end.
  CmpInstallModelRoutines();
  WndInstallModelRoutines();
  RunInstallCompilerRoutines();
  RunInstallLateBoundServices();
  TblInstallWindowRoutines();
  LibInstallModelRoutines();
  LibInstallTableRoutines();
  LibInstallEngineRoutines();
  DbInstallEngineRoutines();
  FedInstallModelRoutines();
  FedInstallEngineRoutines();
  OedInstallModelRoutines();
}
