/*
 * Hands the engine the data layer's close-all and yield-context functions in one table.
 */
#include "data/engine_routines.h"

#include "data/sql_handles.h"
#include "engine/upper_routines.h"

void DbInstallEngineRoutines() {
  RunDataRoutines r{};
  r.closeAll = DbCloseAll;
  r.setYieldContext = DbSetYieldContext;
  RunInstallDataRoutines(&r);
}
