// What the application model and the shell need of the run-time engine,
// beyond the run state and the application record. Until the engine runs
// applications these answer as an engine with nothing running does.
#pragma once

#include "engine/fatal_error.h"
#include "model/item.h"

// Debugger.
BOOL DbgIsStopped();
void DbgShowDebugDialog(HWND owner);
void DbgOpenImmediate(HWND owner);
extern HWND dbgDebugDialog;  // the open Debug dialog, 0 when none

// Format parameters and the country table.
LPBYTE FmtGetCountryRecord(WORD country);
LPBYTE FmtGetNumFormatParams();
int FmtDateTimeParts(LPCSTR picture);

// The interpreter's opcode table (1312 bytes) and evaluation stack.
constexpr WORD kOpcodeTableBytes = 1312;
constexpr WORD kEvalStackBytes = 62720;
extern LPBYTE OpcodeTable;
BOOL RunInitOpcodeTable();
void RunFreeOpcodeTable();
extern HGLOBAL RunEvalStack;
BOOL RunAllocEvalStack();
void RunFreeEvalStack();

// Running.
void RunApplication(WORD* work);
void RunStopApplication();
void RunClearWindowContents(DWORD fillAndWindow);
int RunCountLiveTopWindows(BOOL* anyLive, BOOL* anyWindowItem);
BOOL RunDispatchMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
LRESULT RunSendToActions(UINT message, WPARAM wParam, LPARAM lParam);
BOOL RunMenuMnemonic(LPVOID msg);
BOOL RunIsStatementType(WORD type);
BOOL RunIsStatementItem(HITEM item);
void RunTakeStringSegments();
BOOL RunWindowLayerStart(HINSTANCE previousInstance);
void RunWindowLayerStop();

// Instance variables.
BOOL RunCreateInstanceVar(LPARAM value, WORD offset, HITEM variable);
BOOL RunReleaseInstanceVar(LPARAM value, WORD offset, HITEM variable);
LPVOID RunGetVarAddress(HITEM variable, WORD offset);
