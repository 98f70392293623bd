// The maker's controls library: window classes that behave as the system
// controls of the same kind and take the colours their parent gives them,
// the command button with a bitmap, the meter, the scrolling text, the
// canvas, the link control and the dialog class, and the functions the
// program imports by ordinal (the module "KCTRL21").
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/user/controls.h"
#include "platform/user/user.h"

// Registers the classes (global, so every instance finds them) and the
// module. Call once at start; calling it again registers only what is
// missing. Answers the module handle.
HMODULE RegisterControlsLibrary();

// The colour query: sent by each control to its parent when it is created
// and before it paints. wParam the control, lParam MAKELONG(control id,
// kind). A parent that wants to colour the control answers it with
// KpSetTextColor and KpSetBrush (or, for a command button, KpSetButtonBitmap).
#define KPM_QUERYCOLORS 4032

// Control kinds in the high word of the query's lParam.
#define KPK_STATIC 0
#define KPK_EDIT 1
#define KPK_CHECKBOX 2
#define KPK_RADIOBUTTON 3
#define KPK_LISTBOX 4
#define KPK_COMBOBOX 5
#define KPK_DIALOG 6
#define KPK_CANVAS 7
#define KPK_METER 8
#define KPK_COMMANDBUTTON 9
#define KPK_LINK 10
#define KPK_GROUPBOX 11
#define KPK_MARQUEE 12

// Ordinals of the module.
#define KP_ORD_SETTEXTCOLOR 14
#define KP_ORD_SETBUTTONBITMAP 15
#define KP_ORD_SETBRUSH 16
#define KP_ORD_DRAWITEM 27
#define KP_ORD_DRAWFRAME 48
#define KP_ORD_ERASEFRAME 49
#define KP_ORD_DRAWCOMBOFRAME 50
#define KP_ORD_ERASECOMBOFRAME 51
#define KP_ORD_DRAWITEMTEXT 52

// The text colour of a control (index -1: its own text; KP_CLR_NONE drops
// it). Answers the previous colour, KP_CLR_NONE when it had none.
#define KP_CLR_NONE 0xFF000000UL
COLORREF WINAPI KpSetTextColor(HWND ctl, int index, COLORREF color);
// The background brush of a control (0 drops it); the caller keeps owning
// the brush. Answers the previous one.
HBRUSH WINAPI KpSetBrush(HWND ctl, HBRUSH brush);

// A command button's picture, drawn centred on its face (0: its text
// again). The caller keeps owning the bitmap. Answers the previous one.
HBITMAP WINAPI KpSetButtonBitmap(HWND button, HBITMAP bitmap);
// Draws an owner-drawn button from its WM_DRAWITEM record in the look of a
// command button (its bitmap, else its text). Answers TRUE when the record
// was a button's.
BOOL WINAPI KpDrawItem(HWND owner, UINT msg, WPARAM wp, const DRAWITEMSTRUCT* item);

// The 3-D frame of a control, drawn on its parent just outside the
// control's window (48), and erased, as before hiding or moving it (49).
// 50 and 51 do the same for a combo box, around the box and, when it is
// shown, its drop-down list.
void WINAPI KpDrawFrame(HWND ctl);
void WINAPI KpEraseFrame(HWND ctl);
void WINAPI KpDrawComboFrame(HWND combo, HWND list);
void WINAPI KpEraseComboFrame(HWND combo, HWND list);

// The text of a list box or combo box entry from its WM_DRAWITEM record,
// `indent` pixels in, in the selection colours when the entry is selected.
void WINAPI KpDrawItemText(const DRAWITEMSTRUCT* item, int indent);

// ---- the meter ("KPMeter21") ----------------------------------------------
// A bar filled to its position within its range, the percentage in the
// middle. The range is 0..100 until set.
#define KPMM_SETRANGE (WM_USER + 1)  // wParam 0, lParam MAKELONG(min, max)
#define KPMM_SETPOS (WM_USER + 2)    // wParam the position; answers the old one
#define KPMM_GETPOS (WM_USER + 3)
#define KPMM_GETRANGE (WM_USER + 4)  // answers MAKELONG(min, max)
#define KPMM_SETCOLOR (WM_USER + 5)  // lParam the bar's COLORREF

// ---- the scrolling text ("Vostrel:Marquis21") --------------------------------
// Its window text runs from right to left, one step per timer tick (every
// 60 milliseconds until set).
#define KPQM_SETSPEED (WM_USER + 1)  // wParam milliseconds per step (0 stops)
#define KPQM_GETOFFSET (WM_USER + 2) // answers the text's current left edge
#define KPQ_TIMER 1

// ---- the link control ("LinkCtl21") ----------------------------------------
// Joins a row of the list on its left (side 1) to a row of the list on its
// right (side 2) and shows a choice of operator texts.
#define KPLM_ADDOPERATOR 1034  // lParam the text; answers its index
#define KPLM_RESET 1124        // clears both ends; lParam 0, or MAKELONG(low, high) of the rows shown
#define KPLM_SETEND 1125       // wParam the side, lParam the row from the list's top row (-1 none)
#define KPLM_GETEND 1126       // wParam the side; answers the row or -1
// Notifications, in the high word of WM_COMMAND's lParam.
#define KPLN_LEFTTOP 100     // a press on the left while that end is not set: select the list's top row
#define KPLN_RIGHTTOP 101
#define KPLN_LEFTEND 107     // the left end was dragged to a row
#define KPLN_RIGHTEND 108
#define KPLN_OPERATOR 111    // an operator was chosen
