/*
 * Collects the loop's routines in one table of callbacks and hands it to the built-ins. The
 * lambdas look up the frame, the client, the accelerators and the quiet switch at each call, so
 * later changes show.
 */
#include "shell/loop/builtin_services.h"

#include "builtins/services.h"
#include "shell/command_line.h"
#include "shell/loop/dialogs.h"
#include "shell/loop/loop_state.h"
#include "shell/loop/main_loop.h"
#include "shell/loop/services.h"
#include "shell/loop/thread_messages.h"

void MaiInstallBuiltinServices(BOOL (*slowAnimate)()) {
  LibShellServices s;
  s.translateMessage = MaiTranslateMessage;
  s.peekMessageWait = MaiPeekMessageWait;
  s.postToAppActions = MaiPostToAppActions;
  s.disableAppWindows = MaiDisableAppWindows;
  s.outlineFrame = [] {
    // An unset reference answers 0xFFFF, the same value as a frame being destroyed, not 0.
    return MaiLoopWindows.outlineFrame ? *MaiLoopWindows.outlineFrame : kMaiFrameGone;
  };
  s.mdiClient = [] { return MaiWindow(MaiLoopWindows.mdiClient); };
  s.outlineAccelerators = [] { return MaiAccelerators.outline; };
  s.slowAnimate = slowAnimate;
  s.quietStart = [] { return static_cast<BOOL>(MaiSwitches.quiet != 0); };
  LibSetShellServices(s);
}
