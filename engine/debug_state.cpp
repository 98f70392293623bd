#include "engine/debug_state.h"

#include "engine/call_services.h"
#include "model/run_state.h"
#include "engine/statements.h"

DbgStateRecord Dbg;
HWND dbgDebugDialog = 0;

namespace {

DbgHostServices host;

bool Live(HWND w) { return w && IsWindow(w); }

}  // namespace

void DbgSetHostServices(const DbgHostServices& services) { host = services; }
const DbgHostServices& DbgHost() { return host; }

HWND DbgWindow() {
  if (Live(Dbg.appDialog)) return Dbg.appDialog;
  Dbg.appDialog = 0;
  if (Live(dbgDebugDialog)) return dbgDebugDialog;
  return 0;
}

BOOL DbgIsStopped() { return Dbg.stopped && DbgWindow() != 0; }

void DbgContinue() {
  RunWalk.singleStep = FALSE;
  RunWalk.stepOver = FALSE;
  Dbg.resume = TRUE;
}

void DbgStep() {
  RunWalk.stepOver = FALSE;
  RunWalk.singleStep = TRUE;
  Dbg.resume = TRUE;
}

void DbgStepOver() {
  RunWalk.singleStep = FALSE;
  RunWalk.stepOver = TRUE;
  Dbg.resume = TRUE;
}

void DbgHalt() {
  // What the application was sent while stopped is dropped, up to the
  // first repaint, so that nothing of it runs after the unwinding.
  MSG m;
  while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
    if (m.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(m.wParam));
      break;
    }
    if (m.message == WM_PAINT) {
      // Removing a paint message does not validate the window; it must be
      // painted for the queue to stop offering it.
      DispatchMessage(&m);
      break;
    }
  }
  RunWalk.singleStep = FALSE;
  RunWalk.stepOver = FALSE;
  Dbg.resume = TRUE;
  Dbg.haltCommand = TRUE;
}

void DbgShowDebugDialog(HWND owner) {
  if (HWND d = DbgWindow()) {
    ShowWindow(d, SW_SHOW);
    SetFocus(d);
    return;
  }
  if (host.showDebugWindow) host.showDebugWindow(owner);
}

void DbgOpenImmediate(HWND owner) {
  if (RunState.running && RunMessageDepth > 0) {
    // Statements are running (this is their yield pump): stop at the
    // next statement of the running list.
    RunWalk.stepOver = TRUE;
    Dbg.openAtNextStop = TRUE;
    return;
  }
  if (RunState.running) {
    DbgStop(host.mainFrame ? host.mainFrame() : owner);
    return;
  }
  DbgShowDebugDialog(owner);
}

BOOL DbgIsDebuggerWindow(HWND hwnd) {
  if (!hwnd) return FALSE;
  HWND debug = Live(dbgDebugDialog) ? dbgDebugDialog : 0;
  HWND app = Live(Dbg.appDialog) ? Dbg.appDialog : 0;
  if (!debug && !app) return FALSE;
  HWND w = hwnd;
  for (int i = 0; i < 4 && w; ++i) {
    if (w == debug || w == app) return TRUE;
    HWND up = (GetWindowLong(w, GWL_STYLE) & WS_CHILD) ? GetParent(w) : 0;
    w = up ? up : GetWindow(w, GW_OWNER);
  }
  return FALSE;
}

const RunContext* DbgStopContext() { return Dbg.stopPointer; }
const RunContext* DbgLastStopContext() { return Dbg.contextSaved ? &Dbg.stopContext : nullptr; }

void DbgResetForRun() {
  Dbg.contextSaved = FALSE;
  Dbg.stopPointer = nullptr;
  Dbg.openAtNextStop = FALSE;
  Dbg.haltCommand = FALSE;
  Dbg.lastTraceWindow = 0;
  Dbg.lastTraceMessage = 0;
  RunWalk.singleStep = FALSE;
  RunWalk.stepOver = FALSE;
}
