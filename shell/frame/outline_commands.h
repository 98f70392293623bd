// The Outline and Edit menus' commands of the frame's dispatcher, with the
// guards they share: nothing in user mode, the in-place edit ended first.
#pragma once

#include "model/item.h"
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

// Find (800), Change (801; a beep while the application runs) and Repeat
// Last Find (802, which gives an open line editor the focus back); FALSE
// for any other command.
BOOL OedFindCommand(HWND view, UINT id);

// Brings an item into sight for its attribute menu: a view that shows it
// comes forward (restored when minimised; none is opened), the item is
// selected alone, and an item showing no more than its own line opens one
// level.
void OedRevealItem(HITEM item);
