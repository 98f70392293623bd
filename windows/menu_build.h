// Menu bars and tracked popups built from a window item's Menu: command
// ids by position (0x400 + 0x100 per bar entry, one more per popup child),
// recorded in the window's command tables for the dispatcher.
#pragma once

#include "model/item.h"
#include "platform/user/user.h"

#define WND_MENU_FIRST_ID 0x400
#define WND_MENU_TRACK_BASE 0x7100
#define WND_MENU_OBJECT_ID 0x7000

// Builds and sets the window's menu bar; an MDI window shows its active
// child's menu unless own is set or the child has none. FALSE only when a
// menu could not be made.
BOOL WndBuildMenuBar(HWND window, BOOL own);
BOOL WndBuildMenu(WORD outline, HITEM item, HWND window);
BOOL WndAddMenuEntry(HWND window, HMENU menu, HITEM item, WORD id, UINT flags, BOOL withAccelerator);
struct WndPopupRecord {
  UINT flags;
  WORD* counter;
  HITEM popup;
  HMENU parent;
  HWND window;
};
BOOL WndAddPopup(const WndPopupRecord* record);
BOOL WndFillPopup(HWND window, HMENU menu, HITEM popup, WORD* counter);
BOOL WndSetWindowMenu(HWND window, HMENU menu, HMENU windowMenu, BOOL isMdi);
// The popup for TevTrackPopupMenu (its caller tracks and destroys it), 0
// when it could not be made.
HMENU WndMenuTrackPopup(HWND window, HITEM popup);
// The Window menu of the bar built last (0 when it has none).
HMENU WndCurrentWindowMenu();
// The window whose tables a lookup reads: an accessory frame's inner window.
HWND WndMenuInnerWindow(HWND window);
// The Menu item whose entries the window shows (its own or, through
// classes, an inherited one with entries), 0 when none.
HITEM WndFindMenuOf(HITEM item);

// Design sync: after a menu item was edited.
BOOL WndRebuildMenusForItem(WORD outline, HITEM item);
BOOL WndRebuildDesignMenus(BOOL all);
