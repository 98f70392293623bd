// The View, Window and Run menus' settings and queries of the frame's
// dispatcher: automatic tiling, window push pins, sample text and design
// scroll bars, breakpoints, and the first-marked-item queries.
#pragma once

#include "platform/kernel/wintypes.h"

// The automatic-tiling modes; at most one is set.
extern BOOL autoTileHorizontal;
extern BOOL autoTileVertical;
extern BOOL autoTileOneView;

// 1 when the command is one of these (handled or refused by its guard),
// 0 for the caller to pass on.
LRESULT OedWindowCommand(HWND hwnd, UINT id, LPARAM lParam);
LRESULT OedBreakpointCommand(HWND hwnd, UINT id);
