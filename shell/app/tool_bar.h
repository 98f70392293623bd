// The frame's tool bar window (control 3, a "Tarn:OutlToolBar" button
// bar) and the frame's answers to what the bar reports: presses,
// clicks, enabling queries while it paints, double clicks beside the
// buttons and presses of disabled buttons.
#pragma once

#include "platform/kernel/wintypes.h"

// Creates the bar as a child of the frame with that id (hidden, empty).
BOOL OedToolBarCreate(HWND parent, int controlId);
// Flag 2: the menu state first; then the bar is repainted at once. Only
// while the bar is visible (or flag 0x10) and no application is loading.
void OedToolBarRefresh(WORD flags);
// Whether the bar's command runs now. forClick: the menu state is brought
// up to date first, and loading does not disable the arranging commands.
BOOL OedToolBarCommandEnabled(UINT command, BOOL forClick);
// WM_COMMAND from control 3; FALSE when the frame's default handling
// takes the notification.
BOOL OedToolBarNotify(HWND frame, HWND bar, WORD code);
// The Define Toolbar dialog (command 861 and a double click on the bar).
void OedDefineToolbar();
