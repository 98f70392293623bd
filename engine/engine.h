// What the application model and the shell need of the run-time engine,
// beyond the run state and the application record. Until the engine runs
// applications these answer as an engine with nothing running does.
#pragma once

#include "engine/evaluator.h"
#include "engine/fatal_error.h"
#include "engine/formats.h"
#include "engine/opcode_table.h"
#include "model/item.h"
#include "model/statement_types.h"

// Debugger.
BOOL DbgIsStopped();
void DbgShowDebugDialog(HWND owner);
void DbgOpenImmediate(HWND owner);
// Stops before a statement until the developer continues or steps.
void DbgStop(HWND form);
extern HWND dbgDebugDialog;  // the open Debug dialog, 0 when none

// Running.
BOOL RunApplication(WORD* work);
void RunStopApplication();
void RunClearWindowContents(DWORD fillAndWindow);
int RunCountLiveTopWindows(BOOL* anyLive, BOOL* anyWindowItem);
BOOL RunDispatchMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
// Nothing and 0 outside user mode; window 0 is the Application Actions.
LRESULT RunSendToActions(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT RunSendToActions(UINT message, WPARAM wParam, LPARAM lParam);
BOOL RunMenuMnemonic(LPVOID msg);
void RunTakeStringSegments();
BOOL RunWindowLayerStart(HINSTANCE previousInstance);
void RunWindowLayerStop();

// The run context around nested work (the SQL error path's handler):
// saved and restored registers, the context's wParam and lParam, their
// copy in the system variables, and the statements under an item (TRUE
// when a Return ended them, with its value as a 32-bit number).
void RunPushContext();
void RunPopContext();
void RunSetContextParams(WPARAM wParam, LPARAM lParam);
void RunStoreSystemVars();
BOOL RunExecHandlerBlock(HITEM item);
LONG RunReturnValueLong();

// Instance variables.
BOOL RunCreateInstanceVar(LPARAM value, WORD offset, HITEM variable);
BOOL RunReleaseInstanceVar(LPARAM value, WORD offset, HITEM variable);
