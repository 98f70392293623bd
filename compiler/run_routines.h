// What the compiler asks of the engine: constant expressions are folded by
// running their code, the stored variable list is in the engine's form, and
// the system variables and query columns are the engine's. The engine
// installs these routines at start-up; until it does nothing runs (no
// constant folds), the stored list and the system variables are left
// alone and no query table has columns.
#pragma once

#include "model/item.h"

struct CmpRunRoutines {
  // Runs a code block (RunExecCode): FALSE when it did not run.
  BOOL (*execCode)(const BYTE* block, DWORD length, BOOL wantTruth);
  // Where the root's value of the block just run lies (RunRootValue).
  const BYTE* (*rootValue)(const BYTE* block);
  // Appends the variable's record to the stored list (RunAddStoredVariable).
  BOOL (*addStoredVariable)(HITEM variable, WORD extra);
  // Looks up the system variables and keeps their places (RunBindSystemVars).
  BOOL (*bindSystemVars)();
  // The value kind of a query table's column (RunGetQueryColumnKind).
  BOOL (*queryColumnKind)(WORD outline, HITEM item, int index, WORD* kind);
};

// Installs the routines; null entries (or a null record) keep the least answers.
void CmpInstallRunRoutines(const CmpRunRoutines* routines);
const CmpRunRoutines& CmpRun();
