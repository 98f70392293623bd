// The tab-order tool: a modeless dialog that shows each focusable object
// of a form with its number, lets clicks renumber them and has the host
// move their items into the new order.
#pragma once

#include "model/item.h"
#include "platform/user/user.h"

// Dialog messages.
#define FED_TAB_SHOW 1526      // wParam: the window to show, or 0
#define FED_TAB_REREAD 1527    // discards what was not applied
#define FED_TAB_BADGE 1528     // wParam: the object whose number to draw
#define FED_TAB_APPLY 1529     // lParam: LONG* that gets the host's answer
#define FED_TAB_REBUILD 1530   // wParam: the window, or 0
#define FED_TAB_ASSIGN 1531    // wParam: the clicked object

#define FED_TAB_DIALOG 11010
#define FED_TAB_NEXT_EDIT 11002
#define FED_TAB_UP 11003
#define FED_TAB_DOWN 11004
#define FED_TAB_RESET 11005

// The tool's dialog for a window (0 when the host has no tab-order
// services or the dialog could not be made).
HWND FedShowTabOrderDialog(HWND window, HWND owner, LPCSTR caption);
BOOL FedTabOrderQueryClose(HWND dialog);
void FedTabOrderReread(HWND dialog);
// A click with the no-action cursor: the object takes the next number.
void FedTabOrderClick(HWND object);
// The tab-order dialog open for the form that holds the object, 0 when none.
HWND FedTabOrderDialogOf(HWND object);
// The number shown for an object, 0 when it has none.
int FedTabOrderPosition(HWND dialog, HWND object);

// Registers "Tarn:TabScroll" on first use.
BOOL FedRegisterTabArrows(HINSTANCE instance);
