// The current object of the outline views (the item its view shows, and
// the window item of that object) and its design window.
#pragma once

#include "platform/kernel/wintypes.h"

// Current Object (857): its view comes forward, restored when iconic, and
// the design windows unpin as on view activation.
void OedActivateCurrentObjectView();
// Show Current Window (859): the current window item's design window,
// made when it has none, pinned to the frame and brought to the top.
void OedShowCurrentWindow();

// What the menu state asks: the go-to commands are always enabled; the
// current object's view exists; Show Current Window can run (design mode
// and a current window item); the Class Editor command is enabled
// whenever the application is not running.
BOOL OedSectionCommandEnabled(UINT id);
BOOL OedCurObjectViewExists();
BOOL OedCanShowCurrentWindow();
BOOL OedClassEditorEnabled();

