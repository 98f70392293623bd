// The designer's routines that the engine reaches through its table
// (engine/upper_routines.h), installed at start-up.
#pragma once

void FedInstallEngineRoutines();
