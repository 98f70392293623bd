// The frame's side of the designer's tab-order tool: which design window
// it opens for, opening it in place of the tool box and bringing the tool
// box back when it closes.
#pragma once

#include "platform/kernel/wintypes.h"

// The design window of the first marked window item's top-level window
// (an MDI child's MDI window), 0 when none.
HWND OedTabOrderTarget();
void OedShowTabOrder();
// The tool closed: the tool box comes back when it was closed for it.
void OedTabOrderEnded(BOOL toolsWereHidden);
