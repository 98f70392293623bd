#include "compiler/run_routines.h"

#include "model/routine_table.h"

namespace {
BOOL RunsNothing(const BYTE*, DWORD, BOOL) { return FALSE; }
const BYTE* BlockItself(const BYTE* block) { return block; }
BOOL NoStoredList(HITEM, WORD) { return TRUE; }
BOOL NoSystemVars() { return TRUE; }
BOOL NoColumns(WORD, HITEM, int, WORD*) { return FALSE; }

constexpr CmpRunRoutines kLeast{RunsNothing, BlockItself, NoStoredList, NoSystemVars, NoColumns};
CmpRunRoutines installed = kLeast;
}  // namespace

void CmpInstallRunRoutines(const CmpRunRoutines* r) {
  const CmpRunRoutines& from = r ? *r : kLeast;
  TakeRoutine(installed.execCode, from.execCode, kLeast.execCode);
  TakeRoutine(installed.rootValue, from.rootValue, kLeast.rootValue);
  TakeRoutine(installed.addStoredVariable, from.addStoredVariable, kLeast.addStoredVariable);
  TakeRoutine(installed.bindSystemVars, from.bindSystemVars, kLeast.bindSystemVars);
  TakeRoutine(installed.queryColumnKind, from.queryColumnKind, kLeast.queryColumnKind);
}

const CmpRunRoutines& CmpRun() { return installed; }
