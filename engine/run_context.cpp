/*
 * Lets nested work change the engine's context and then puts it back: a push copies registers
 * spread over RunRegs, RunCtx and RunState into one record, and a pop writes the newest record
 * back. Pushes refused at the limit are counted apart, and their pops are absorbed first.
 * Separately, the current window handles and message values are copied out to the program's system
 * variables in the globals block.
 */
#include "engine/run_context.h"

#include <algorithm>

#include "engine/fatal_error.h"
#include "engine/number_fast.h"
#include "model/run_state.h"
#include "engine/tools_library.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/far_address.h"

RunContextRegisters RunCtx;
RunSystemVarBinding RunSysVars;

namespace {

RunContext* stack = nullptr;  // kRunContextRecords records, made on the first push
int top = 0;
int beyond = 0;  // pushes refused past the last record

}  // namespace

// The evaluation frame, locals, parameters, globals and binding are left out, so a push does not
// preserve them. A field added here must be added to RunLoadContext too.
void RunSaveContext(RunContext* r) {
  r->codeBase = RunRegs.codeBase;
  r->currentStatement = RunState.currentStatement;
  r->currentWindowItem = RunCtx.currentWindowItem;
  r->hWndItem = RunRegs.hWndItem;
  r->hWndForm = RunRegs.hWndForm;
  r->hWndMDI = RunRegs.hWndMDI;
  r->formData = RunRegs.formData;
  r->instance1 = RunRegs.instance1;
  r->instance2 = RunRegs.instance2;
  r->itemWindowData = RunCtx.itemWindowData;
  r->lParam = RunCtx.lParam;
  r->wParam = RunCtx.wParam;
}

void RunLoadContext(const RunContext* r) {
  RunRegs.codeBase = r->codeBase;
  RunState.currentStatement = r->currentStatement;
  RunCtx.currentWindowItem = r->currentWindowItem;
  RunRegs.hWndItem = r->hWndItem;
  RunRegs.hWndForm = r->hWndForm;
  RunRegs.hWndMDI = r->hWndMDI;
  RunRegs.formData = r->formData;
  RunRegs.instance1 = r->instance1;
  RunRegs.instance2 = r->instance2;
  RunCtx.itemWindowData = r->itemWindowData;
  RunCtx.lParam = r->lParam;
  RunCtx.wParam = r->wParam;
}

void RunPushContext() {
  if (top >= kRunContextRecords) {
    // Message depth alone stops at 56 levels; the other pushers (SQL error
    // actions, report callbacks, evaluation) must not run past the stack.
    ++beyond;
    // The count is raised first, so RunContextOverflowed already answers TRUE while the error is
    // reported.
    RunFatalError(kErrDepth, TRUE);
    return;
  }
  if (!stack) stack = new RunContext[kRunContextRecords]{};
  RunSaveContext(&stack[top++]);
}

// Refused pushes are the newest, so they unwind first: after 102 pushes, two pops load nothing and
// the third loads stack[99]. With nothing pushed, a pop leaves the registers alone.
void RunPopContext() {
  if (beyond > 0) --beyond;
  else if (top > 0) RunLoadContext(&stack[--top]);
}

BOOL RunContextOverflowed() { return beyond > 0; }

const RunContext* RunGetContextAt(int i) { return i >= 0 && i < top ? &stack[top - 1 - i] : nullptr; }
int RunContextCount() { return top; }

void RunFreeContextStack() {
  delete[] stack;
  // A null stack makes the next push allocate again.
  stack = nullptr;
  top = 0;
  beyond = 0;
}

void RunStoreSystemVars() {
  if (!RunRegs.globals || !RunSysVars.bound) return;
  // One resolve of the span that holds all five, after every call.
  const WORD offsets[] = {RunSysVars.hWndForm, RunSysVars.hWndMDI, RunSysVars.hWndItem, RunSysVars.wParam,
                          RunSysVars.lParam};
  const DWORD sizes[] = {2, 2, 2, 13, 13};
  // The end of the furthest variable: an lParam at offset 40 needs 40 + 13 = 53 bytes.
  DWORD end = 0;
  for (int i = 0; i < 5; ++i) end = std::max(end, DWORD(offsets[i]) + sizes[i]);
  BYTE* span = static_cast<BYTE*>(FarResolve(RunRegs.globals, end));
  auto at = [span](WORD offset, DWORD size) {
    // When the whole span does not resolve, each variable is resolved on its own and one that
    // fails is skipped.
    return span ? span + offset : static_cast<BYTE*>(FarResolve(FarAdd(RunRegs.globals, offset), size));
  };
  if (BYTE* p = at(RunSysVars.hWndForm, 2)) tarn::put16(p, RunRegs.hWndForm);
  if (BYTE* p = at(RunSysVars.hWndMDI, 2)) tarn::put16(p, RunRegs.hWndMDI);
  if (BYTE* p = at(RunSysVars.hWndItem, 2)) tarn::put16(p, RunRegs.hWndItem);
  // Whole values: the fast path writes the library's own bytes.
  if (BYTE* p = at(RunSysVars.wParam, 13)) NumFastWrite(reinterpret_cast<NUMBER*>(p), RunCtx.wParam);
  if (BYTE* p = at(RunSysVars.lParam, 13)) NumFastWrite(reinterpret_cast<NUMBER*>(p), RunCtx.lParam);
}
