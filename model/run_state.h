// The run state of the engine as the model and the shell read it.
#pragma once

#include "model/catch_frame.h"
#include "model/item.h"

struct RunStateRecord {
  BOOL running = FALSE;        // an application runs (user mode)
  BOOL stopRequested = FALSE;  // set by TevQuit and the developer's stop
  WORD liveTopWindows = 0;     // kept by the window layer
  BOOL executeOnly = FALSE;    // the -E start
  // Set by the first fatal error of a run (cleared at run start): no
  // further statement runs and the run's end sends no TVM_AppExit.
  BOOL halted = FALSE;
  // Set while a text is compiled and evaluated for the debugger or
  // TevCompileAndEvaluate: fatal errors then show nothing and throw -1.
  BOOL quietEvaluation = FALSE;
  HITEM currentStatement = 0;  // the statement being executed, 0 when none
};
extern RunStateRecord RunState;
// The Enter key moves the focus like Tab in the running application's
// forms (a built-in sets it; cleared at run start).
extern BOOL runEnterToTab;
