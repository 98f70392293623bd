#include "engine/fatal_error.h"

#include "engine/upper_routines.h"
#include "model/catch_frame.h"
#include "engine/compiled_actions.h"
#include "model/run_state.h"
#include "model/error_box.h"
#include "model/memory.h"
#include "model/value_text.h"
#include "platform/kernel/msgbox.h"
#include "platform/kernel/resource.h"
#include "platform/kernel/module.h"

namespace {

RunShellHooks shell;

constexpr UINT kBoxStyle = MB_ICONEXCLAMATION;
constexpr WORD kItemItself = 0xF00;
constexpr int kMoreTextBytes = 256;

// Brings the outline forward at the statement that failed.
void ShowWhereItFailed() {
  HWND frame = shell.outlineFrame ? shell.outlineFrame() : 0;
  if (!frame || !RunInCatchFrame()) return;
  if (shell.activateRunView) shell.activateRunView();
  if (RunState.currentStatement && shell.selectItemTextRange) {
    int len = 0;
    ItemGetValueText(RunState.currentStatement, kItemItself, FALSE, &len, nullptr);
    shell.selectItemTextRange(RunState.currentStatement, len, -1);
  }
  if (shell.activateWindow) shell.activateWindow(frame);
}

int FaultBox() {
  LPSTR more = static_cast<LPSTR>(MemAllocFar(kMoreTextBytes));
  // The box appears even if memory or the string is lacking, with an empty text in its place.
  if (more && LoadString(tarn::ProgramInstance(), kErrCodeExecutionMore, more, kMoreTextBytes) <= 0) more[0] = 0;
  int answer = ErrMessageBox(0, kErrCodeExecution, MB_YESNO | kBoxStyle, more ? more : "");
  MemFarFree(more);
  return answer;
}

}  // namespace

void RunSetShellHooks(const RunShellHooks& hooks) { shell = hooks; }

void RunFatalError(UINT id, BOOL quit) {
  // The box lets the developer look at the variables.
  RunFlushFastVariables();
  if (RunState.quietEvaluation) RunThrow(-1);
  if (RunState.halted) return;
  RunState.halted = TRUE;
  ShowWhereItFailed();
  if (id == kErrCodeExecution) {
    // A halted run runs no statement again; without the environment to
    // look at it from, the program would wait for ever: it ends.
    if (FaultBox() != IDYES || RunState.executeOnly) RunBuiltins().quit();
    return;
  }
  if (quit) {
    ErrMessageBox(0, id, MB_OK | kBoxStyle);
    RunBuiltins().quit();
    return;
  }
  if (ErrMessageBox(0, id, MB_YESNO | kBoxStyle) == IDYES) {
    RunBuiltins().quit();
    return;
  }
  // The user chose not to halt: the run goes on as before the error.
  RunState.halted = FALSE;
}
