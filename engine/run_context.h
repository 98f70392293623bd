// The run context: which window, form and MDI window the running
// statements see, their instance-data bases and the message's wParam and
// lParam. Saved and restored on a stack of fixed records around every
// dispatch, class-message send and other nested work.
#pragma once

#include "engine/call_services.h"
#include "engine/registers.h"
#include "model/item.h"

// The context registers beyond the evaluator's (RunRegs holds the code
// base, the window handles, form data and the instance bases; RunState the
// current statement).
struct RunContextRegisters {
  HITEM currentWindowItem = 0;  // the outline item of the window whose actions run
  FARADDR itemWindowData = 0;   // instance data of the window that owns the item
  LONG lParam = 0;
  WORD wParam = 0;
};
extern RunContextRegisters RunCtx;

// The saved copy, in the stored order of its fields.
struct RunContext {
  const BYTE* codeBase;
  HITEM currentStatement;
  HITEM currentWindowItem;
  HWND hWndItem, hWndForm, hWndMDI;
  FARADDR formData, instance1, instance2, itemWindowData;
  LONG lParam;
  WORD wParam;
};

constexpr int kRunContextRecords = 100;

// Saves the registers on top of the stack (RunPushContext, with its pop,
// in call_services.h). A push past the 100th record saves nothing and
// raises the depth error 3629, which ends the run; its pop then loads
// nothing, so pushes and pops stay paired.
BOOL RunContextOverflowed();
void RunSaveContext(RunContext* record);
void RunLoadContext(const RunContext* record);
// The i-th record below the top (0 = the most recent), null when fewer.
const RunContext* RunGetContextAt(int i);
int RunContextCount();
// Frees the stack (program end; tests).
void RunFreeContextStack();

// The system variables' places in the globals block, bound at run start.
struct RunSystemVarBinding {
  BOOL bound = FALSE;
  WORD hWndForm = 0, hWndMDI = 0, hWndItem = 0, wParam = 0, lParam = 0;
};
extern RunSystemVarBinding RunSysVars;
// Copies the window registers, wParam and lParam into their system
// variables; nothing while no globals block exists.
void RunStoreSystemVars();
