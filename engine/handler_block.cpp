// What the SQL error path asks of the run context: the handler's message
// parameters, its statements, and the value its Return left.
#include "engine/engine.h"
#include "engine/return_slots.h"
#include "engine/run_context.h"
#include "engine/statements.h"

void RunSetContextParams(WPARAM wParam, LPARAM lParam) {
  RunCtx.wParam = static_cast<WORD>(wParam);
  RunCtx.lParam = static_cast<LONG>(lParam);
}

BOOL RunExecHandlerBlock(HITEM item) { return RunChildStatements(item); }

LONG RunReturnValueLong() { return RunReturnSlotAsLong(); }
