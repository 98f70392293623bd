// Fatal run-time errors: the error box of a failure while code runs, shown
// once per run, and the end of the run as the box's answer or the caller
// decides.
#pragma once

#include "model/item.h"

// String ids of the fatal run-time errors.
constexpr UINT kErrCodeExecution = 2089;      // a processor fault during a run: Yes continues, No ends
constexpr UINT kErrCodeExecutionMore = 2090;  // the rest of 2089's text (its %Fs)
constexpr UINT kErrSqlContext = 3020;
constexpr UINT kErrNotTemplate = 3187;
constexpr UINT kErrNotClass = 3188;
constexpr UINT kErrNotDerivedClass = 3189;
constexpr UINT kErrVariableReference = 3203;
constexpr UINT kErrWindowHandle = 3621;
constexpr UINT kErrDivisionByZero = 3624;     // quit 0: Yes halts, No goes on
constexpr UINT kErrExternalNotFound = 3625;
constexpr UINT kErrVarNotOfWindow = 3626;
constexpr UINT kErrBadString = 3627;
constexpr UINT kErrStringNoLength = 3628;
constexpr UINT kErrDepth = 3629;
// A code block that fails its check before it first runs (a damaged or
// crafted application file).
constexpr UINT kErrDamagedCode = 3650;
// An opcode whose work this engine cannot do yet.
constexpr UINT kErrNoOperation = 3651;

// Shows the box of string id (once per run) and ends the run through
// TevQuit when quit is set or the user chooses to; returns only when the
// run goes on. After a processor fault (2089) answered Yes the run goes on
// halted: no further statement runs (the execute-only program ends). A division by zero (3624) answered No
// goes on for real: the run is not left halted and a later error shows its
// box again.
void RunFatalError(UINT id, BOOL quit);

// What the error box needs of the shell, installed by it at start-up; with
// nothing installed the box shows without the outline (execute-only, tests).
struct RunShellHooks {
  HWND (*outlineFrame)() = nullptr;                               // 0 while it does not exist
  void (*activateRunView)() = nullptr;                            // OedActivateRunView(1, 0)
  void (*selectItemTextRange)(HITEM item, int start, int end) = nullptr;  // OedSelectItemTextRange
  void (*activateWindow)(HWND window) = nullptr;
};
void RunSetShellHooks(const RunShellHooks& hooks);
