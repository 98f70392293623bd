#include "model/low_memory.h"

#include "model/catch_frame.h"
#include "model/run_state.h"
#include "platform/kernel/catch_throw.h"
#include "platform/user/user.h"

BOOL memLowMemoryShowing = FALSE;
BOOL memDeferredRepaintPending = FALSE;
BOOL clipViewerPainting = FALSE;

namespace {
int (*dialogRunner)() = nullptr;
void (*deferredRepaint)() = nullptr;
const CATCHBUF* topLevelCatch = nullptr;
// Without the built-ins a stop is the stop flag and a throw to the
// engine's frame.
BOOL StopApplication() {
  RunState.stopRequested = TRUE;
  if (RunInCatchFrame()) RunThrow(-1);
  return TRUE;
}
BOOL (*applicationQuit)() = StopApplication;

bool CanHaltApplication() { return RunState.running && RunInCatchFrame() && !clipViewerPainting; }
}  // namespace

void MemSetLowMemoryDialogRunner(int (*runner)()) { dialogRunner = runner; }
void MemSetDeferredRepaint(void (*repaint)()) { deferredRepaint = repaint; }
void MemSetTopLevelCatch(const CATCHBUF* buf) { topLevelCatch = buf; }
void MemSetApplicationQuit(BOOL (*quit)()) { applicationQuit = quit ? quit : StopApplication; }

UINT MemLowMemoryButtonTextId() { return CanHaltApplication() ? 2116 : 2117; }

int MemLowMemoryDialog() {
  if (!dialogRunner) return -1;
  HWND capture = GetCapture();
  if (capture) ReleaseCapture();
  memLowMemoryShowing = TRUE;
  int answer = dialogRunner();
  memLowMemoryShowing = FALSE;
  if (memDeferredRepaintPending) {
    memDeferredRepaintPending = FALSE;
    if (deferredRepaint) deferredRepaint();
  }
  if (capture && IsWindow(capture)) {
    SetCapture(capture);
    SetFocus(capture);
  }
  return answer;
}

// A stop that does not unwind (windows being destroyed) and a program
// without its main loop's catch yet fall through: the caller's allocation
// then fails instead of carrying on as if memory had been found.
void MemAbandonAfterLowMemory() {
  if (CanHaltApplication()) applicationQuit();
  if (topLevelCatch && topLevelCatch->frame) Throw(*topLevelCatch, -1);
}
