#include "shell/loop/main_loop.h"

#include "builtins/tev.h"
#include "compiler/compiler.h"
#include "engine/engine.h"
#include "model/run_state.h"
#include "shell/command_line.h"
#include "shell/loop/thread_messages.h"

CATCHBUF MaiTopCatchBuf;

int MaiRunLoop(CWinApp& app) {
  for (;;) {
    if (RunState.running && (RunState.stopRequested || RunState.liveTopWindows == 0)) MaiLeaveUserMode();
    if (!GetMessage(&app.m_msgCur, 0, 0, 0)) break;
    // Set anew each turn: a throw that reaches it came from this message.
    Catch(MaiTopCatchBuf, [&] { MaiTranslateMessage(&app.m_msgCur); });
    if (MaiTopCatchBuf.thrown) break;
  }
  return app.ExitInstance();
}

void MaiLeaveUserMode() {
  if (!RunState.running) return;
  LibDestroyUserWindows();
  MaiEndRun();
}

void MaiEndRun() {
  MaiForgetAppThreadMessages();
  RunStopApplication();
  if (!MaiRunOnlyFlag) {
    CmpEndCompile();
    return;
  }
  // Execute-only: the program ends with the application, failing after a
  // fatal run-time error.
  PostQuitMessage(RunState.halted ? 1 : 0);
}
