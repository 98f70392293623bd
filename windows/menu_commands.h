// What message dispatch needs of the menus built from items.
#pragma once

#include "model/item.h"
#include "platform/user/user.h"

// The menu item whose entry has the command id in the window's menus (or,
// with trackedPopup, in the popup of TevTrackPopupMenu); 0 when none.
HITEM WndMenuItemOfCommand(HWND window, WORD id, UINT menuFlags, BOOL trackedPopup);
// Prepares a popup of a running application's menu as it opens.
LRESULT WndMenuInitPopup(HWND window, HMENU popup, int position, BOOL systemMenu);
