// What the run's start and stop do in the outline frame.
#include "shell/app/run_hooks.h"

#include "engine/host_shell.h"
#include "engine/run_globals.h"
#include "engine/run_start.h"
#include "model/files/app_header.h"
#include "model/files/blob_store.h"
#include "platform/user/menus.h"
#include "platform/user/winhelp.h"
#include "shell/app/design_window_proc.h"
#include "shell/app/outline_frame.h"
#include "shell/app/shutdown.h"
#include "shell/app/tool_windows.h"
#include "shell/command_line.h"
#include "shell/edc/edc.h"
#include "shell/frame/frame_services.h"
#include "shell/loop/help.h"
#include "shell/loop/services.h"
#include "shell/app/menu_state.h"
#include "shell/views/view_redraw.h"
#include "table/run_builtins.h"
#include "table/run_fetch.h"

namespace {

void ShowUserMode(BOOL on) {
  // A run may change the current directory; the environment gets the one
  // it had back when the run ends.
  if (on) EdcSaveCurrentDir();
  else EdcRestoreCurrentDir();
  if (!hwndOutlineFrame) return;
  // The menu's check, the caption and the tool bar show the mode.
  OedShowUserMode(on);
  OedNotifyRunState(on);
}

// What the application's windows hand the environment while it runs:
// Windows ending, a table focus change that a validation deferred, the
// window query of a table, a table's system commands and the help key of
// a design container.
void InstallRunShellServices() {
  RunShellServices services = RunShell();
  services.endSession = MaiExitAll;
  services.deferredFocusCell = [](HWND table, LPARAM deferred) { LibTblDeferredFocusCell(table, deferred); };
  services.tableOwnMessage = [](HWND window, UINT, WPARAM kind, LPARAM record) -> LRESULT {
    return TblWindowQuery(window, kind, record);
  };
  services.frameSysCommand = [](LRESULT* result, HWND window, WPARAM wParam, LPARAM lParam) {
    return OedAppWindowProc(result, window, WM_SYSCOMMAND, wParam, lParam);
  };
  services.helpContents = [] { MAIWINHELP(HELP_CONTENTS, 0); };
  RunSetShellServices(services);
}

// Back in design mode the frame is the window the developer works in.
void ActivateMainFrame() {
  if (!hwndOutlineFrame || !IsWindow(hwndOutlineFrame)) return;
  BringWindowToTop(hwndOutlineFrame);
  SetActiveWindow(hwndOutlineFrame);
  SetFocus(hwndOutlineFrame);
}

void CreateDesignWindows() {
  OedCreateDesignWindows();
  ActivateMainFrame();
}

}  // namespace

void MaiInstallRunHooks() {
  InstallRunShellServices();
  RunFrameHooks hooks;
  hooks.setWaitCursor = MaiSetWaitCursor;
  hooks.refreshActiveView = OedRefreshActiveView;
  // The design windows go while the application's own windows are up.
  hooks.destroyDesignWindows = OedDestroyDesignWindows;
  hooks.createDesignWindows = CreateDesignWindows;
  hooks.showUserMode = ShowUserMode;
  hooks.destroyToolWindows = OedDestroyRunToolWindows;
  hooks.mainFrame = [] { return hwndOutlineFrame; };
  // The shell keeps the program name and the switches out of the vector.
  hooks.appArgCount = [] { return nArgCount; };
  hooks.appArg = [](int i) -> LPCSTR { return i >= 0 && i < nArgCount && strArgArray[i] ? strArgArray[i] : ""; };
  RunSetFrameHooks(hooks);
  RunFileServices files;
  files.blobGetData = BlobGetData;
  files.blobFreeCopy = BlobFreeCopy;
  files.nextImageItem = AppFileNextImageItem;
  RunSetFileServices(files);
}
