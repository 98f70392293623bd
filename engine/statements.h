// The statement interpreter: statements run from the item tree one item
// at a time, the next one chosen from the item types and the tree's links;
// control structures are decided here, never by jump code.
#pragma once

#include "model/item.h"

// What the walker reads of the debugger and the outline frame. The
// debugger sets its flags; the frame installs the Animate hooks.
struct RunWalkFlags {
  BOOL statementsHeld = FALSE;  // the debugger's stop loop runs other windows' messages
  BOOL singleStep = FALSE;
  BOOL stepOver = FALSE;
  BOOL debuggerWindow = FALSE;  // the debugger's own dialog's actions run
};
extern RunWalkFlags RunWalk;

struct RunAnimateHooks {
  BOOL (*animateOn)() = nullptr;         // Animate or Slow Animate is chosen
  void (*showItem)(HITEM item) = nullptr;  // OedShowItemInView
};
void RunSetAnimateHooks(const RunAnimateHooks& hooks);

// Runs from first until the walk ends, a Return runs, or the next item is
// stop (0 = none); TRUE when a Return ended it.
BOOL RunStatements(HITEM first, HITEM stop);
// The statements under an item (message actions, function bodies); FALSE
// also when it has none.
BOOL RunActions(HITEM item);
// The statements under one item only, never past it (When SqlError).
BOOL RunChildStatements(HITEM item);
// Runs one statement and picks the next; FALSE when the walk ends.
BOOL RunStatement(BOOL* returned, HITEM item, HITEM* next);
// Ends the run with box 3622 when the machine stack runs low.
void RunCheckStack();
// The address below which RunCheckStack has work: this thread's stack limit
// plus the room a walk needs (1 when the limit is unknown).
const char* RunStackFloor();
// This thread's RunStackFloor once primed, null before.
inline thread_local const char* RunStackFloorMark = nullptr;
inline void RunPrimeStackFloor() {
  if (!RunStackFloorMark) RunStackFloorMark = RunStackFloor();
}
// RunCheckStack for the calls made most often, where the floor is primed:
// one compare while the stack is far from its limit.
__attribute__((always_inline)) inline void RunCheckStackQuick() {
  char here = 0;
  if (&here < RunStackFloorMark) RunCheckStack();
}
// Animate or Slow Animate shows each statement.
bool RunAnimating();
// Runs a record's code block as a statement does; its root's 13 bytes go
// to value when one is given.
struct RunItemRecord;
BOOL RunExecRecordCode(RunItemRecord* r, BOOL wantTruth, BYTE* value = nullptr);
// Runs the item's code block; with wantTruth the truth of its value.
BOOL RunExecItemCode(HITEM item, BOOL wantTruth);
// The item's compiled condition, or def when it has none or its
// evaluation fails.
BOOL RunEvalCondition(HITEM item, BOOL def);
// Runs the item's code block and copies its 13-byte value into out.
BOOL RunEvalSelectValue(HITEM item, BYTE out[13]);

// Free machine stack below which a walk does not start.
constexpr DWORD kRunLowStackBytes = 64 * 1024;
constexpr UINT kErrStackLow = 3622;
