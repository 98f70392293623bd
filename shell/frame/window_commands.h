// The View, Window and Run menus' settings and queries of the frame's
// dispatcher: automatic tiling, window push pins, sample text and design
// scroll bars, breakpoints, and the first-marked-item queries.
#pragma once

#include "model/item.h"
#include "platform/kernel/wintypes.h"

// The automatic-tiling modes; at most one is set.
extern BOOL autoTileHorizontal;
extern BOOL autoTileVertical;
extern BOOL autoTileOneView;

// 1 when the command is one of these (handled or refused by its guard),
// 0 for the caller to pass on.
LRESULT OedWindowCommand(HWND hwnd, UINT id, LPARAM lParam);
// Window push pins: 862 Automatic (0), 863 Manual (1), 864 None (2).
int OedPinningMode(UINT id);
// Sets the captions of the class editor and of every design window again
// so that their push pins repaint.
void OedApplyPinning();
LRESULT OedBreakpointCommand(HWND hwnd, UINT id);
// Animate (754), Slow Animate (755), No Animate (756): the run shows each
// statement as it runs it, slowly with slow.
void OedSetAnimation(BOOL animate, BOOL slow, BOOL other);
BOOL OedAnimationOn();
// The go-to commands 848 to 860: FALSE for any other id.
BOOL OedGoToSection(UINT id);
LRESULT OedSectionCommand(UINT id);
// The section item a go-to command goes to, 0 when there is none.
HITEM OedFindSectionTarget(UINT id);
// The last real child of the item that makes the command's section (any
// local section for -1), 0 when none.
HITEM OedFindSectionChild(HITEM item, int id);
// The view category of a go-to command: 4 variables, 16 actions, 8
// functions, 1 an ordinary view.
int OedSectionViewCategory(UINT id);
// The item or one of its ancestors has a local section.
BOOL OedHasLocalSection(HITEM item);
// The Arrange menu's Bring to Front (806), Send to Back (807) and Align to
// Grid (600).
LRESULT OedArrangeCommand(UINT id);
// Designer tools, arranging, the class editor, the debugger and the
// sister tools.
LRESULT OedToolCommand(HWND hwnd, UINT id);
BOOL OedIsToolCommand(UINT id);
// The frame's close: each sister program that the tool bar started and
// that still runs under its module name in the recorded window is posted
// WM_CLOSE.
void OedCloseSisterTools();
void OedSelectDesignTool(WORD type);
