// Menus and accelerators with the Windows 3.x calls: menus as data, menu
// bars in the non-client area, popups and their tracking, accelerator
// tables from resources or global memory.
#pragma once

#include "platform/user/owner_draw.h"
#include "platform/user/user.h"

#include <cstddef>

// Menu item flags
#define MF_INSERT 0x0000
#define MF_CHANGE 0x0080
#define MF_APPEND 0x0100
#define MF_DELETE 0x0200
#define MF_REMOVE 0x1000
#define MF_BYCOMMAND 0x0000
#define MF_BYPOSITION 0x0400
#define MF_SEPARATOR 0x0800
#define MF_ENABLED 0x0000
#define MF_GRAYED 0x0001
#define MF_DISABLED 0x0002
#define MF_UNCHECKED 0x0000
#define MF_CHECKED 0x0008
#define MF_USECHECKBITMAPS 0x0200
#define MF_STRING 0x0000
#define MF_BITMAP 0x0004
#define MF_OWNERDRAW 0x0100
#define MF_POPUP 0x0010
#define MF_MENUBARBREAK 0x0020
#define MF_MENUBREAK 0x0040
#define MF_UNHILITE 0x0000
#define MF_HILITE 0x0080
#define MF_SYSMENU 0x2000
#define MF_HELP 0x4000
#define MF_MOUSESELECT 0x8000
#define MF_END 0x0080

// TrackPopupMenu
#define TPM_LEFTBUTTON 0x0000
#define TPM_RIGHTBUTTON 0x0002
#define TPM_LEFTALIGN 0x0000
#define TPM_CENTERALIGN 0x0004
#define TPM_RIGHTALIGN 0x0008

// WM_MENUCHAR answers (in the high word)
#define MNC_IGNORE 0
#define MNC_CLOSE 1
#define MNC_EXECUTE 2
#define MNC_SELECT 3

// Accelerator entry flags
#define FVIRTKEY 0x01
#define FNOINVERT 0x02
#define FSHIFT 0x04
#define FCONTROL 0x08
#define FALT 0x10

// The class of popup menu windows.
#define MENU_POPUP_CLASS_ATOM 0x8000

// ---- menus as data --------------------------------------------------------
HMENU CreateMenu();
HMENU CreatePopupMenu();
HMENU LoadMenu(HINSTANCE inst, LPCSTR name);
HMENU LoadMenuIndirect(const void* menu_template);
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);
// `item` is a command id, a popup's handle (MF_POPUP) or a text pointer.
BOOL AppendMenu(HMENU menu, UINT flags, UINT id, LPCSTR item);
BOOL InsertMenu(HMENU menu, UINT pos, UINT flags, UINT id, LPCSTR item);
BOOL ModifyMenu(HMENU menu, UINT pos, UINT flags, UINT id, LPCSTR item);
BOOL ChangeMenu(HMENU menu, UINT cmd, LPCSTR item, UINT id, UINT flags);
BOOL DeleteMenu(HMENU menu, UINT pos, UINT flags);
BOOL RemoveMenu(HMENU menu, UINT pos, UINT flags);
// Answer the previous state (MF_ENABLED/GRAYED/DISABLED, MF_CHECKED), -1 when
// there is no such item.
BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags);
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags);
// Flags of the item; for a popup the high byte holds its item count. -1 when
// there is none.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
int GetMenuString(HMENU menu, UINT item, LPSTR buf, int size, UINT flags);
UINT GetMenuItemID(HMENU menu, int pos);  // -1 for a popup or a bad position
int GetMenuItemCount(HMENU menu);          // -1 for a bad menu
HMENU GetSubMenu(HMENU menu, int pos);
BOOL SetMenuItemBitmaps(HMENU menu, UINT item, UINT flags, HBITMAP unchecked, HBITMAP checked);
DWORD GetMenuCheckMarkDimensions();
BOOL HiliteMenuItem(HWND hwnd, HMENU menu, UINT item, UINT flags);
// bRevert: TRUE puts the standard system menu back and answers 0; FALSE
// answers the window's own copy, which the program may change.
HMENU GetSystemMenu(HWND hwnd, BOOL revert);

// ---- menu bars and popups ------------------------------------------------
void DrawMenuBar(HWND hwnd);
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* rect);

// ---- accelerators ----------------------------------------------------------
// A loaded table is a global memory block of 5-byte entries (flags byte,
// key word, command word; the last flags byte has 0x80), so a table built
// in memory in that layout serves as well.
HACCEL LoadAccelerators(HINSTANCE inst, LPCSTR name);
int TranslateAccelerator(HWND hwnd, HACCEL accel, const MSG* msg);

namespace tarn::user {

// A menu from a compiled template of `size` bytes; 0 when it is malformed.
HMENU menu_from_template(const BYTE* data, size_t size);

// What DefWindowProc does for menus: WM_SYSCOMMAND SC_MOUSEMENU (the bar
// or the system menu box pressed) and SC_KEYMENU (Alt or F10 alone, Alt and
// a character). `handled` tells whether the message was the menus' own.
LRESULT menu_default_message(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, bool& handled);
// Draws the items of the window's menu bar into `bar` (window coordinates
// of `dc`, a window DC), over the ground that the frame painted.
void paint_menu_bar(HWND hwnd, HDC dc, const RECT& bar);
// Which item of the window's bar lies under the screen point; -1 for none.
int menu_bar_item_at(HWND hwnd, POINT screen_pt);
// Destroys the window's menu and system menu (when the window goes).
void menus_forget_window(HWND hwnd);
// Every menu and the popup class go; for tests.
void reset_menus();

}  // namespace tarn::user
