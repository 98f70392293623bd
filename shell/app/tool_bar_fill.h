// Placing the tool bar's buttons in rows from the current sets, the
// bar's height, and its rebuild when the caption mode changes.
#pragma once

#include "platform/kernel/wintypes.h"

// Empties the bar and places the buttons: by the group list's order when
// one is given, else every record of the table. A face of 0 is none.
void OedToolBarFill(HWND bar, const BYTE* groupList, const BYTE* buttons, HBITMAP normal, HBITMAP pressed,
                    HBITMAP disabled, HBITMAP checked, BOOL gapsSuppressed);
// The outline tool bar from the current sets and faces.
void OedToolBarFillOutline(HWND bar, const BYTE* groupList);
// Rows × row step, plus 1 when the bar has a row.
int OedToolBarHeight(HWND bar);
void OedToolBarRebuild();
// The database browser's bar (control 4210), when the browser is open.
void OedBrowserBarRebuild();
