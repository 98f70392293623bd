// Focus changes that wait for a field validation to end: each deferred
// call keeps its own record until its message is delivered, so a second
// call before the first arrives does not overwrite the first.
#pragma once

#include "windows/tbl_messages.h"

// Posts message 0x300E to the table's top-level window for this change;
// FALSE when the post fails (nothing is kept then).
BOOL LibTblDeferFocus(HWND table, const TblFocusRecord& change);
// Changes still waiting for their message.
int LibTblDeferredCount();
