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



void RunTakeStringSegments() {}

LPVOID RunGetVarAddress(HITEM, WORD) { return nullptr; }
