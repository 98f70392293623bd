#include "engine/engine.h"

#include <cstring>

#include "engine/run_state.h"
#include "model/memory.h"
#include "model/type_info.h"

HWND dbgDebugDialog = 0;

BOOL DbgIsStopped() { return FALSE; }
void DbgShowDebugDialog(HWND) {}
void DbgOpenImmediate(HWND) {}
// Until the debugger exists a breakpoint does not stop the run.
void DbgStop(HWND) {}


void RunClearWindowContents(DWORD) {}
int RunCountLiveTopWindows(BOOL* anyLive, BOOL* anyWindowItem) {
  if (anyLive) *anyLive = FALSE;
  if (anyWindowItem) *anyWindowItem = FALSE;
  return 0;
}
BOOL RunMenuMnemonic(LPVOID) { return FALSE; }

void RunTakeStringSegments() {}
void RunWindowLayerStop() {}

BOOL RunReleaseInstanceVar(LPARAM, WORD, HITEM) { return TRUE; }
LPVOID RunGetVarAddress(HITEM, WORD) { return nullptr; }
