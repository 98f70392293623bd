// The view procedure's handling of keys, scrolling, system commands and
// activation.
#pragma once

#include "platform/kernel/wintypes.h"

LRESULT OedViewKeyDown(HWND view, WPARAM key);
// Enter (WM_CHAR 13 without Ctrl): the attribute menu of the one selected
// line that has an icon, below the icon.
void OedViewEnterChar(HWND view);
void OedViewScroll(HWND view, UINT message, WPARAM code, LPARAM lParam);
LRESULT OedViewSysCommand(HWND view, WPARAM command, LPARAM lParam);
void OedViewActivate(HWND view, BOOL activating);
