// Set s = s || x for a String variable: when nothing but the variable holds
// its string, x's text is appended to that string in place, so a loop of
// appends costs linear time instead of copying the whole text each time.
#pragma once

#include "platform/kernel/wintypes.h"

// Runs a PUTVSTR node whose value is CONCAT(GETVSTR of the same variable,
// x) and answers TRUE; FALSE, having run nothing, for any other node.
BOOL RunAppendInPlace(const BYTE* store);
