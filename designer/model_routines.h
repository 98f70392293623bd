// The designer's routines that the model reaches through its table
// (model/designer_routines.h), installed at start-up.
#pragma once

void FedInstallModelRoutines();
