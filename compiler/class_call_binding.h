// Slot 0 of internal calls that need a class's instance data: late-bound
// calls, functions of functional-class variables and of base classes.
#pragma once

#include "model/item.h"

struct RefContext;

// The binding node of the call (or the plain reference when none is
// needed); *bound is FALSE when the call is no such class call.
WORD CmpBindClassCall(WORD callNode, WORD reference, WORD nameNode, const RefContext& context, BOOL* bound);
// A class function of a window object called through a window: the
// object's window (by its control id within the window) and the offset of
// the function's class within the object's class.
WORD CmpBindClassMemberThroughWindow(WORD reference, WORD window, BOOL withHandle, const RefContext& context);
