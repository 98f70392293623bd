#include "engine/compiler_routines.h"

#include "compiler/run_routines.h"
#include "engine/evaluator.h"
#include "engine/run_globals.h"
#include "engine/run_query_columns.h"

void RunInstallCompilerRoutines() {
  CmpRunRoutines r{};
  r.execCode = RunExecCode;
  r.rootValue = RunRootValue;
  r.addStoredVariable = RunAddStoredVariable;
  r.bindSystemVars = RunBindSystemVars;
  r.queryColumnKind = RunGetQueryColumnKind;
  CmpInstallRunRoutines(&r);
}
