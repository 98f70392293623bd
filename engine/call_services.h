// What internal calls need of run start, the statement interpreter and
// the run context (the database layer's and the built-ins' are
// engine/upper_routines.h).
#pragma once

#include "model/item.h"
#include "platform/kernel/wintypes.h"

// Message depth: internal calls and message dispatches in progress, shared
// by both; at most kMaxMessageDepth.
extern WORD RunMessageDepth;
constexpr WORD kMaxMessageDepth = 56;

// The run context (window registers, code base, instance bases) saved and
// restored around a call.
void RunPushContext();
void RunPopContext();
// Writes hWndForm, hWndMDI, hWndItem, wParam and lParam into the globals.
void RunStoreSystemVars();
// Sets the registers for code that runs on behalf of a window (id -1: the
// window itself is the object).
void RunSetWindowContext(HWND window, int id);

// Runs the statements under an item (a function's Actions); FALSE when it
// has none.
BOOL RunActions(HITEM item);

// Variable storage at block + extra + the item's VAROFFSET.
BOOL RunInitVariable(FARADDR block, WORD extra, HITEM item);
void RunFreeVariable(FARADDR block, WORD extra, HITEM item);
