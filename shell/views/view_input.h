// The view procedure's handling of keys, scrolling, system commands and
// activation.
#pragma once

#include "platform/kernel/wintypes.h"

LRESULT OedViewKeyDown(HWND view, WPARAM key);
// Enter (WM_CHAR 13 without Ctrl): the attribute menu of the one selected
// line that has an icon, below the icon.
void OedViewEnterChar(HWND view);
void OedViewScroll(HWND view, UINT message, WPARAM code, LPARAM lParam);
// Minimising, maximising, restoring and closing a view keep the tiling and
// the design windows' order with the frame.
LRESULT OedViewSysCommand(HWND view, WPARAM command, LPARAM lParam);
void OedViewActivate(HWND view, BOOL activating);
// A view with a root keeps the item being edited, else the first marked
// item, to select again when it is next activated.
void OedViewRememberSelection(HWND view);
