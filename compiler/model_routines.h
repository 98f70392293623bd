// The compiler's routines that the model reaches through its table
// (model/compiler_routines.h), installed at start-up.
#pragma once

void CmpInstallModelRoutines();
