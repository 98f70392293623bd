// The system menu of a top-level design window: the design-window items
// (attributes, the outline, the pin) and copies of the frame's Edit, View
// and Arrange popups, so the outline's commands reach the window itself.
#pragma once

#include "model/item.h"
#include "platform/kernel/wintypes.h"

// A new popup holding what the source holds, for a window of that item
// type (frame-only commands, and for table windows the form-only ones,
// left out). 0 when it cannot be made.
HMENU OedCopyPopup(WORD windowType, HMENU source);
// Appends the source's items to the target.
void OedCopyMenuItems(WORD windowType, HMENU target, HMENU source);
void OedDesignSystemMenu(HWND window, HMENU systemMenu);
// The item of a design window of the application: the window layer
// records none for table windows, whose item then is found by its window.
HITEM OedItemOfDesignWindow(HWND window);
BOOL OedIsOfCurrentOutline(HWND window);
// The item type of a design window; the window layer does not type table
// windows, whose item then tells.
WORD OedDesignWindowType(HWND window);
// A form, table, dialog, MDI or query table window that is no child.
BOOL OedIsTopLevelDesignWindow(HWND window);
