// Slot 0 of internal calls that need a class's instance data: late-bound
// calls, functions of functional-class variables and of base classes.
#pragma once

#include "model/item.h"

struct RefContext;

// The binding node of the call (or the plain reference when none is
// needed); *bound is FALSE when the call is no such class call.
WORD CmpBindClassCall(WORD callNode, WORD reference, WORD nameNode, const RefContext& context, BOOL* bound);
