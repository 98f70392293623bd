// The per-window menu command tables: record buffers in the window's
// property block (long #46 for the menu bar, #52 for a tracked popup),
// keyed by a command id (kind 1), a popup menu handle (kind 0) or a
// named-menu reference item (kind 2), each holding an item handle.
#pragma once

#include "model/item.h"
#include "platform/user/user.h"

#define WND_EXT_MENU_ITEM 16
#define WND_EXT_MENU_TARGET 40
#define WND_EXT_MENU_TABLE 46
#define WND_EXT_POPUP_TABLE 52

#define WND_MENU_KEY_POPUP 0
#define WND_MENU_KEY_COMMAND 1
#define WND_MENU_KEY_REFERENCE 2

// Empties the table at `offset` (made on first use); FALSE without memory.
BOOL WndMenuTableReset(HWND window, WORD offset);
BOOL WndMenuTableAdd(HWND window, WORD offset, DWORD key, WORD kind, HITEM item);
// The item recorded for key and kind, 0 when none (or no table).
HITEM WndMenuTableFind(HWND window, WORD offset, DWORD key, WORD kind);
BOOL WndMenuTableExists(HWND window, WORD offset);
// Frees both tables and clears their longs; a second call does nothing.
void WndFreeMenuTables(HWND window);

// The outline of the window's item, the current one when the window has
// none recorded.
WORD WndMenuOutlineOf(HWND window);
