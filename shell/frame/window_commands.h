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
// Designer tools, arranging, the class editor, the debugger and the
// sister tools.
LRESULT OedToolCommand(HWND hwnd, UINT id);
BOOL OedIsToolCommand(UINT id);
void OedSelectDesignTool(WORD type);
