// Least form of the run context until the statement interpreter exists:
// the registers are saved and restored; no statement runs.
#include <vector>

#include "engine/engine.h"
#include "engine/registers.h"

namespace {
std::vector<EngineRegisters> savedContexts;
}  // namespace

void RunPushContext() { savedContexts.push_back(RunRegs); }
void RunPopContext() {
  if (savedContexts.empty()) return;
  RunRegs = savedContexts.back();
  savedContexts.pop_back();
}
void RunSetContextParams(WPARAM, LPARAM) {}
void RunStoreSystemVars() {}
BOOL RunExecHandlerBlock(HITEM) { return FALSE; }
LONG RunReturnValueLong() { return 0; }
