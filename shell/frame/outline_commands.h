// The Outline and Edit menus' commands of the frame's dispatcher, with the
// guards they share: nothing in user mode, the in-place edit ended first.
#pragma once

#include "platform/kernel/wintypes.h"

// 1 when the command is one of these (and was handled, or refused as its
// guard says), 0 for the caller to pass on.
LRESULT OedOutlineCommand(HWND hwnd, UINT id, LPARAM lParam);

// While the application is stopped in the debugger: "The application is
// currently stopped..." (2037) and TRUE; the caller then refuses.
BOOL OedRefuseWhileStopped();

// Temporary Positioning (602): while set, the frame records no state.
extern BOOL temporaryPositioning;

// Shows (without activation) or hides the frame's bar child `controlId`
// and lays the frame out again; nothing when the bar is missing or
// already so.
void OedShowFrameBar(HWND frame, int controlId, BOOL show);

// Expanding (1 one level, 2 all levels) or collapsing (0) the marked items.
void OedExpandCollapse(int mode);
// Move Left, Right, Down, Up (580..583); FALSE when nothing moved.
BOOL OedMoveItems(UINT id);
