// Set s = s || x for a String variable: when nothing but the variable holds
// its string, x's text is appended to that string in place, so a loop of
// appends costs linear time instead of copying the whole text each time.
#pragma once

#include "model/string_handles.h"
#include "platform/kernel/wintypes.h"

// Runs a PUTVSTR node whose value is CONCAT(GETVSTR of the same variable,
// x) and answers TRUE; FALSE, having run nothing, for any other node.
BOOL RunAppendInPlace(const BYTE* store);
// Appends n bytes of x to the string h that the variable's slot holds: in
// place when alone (nothing else holds h), else the slot gets a new string
// of both texts (a null slot: the variable is gone, nothing is kept).
void RunAppendOrJoin(BYTE* slot, HSTRING h, bool alone, const char* x, DWORD n);
