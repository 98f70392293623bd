// Least forms until menus are built from items: no window has a menu
// entry of an item, and popups open as the window manager leaves them.
#include "windows/menu_commands.h"

HITEM WndMenuItemOfCommand(HWND, WORD, UINT, BOOL) { return 0; }
LRESULT WndMenuInitPopup(HWND, HMENU, int, BOOL) { return 0; }
