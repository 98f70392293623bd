#include "engine/engine.h"

#include <cstring>

#include "engine/run_state.h"
#include "model/memory.h"
#include "model/type_info.h"

HWND dbgDebugDialog = 0;

BOOL DbgIsStopped() { return FALSE; }
void DbgShowDebugDialog(HWND) {}
void DbgOpenImmediate(HWND) {}


// No application runs before the engine exists: starting one does nothing.
void RunApplication(WORD*) {}
void RunStopApplication() { RunState.running = FALSE; }
void RunClearWindowContents(DWORD) {}
int RunCountLiveTopWindows(BOOL* anyLive, BOOL* anyWindowItem) {
  if (anyLive) *anyLive = FALSE;
  if (anyWindowItem) *anyWindowItem = FALSE;
  return 0;
}
BOOL RunDispatchMessage(HWND, UINT, WPARAM, LPARAM, LRESULT* result) {
  if (result) *result = 0;
  return FALSE;
}
LRESULT RunSendToActions(UINT, WPARAM, LPARAM) { return 0; }
BOOL RunMenuMnemonic(LPVOID) { return FALSE; }

BOOL RunIsStatementType(WORD type) {
  switch (type) {
    case itype::BreakStmt:
    case itype::ElseIfStmt:
    case itype::ElseStmt:
    case itype::FunctionCall:
    case itype::IfStmt:
    case itype::JumpStmt:
    case itype::LoopStmt:
    case itype::OnSqlError:
    case itype::ReturnStmt:
    case itype::SetStmt:
    case itype::WhileStmt: return TRUE;
    default: return FALSE;
  }
}
BOOL RunIsStatementItem(HITEM item) { return RunIsStatementType(ItemGetType(item)); }

void RunTakeStringSegments() {}
BOOL RunWindowLayerStart(HINSTANCE) { return TRUE; }
void RunWindowLayerStop() {}

BOOL RunCreateInstanceVar(LPARAM, WORD, HITEM) { return TRUE; }
BOOL RunReleaseInstanceVar(LPARAM, WORD, HITEM) { return TRUE; }
LPVOID RunGetVarAddress(HITEM, WORD) { return nullptr; }
