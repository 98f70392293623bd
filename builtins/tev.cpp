#include "builtins/tev.h"

#include "engine/run_state.h"

void LibRequestStop() { RunState.stopRequested = TRUE; }

// The run's frame and its unwinding come with the engine; until then the
// stop flag is all there is to set.
BOOL TevQuit() {
  LibRequestStop();
  return TRUE;
}
