// The run state of the engine as the model and the shell read it.
#pragma once

#include "platform/kernel/wintypes.h"

struct RunStateRecord {
  BOOL running = FALSE;        // an application runs (user mode)
  BOOL stopRequested = FALSE;  // set by TevQuit and the developer's stop
  WORD liveTopWindows = 0;     // kept by the window layer
  BOOL executeOnly = FALSE;    // the -E start
};
extern RunStateRecord RunState;

// TRUE while a catch frame is on the frame stack.
BOOL RunInCatchFrame();
// The engine's catch frames: the run start enters one, the run's end leaves.
void RunEnterCatchFrame();
void RunLeaveCatchFrame();
