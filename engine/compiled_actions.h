// An action list's statements compiled together: the flat walk with every
// statement's next one resolved, whole Numbers of the list's variables
// kept in the fast form across statements (written back in their 13-byte
// form before anything outside the compiled form runs, and read again
// after), the hooks of each statement reduced to a counter, and calls of
// functions whose parameters are Numbers made without a context record.
// A list with a breakpoint, a debugger step or Animate takes the walk with
// every hook instead, from the statement it has reached.
#pragma once

#include "platform/kernel/wintypes.h"

struct RunItemRecord;

// Runs owner's statements compiled; FALSE when the compiled form does not
// apply at the start (the caller walks them), else TRUE with *returned
// set when a Return ended the walk.
BOOL RunCompiledActions(RunItemRecord* owner, BOOL* returned);
// Writes every whole Number held in the fast form to its variable and
// forgets them (before an error box, which lets the developer look).
void RunFlushFastVariables();
