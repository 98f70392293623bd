// What internal calls need of run start, the statement interpreter, the
// run context and the database layer. The engine's run-context and
// statement parts define these; until they land, call_services_least.cpp
// holds their least forms.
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

// The item whose code runs SQL now; answers the previous one.
HITEM DbSetYieldContext(HITEM item);

// A field's maximum data length, -1 when unlimited.
LONG TevGetMaxDataLength(HWND field);

// Closes every SQL handle of the run (at run stop).
void DbCloseAll();

// Resets the print parameters to their defaults (at run start).
void TevPrtSetParmDefaults();

// Clears the form designer's selection (at run start).
void FedResetSelection();
