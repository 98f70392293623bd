// The system menu of a top-level design window: the design-window items
// (attributes, the outline, the pin) and copies of the frame's Edit, View
// and Arrange popups, so the outline's commands reach the window itself.
#pragma once

#include "platform/kernel/wintypes.h"

// A new popup holding what the source holds, for a window of that item
// type (frame-only commands, and for table windows the form-only ones,
// left out). 0 when it cannot be made.
HMENU OedCopyPopup(WORD windowType, HMENU source);
// Appends the source's items to the target.
void OedCopyMenuItems(WORD windowType, HMENU target, HMENU source);
void OedDesignSystemMenu(HWND window, HMENU systemMenu);
