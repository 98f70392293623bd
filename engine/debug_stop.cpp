// A stop before a statement: the debugger's window comes up in its stopped
// look, the application's windows are disabled, and a nested message loop
// runs until the developer continues, steps or halts.
#include <vector>

#include "compiler/compile_scopes.h"
#include "compiler/symbol_table.h"
#include "engine/call_services.h"
#include "model/catch_frame.h"
#include "engine/debug_state.h"
#include "engine/dispatch.h"
#include "model/run_state.h"
#include "engine/statements.h"
#include "model/item_record.h"
#include "model/type_info.h"
#include "platform/user/menus.h"
#include "windows/window_identity.h"

namespace {

constexpr WORD kDialogBoxType = 66;
constexpr WORD kTableWindowType = 2;
constexpr WORD kChildTableType = 3;

bool Live(HWND w) { return w && IsWindow(w); }
HWND Frame() {
  HWND f = DbgHost().mainFrame ? DbgHost().mainFrame() : 0;
  return Live(f) ? f : 0;
}
HWND OwnerOf(HWND w) { return GetWindow(w, GW_OWNER); }
HWND ParentOf(HWND w) { return (GetWindowLong(w, GWL_STYLE) & WS_CHILD) ? GetParent(w) : 0; }

// d itself or a window of it: its own messages run its statements.
bool ForDebugger(HWND w, HWND d) { return w == d || (w && ParentOf(w) == d); }

// The item type is read only once the window is known to be live and to pass WndIsOwnWindow.
bool IsProgramTable(HWND w) {
  if (!Live(w) || !WndIsOwnWindow(w)) return false;
  WORD t = WndGetItemType(w);
  return t == kTableWindowType || t == kChildTableType;
}

// The top-level windows whose messages a stop keeps delivering.
bool KeptDuringStop(HWND w, HWND d, HWND frame, HWND find) {
  if (w == d || w == frame || w == GetDesktopWindow() || (find && w == find)) return true;
  if (OwnerOf(w) == d) return true;
  // ParentOf gives 0 for a window without WS_CHILD, so owned popups pass by the owner test above,
  // while this one accepts children of d and their direct children.
  HWND p = ParentOf(w);
  return p && (p == d || ParentOf(p) == d);
}

// The application's dialog named DebugDialog, when it declares one.
HITEM AppDebugDialogItem() {
  SymbolInfo s;
  if (!CmpLookupName("DebugDialog", &s) || !s.item) return 0;
  return ItemGetType(s.item) == kDialogBoxType ? s.item : 0;
}

// Returns an open debug window if there is one, else tries the application's dialog, else the
// built-in one. A result of 0 comes after the error box, and the caller must then undo its stopped
// state.
HWND MakeDebugWindow(HWND form) {
  if (HWND d = DbgWindow()) return d;
  const DbgHostServices& host = DbgHost();
  if (HITEM item = AppDebugDialogItem(); item && host.createAppDialog) {
    // Creating the dialog can already run its actions, so the flag is raised around the call and
    // then put back to its earlier value, not simply cleared.
    BOOL saved = RunWalk.debuggerWindow;
    RunWalk.debuggerWindow = TRUE;
    HWND d = host.createAppDialog(item, form);
    RunWalk.debuggerWindow = saved;
    if (Live(d)) {
      Dbg.appDialog = d;
      return d;
    }
  }
  HWND d = host.createDebugWindow ? host.createDebugWindow(Frame()) : 0;
  if (!Live(d)) {
    if (host.errorBox) host.errorBox(kErrNoDialogResources);
    return 0;
  }
  return d;
}

// One message of the loop; the application's statements wait while a
// message of another window runs.
void Deliver(MSG* m, HWND d) {
  // The flag is only raised here, never lowered: a message for d leaves it as it was. Restoring
  // the saved value keeps nested deliveries right.
  BOOL held = RunWalk.statementsHeld;
  if (!ForDebugger(m->hwnd, d)) RunWalk.statementsHeld = TRUE;
  if (DbgHost().translateMessage) DbgHost().translateMessage(m);
  else {
    TranslateMessage(m);
    DispatchMessage(m);
  }
  RunWalk.statementsHeld = held;
}

// A quit message goes back for the main loop and ends the stop.
bool Quit(const MSG& m) {
  if (m.message != WM_QUIT) return false;
  // PeekMessage with PM_REMOVE has already taken the quit message off the queue, so it must be
  // posted again for the outer loop to see it.
  PostQuitMessage(static_cast<int>(m.wParam));
  Dbg.resume = TRUE;
  return true;
}

// The debugger window, the frame and the windows of the debugger window
// stay usable while the application's are disabled.
void EnableDebuggerWindows(HWND d, HWND frame) {
  std::vector<HWND> kept;
  for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
    if (w == d || w == frame || OwnerOf(w) == d || ParentOf(w) == d) kept.push_back(w);
  for (HWND w : kept)
    if (Live(w)) EnableWindow(w, TRUE);
}

}  // namespace

void DbgStopLoop(HWND d) {
  const DbgHostServices& host = DbgHost();
  Dbg.resume = FALSE;
  MSG m;
  while (!Dbg.resume && PeekMessage(&m, 0, 0, WM_MOUSELAST, PM_REMOVE)) {
    if (Quit(m)) break;
    bool tablePaint = m.message == WM_PAINT && IsProgramTable(m.hwnd);
    Deliver(&m, d);
    if (tablePaint) break;
  }
  BOOL disabled = host.appDisable ? host.appDisable() : FALSE;
  // An application's own debug dialog is one of its windows: disabling
  // the application must leave it working.
  if (disabled) EnableDebuggerWindows(d, Frame());
  while (!Dbg.resume && Live(d)) {
    bool any = false;
    while (!Dbg.resume && PeekMessage(&m, 0, 0, WM_MOUSELAST, PM_REMOVE)) {
      any = true;
      if (Quit(m)) break;
      bool paint = m.message == WM_PAINT;
      Deliver(&m, d);
      if (paint) break;
    }
    if (Dbg.resume || !Live(d)) break;
    HWND frame = Frame();
    HWND find = host.findDialog ? host.findDialog() : 0;
    std::vector<HWND> tops;
    for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) tops.push_back(w);
    for (HWND w : tops) {
      if (Dbg.resume || !Live(d)) break;
      if (!Live(w) || !KeptDuringStop(w, d, frame, find)) continue;
      if (PeekMessage(&m, w, 0, 0, PM_REMOVE)) {
        any = true;
        if (Quit(m)) break;
        Deliver(&m, d);
      }
    }
    if (any || Dbg.resume || !Live(d)) continue;
    WaitMessage();
    // A wait that ends with nothing to do means no input can come: the
    // screen is gone, so the stop ends as a quit would end it.
    if (!PeekMessage(&m, 0, 0, 0, PM_NOREMOVE)) Dbg.resume = TRUE;
  }
  BOOL held = RunWalk.statementsHeld;
  RunWalk.statementsHeld = TRUE;
  if (disabled && host.appEnable) host.appEnable();
  RunWalk.statementsHeld = held;
}

void DbgStop(HWND form) {
  const DbgHostServices& host = DbgHost();
  if (Dbg.stopped || !host.createDebugWindow) return;
  Dbg.stopped = TRUE;
  // With no statement running (the frame's Break) the last one is over.
  HITEM statement = RunMessageDepth > 0 ? RunState.currentStatement : 0;
  if (statement && !RunAnimating() && host.showItem) host.showItem(statement);
  RunSaveContext(&Dbg.stopContext);
  Dbg.stopContext.currentStatement = statement;
  Dbg.stopPointer = &Dbg.stopContext;
  Dbg.contextSaved = TRUE;
  RunWalk.stepOver = FALSE;
  RunWalk.singleStep = FALSE;
  Dbg.openAtNextStop = FALSE;

  HWND d = MakeDebugWindow(form);
  if (!d) {
    Dbg.stopPointer = nullptr;
    Dbg.stopped = FALSE;
    return;
  }
  HWND active = GetActiveWindow();
  HWND frame = Frame();
  if (frame && GetWindow(GetDesktopWindow(), GW_CHILD) != frame)
    SetWindowPos(frame, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  ReleaseCapture();

  HLOCAL disabled = host.disableAppWindows ? host.disableAppWindows(0, 0, 0) : 0;
  EnableDebuggerWindows(d, frame);
  HMENU system = frame ? GetSystemMenu(frame, FALSE) : 0;
  if (system) EnableMenuItem(system, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);

  if (d == dbgDebugDialog) {
    SendMessage(d, TVM_DebugBreak, 0, 0);
    if (host.setStoppedLook) host.setStoppedLook(d, TRUE);
  } else {
    LRESULT r = 0;
    RunGuarded([&] { RunDispatchMessage(d, TVM_DebugBreak, 0, 0, &r); });
  }
  if (Live(d)) {
    ShowWindow(d, SW_SHOW);
    SetFocus(d);
    if (Live(Dbg.stackTrace)) PostMessage(Dbg.stackTrace, kDbgRefreshStack, 0, 0);
    if (Live(Dbg.watchVars)) PostMessage(Dbg.watchVars, kDbgReevaluate, 0, 0);
    DbgStopLoop(d);
  }

  if (Live(dbgDebugDialog) && host.setStoppedLook) host.setStoppedLook(dbgDebugDialog, FALSE);
  if (system && Live(frame)) EnableMenuItem(system, SC_CLOSE, MF_BYCOMMAND | MF_ENABLED);
  if (host.disableAppWindows) host.disableAppWindows(0, 1, disabled);
  if (Live(active)) SetActiveWindow(active);
  Dbg.stopPointer = nullptr;
  Dbg.stopped = FALSE;
  if (Dbg.haltCommand) {
    Dbg.haltCommand = FALSE;
    if (RunInCatchFrame()) RunThrow(1);
  }
}
