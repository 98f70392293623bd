// The two ends of a run: start (compile when needed, globals, system
// variables, libraries, TVM_AppStartup, the automatically created windows)
// and stop (TVM_AppExit, libraries, arrays, globals, files, SQL handles).
#pragma once

#include <vector>

#include "model/item.h"
#include "platform/user/user.h"

// What the run's two ends do in the outline frame, installed by the shell;
// execute-only mode and tests leave them empty.
struct RunFrameHooks {
  HCURSOR (*setWaitCursor)() = nullptr;
  void (*destroyDesignWindows)() = nullptr;
  void (*createDesignWindows)() = nullptr;
  void (*refreshActiveView)() = nullptr;
  // Checks or unchecks User Mode and retitles the frame; with on, also
  // prepares the frame's run state, which the off call releases.
  void (*showUserMode)(BOOL on) = nullptr;
  void (*destroyToolWindows)() = nullptr;  // Options Box, Tools, browser, Class Editor
  HWND (*mainFrame)() = nullptr;
  // The words of the command line kept for the application.
  int (*appArgCount)() = nullptr;
  LPCSTR (*appArg)(int i) = nullptr;
};
void RunSetFrameHooks(const RunFrameHooks& hooks);

// Closes every file the application left open (LibFileCloseAll of the file
// built-ins), called as the run stops. Until the file built-ins install it
// no file can be open, so nothing is closed.
using RunCloseFilesFn = void (*)();
void RunSetFileCloser(RunCloseFilesFn closeAll);

BOOL RunStartApplication();
// Whether an item may be created at start without its parameters; FALSE
// after fatal error 3190.
BOOL RunCanAutoCreate(HITEM item);
// The windows an executable's image lists for start-up, each checked to
// be a top-level window item of the outline.
std::vector<HITEM> RunStoredWindowList();

// The outline header's flag of a stored window list.
constexpr BYTE kStoredWindowListFlag = 0x20;
constexpr UINT kErrAutoCreateParams = 3190;
