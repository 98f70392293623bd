// What message dispatch and the status bar need of the menus built from
// items: the item of a command, popups prepared as they open, status texts.
#pragma once

#include "model/item.h"
#include "platform/user/user.h"

// The menu item (or, with MF_POPUP, the popup item of the popup handle
// `id`) in the window's menu bar or, with trackedPopup, in the popup of
// TevTrackPopupMenu; 0 when none.
HITEM WndMenuItemOfCommand(HWND window, WORD id, UINT menuFlags, BOOL trackedPopup);
// Grays and checks the entries of a running application's popup as it
// opens, from their Enabled When and Checked When conditions.
LRESULT WndMenuInitPopup(HWND window, HMENU popup, int position, BOOL systemMenu);
// The Status Text of the entry (a command id, or a popup handle with
// MF_POPUP); null when it has none. Valid until the next call.
LPCSTR WndMenuStatusText(HWND window, WORD id, UINT menuFlags);
// Shows the selected entry's status text (or nothing) in the window's
// status bar, as WM_MENUSELECT reports the selection.
void WndMenuSelectText(HWND window, WORD id, HMENU menu, UINT menuFlags);
