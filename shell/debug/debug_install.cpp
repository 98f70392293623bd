/*
 * Connects the engine's debugger, its animation and its window services to the shell by filling
 * tables of function pointers. DbgInstallShell stores the frame getter first, since several of the
 * callbacks it then hands over go through Frame(). The getter is called anew at each use, so a
 * frame made or destroyed later is seen without installing again.
 */
#include "shell/debug/debug_install.h"

#include "builtins/dialogs.h"
#include "builtins/window_control.h"
#include "engine/debug_state.h"
#include "engine/statements.h"
#include "engine/window_services.h"
#include "model/error_box.h"
#include "shell/debug/debug_windows.h"
#include "shell/find/find.h"
#include "shell/frame/view_set.h"
#include "shell/frame/window_commands.h"
#include "shell/loop/dialogs.h"
#include "shell/loop/loop_state.h"
#include "shell/loop/main_loop.h"

namespace {

// Starts as a getter that answers 0, so Frame() can be called before DbgInstallShell has run.
HWND (*outlineFrame)() = [] { return HWND(0); };

HWND Frame() { return outlineFrame(); }

void ShowDebugWindow(HWND owner) {
  HWND d = DbgCreateDebugWindow(Frame() ? Frame() : owner);
  if (!d) {
    ErrBox(Frame(), kErrNoDialogResources);
    return;
  }
  ShowWindow(d, SW_SHOW);
  SetFocus(d);
}

}  // namespace

void DbgInstallShell(HWND (*frame)()) {
  outlineFrame = frame;
  DbgHostServices h;
  h.showItem = OedShowItemInView;
  h.mainFrame = Frame;
  h.createDebugWindow = DbgCreateDebugWindow;
  h.createAppDialog = [](HITEM item, HWND form) { return TevCreateWindow(item, form, nullptr); };
  h.setStoppedLook = DbgSetStoppedLook;
  h.disableAppWindows = MaiDisableAppWindows;
  h.translateMessage = MaiTranslateMessage;
  h.appDisable = TevAppDisable;
  h.appEnable = TevAppEnable;
  h.findDialog = [] { return hwndFindDialog; };
  h.errorBox = [](UINT id) { ErrBox(Frame(), id); };
  h.showDebugWindow = ShowDebugWindow;
  h.traceLine = DbgAppendTraceLine;
  DbgSetHostServices(h);
  RunAnimateHooks animate;
  animate.animateOn = OedAnimationOn;
  animate.showItem = OedShowItemInView;
  RunSetAnimateHooks(animate);
  // The loop receives the addresses of these handles, not their present values, so dialogs opened
  // or closed later are seen through them.
  MaiLoopWindows.watchVariables = &Dbg.watchVars;
  MaiLoopWindows.watchMessages = &Dbg.watchMsgs;
  MaiLoopWindows.callStack = &Dbg.stackTrace;
  MaiLoopWindows.findDialog = &hwndFindDialog;
  // Controls are addressed as (form, id) the debugger's way.
  static RunWindowServices services;
  // Copies the services in force and replaces one entry; the copy is static because its address is
  // handed on and must outlive this call.
  services = RunWindows();
  services.itemIdentity = DbgGetItemIdentity;
  RunSetWindowServices(&services);
}
