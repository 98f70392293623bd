// The standard controls: the system classes "Button", "Static", "Edit",
// "ListBox", "ComboBox", "ComboLBox" and "ScrollBar", with their styles,
// messages, notifications and owner-draw records at their Windows 3.x values.
#pragma once

#include "platform/user/owner_draw.h"
#include "platform/user/user.h"

// Registers the control classes as system classes; calling it again does
// nothing. The window manager's start-up calls it.
void RegisterStandardControls();

// ---- WM_GETDLGCODE answers ------------------------------------------------
#define DLGC_WANTARROWS 0x0001
#define DLGC_WANTTAB 0x0002
#define DLGC_WANTALLKEYS 0x0004
// The same bit as DLGC_WANTALLKEYS, so an answer with 0x0004 cannot tell the two apart.
#define DLGC_WANTMESSAGE 0x0004
#define DLGC_HASSETSEL 0x0008
#define DLGC_DEFPUSHBUTTON 0x0010
// button_proc answers this for BS_PUSHBUTTON and DLGC_DEFPUSHBUTTON for BS_DEFPUSHBUTTON, each
// together with DLGC_BUTTON, so a dialog can see which button is the default one.
#define DLGC_UNDEFPUSHBUTTON 0x0020
#define DLGC_RADIOBUTTON 0x0040
#define DLGC_WANTCHARS 0x0080
// Also the answer of a group box, which takes no input although its class is "Button".
#define DLGC_STATIC 0x0100
#define DLGC_BUTTON 0x2000

// ---- owner draw (the records of drawing and measuring are in owner_draw.h) --
// The selection field of a drop-down list box being drawn.
#define ODS_COMBOBOXEDIT 0x1000

// Goes with WM_DELETEITEM when an item leaves an owner-drawn list. itemData is the program's own
// value, which it can release at this point.
struct DELETEITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  UINT itemID;
  HWND hwndItem;
  DWORD itemData;
};
typedef DELETEITEMSTRUCT* LPDELETEITEMSTRUCT;

// Goes with WM_COMPAREITEM, by which a sorted owner-drawn list without strings asks its owner for
// the order of two items. The answer is negative, zero or positive for item 1 before, equal to or
// after item 2.
struct COMPAREITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  HWND hwndItem;
  UINT itemID1;
  DWORD itemData1;
  UINT itemID2;
  DWORD itemData2;
};
typedef COMPAREITEMSTRUCT* LPCOMPAREITEMSTRUCT;

// ---- Button -------------------------------------------------------------------
#define BS_PUSHBUTTON 0x00L
// The types up to 0x0B are numbers and not flags: BS_AUTOCHECKBOX (3) contains the bits of types 1
// and 2. Mask with 0x0F and compare for equality. BS_LEFTTEXT lies outside that mask and is a true
// flag.
#define BS_DEFPUSHBUTTON 0x01L
#define BS_CHECKBOX 0x02L
#define BS_AUTOCHECKBOX 0x03L
#define BS_RADIOBUTTON 0x04L
#define BS_3STATE 0x05L
#define BS_AUTO3STATE 0x06L
#define BS_GROUPBOX 0x07L
#define BS_USERBUTTON 0x08L
#define BS_AUTORADIOBUTTON 0x09L
#define BS_OWNERDRAW 0x0BL
#define BS_LEFTTEXT 0x20L

// Each class numbers its messages from WM_USER on its own, so the values collide: WM_USER + 1 is
// BM_SETCHECK to a button, EM_SETSEL to an edit control and LB_ADDSTRING to a list box. Know the
// class of the window before sending one.
#define BM_GETCHECK (WM_USER + 0)
#define BM_SETCHECK (WM_USER + 1)
#define BM_GETSTATE (WM_USER + 2)
#define BM_SETSTATE (WM_USER + 3)
#define BM_SETSTYLE (WM_USER + 4)

// button_proc sends BN_CLICKED after the automatic types have changed their check, so the parent
// reads the new state.
#define BN_CLICKED 0
#define BN_PAINT 1
#define BN_HILITE 2
#define BN_UNHILITE 3
#define BN_DISABLE 4
#define BN_DOUBLECLICKED 5

// ---- Static -------------------------------------------------------------------
#define SS_LEFT 0x00L
// Types up to 0x0C are numbers, not flags: SS_ICON (3) has the bits of both SS_CENTER and
// SS_RIGHT. Only SS_NOPREFIX can be tested as a bit.
#define SS_CENTER 0x01L
#define SS_RIGHT 0x02L
#define SS_ICON 0x03L
#define SS_BLACKRECT 0x04L
#define SS_GRAYRECT 0x05L
#define SS_WHITERECT 0x06L
#define SS_BLACKFRAME 0x07L
#define SS_GRAYFRAME 0x08L
#define SS_WHITEFRAME 0x09L
#define SS_USERITEM 0x0AL
#define SS_SIMPLE 0x0BL
#define SS_LEFTNOWORDWRAP 0x0CL
#define SS_NOPREFIX 0x80L

#define STM_SETICON (WM_USER + 0)
#define STM_GETICON (WM_USER + 1)

// ---- Edit ---------------------------------------------------------------------
#define ES_LEFT 0x0000L
// ES_LEFT is 0, so left alignment shows only as the absence of ES_CENTER and ES_RIGHT.
#define ES_CENTER 0x0001L
#define ES_RIGHT 0x0002L
#define ES_MULTILINE 0x0004L
#define ES_UPPERCASE 0x0008L
#define ES_LOWERCASE 0x0010L
#define ES_PASSWORD 0x0020L
#define ES_AUTOVSCROLL 0x0040L
#define ES_AUTOHSCROLL 0x0080L
#define ES_NOHIDESEL 0x0100L
#define ES_OEMCONVERT 0x0400L
#define ES_READONLY 0x0800L
#define ES_WANTRETURN 0x1000L

// The numbers skip 7, 15 and 16. Programs carry these values, so the gaps must stay and nothing
// may be renumbered.
#define EM_GETSEL (WM_USER + 0)
#define EM_SETSEL (WM_USER + 1)
#define EM_GETRECT (WM_USER + 2)
#define EM_SETRECT (WM_USER + 3)
#define EM_SETRECTNP (WM_USER + 4)
#define EM_SCROLL (WM_USER + 5)
#define EM_LINESCROLL (WM_USER + 6)
#define EM_GETMODIFY (WM_USER + 8)
#define EM_SETMODIFY (WM_USER + 9)
#define EM_GETLINECOUNT (WM_USER + 10)
#define EM_LINEINDEX (WM_USER + 11)
#define EM_SETHANDLE (WM_USER + 12)
#define EM_GETHANDLE (WM_USER + 13)
#define EM_GETTHUMB (WM_USER + 14)
#define EM_LINELENGTH (WM_USER + 17)
#define EM_REPLACESEL (WM_USER + 18)
#define EM_SETFONT (WM_USER + 19)
#define EM_GETLINE (WM_USER + 20)
#define EM_LIMITTEXT (WM_USER + 21)
#define EM_CANUNDO (WM_USER + 22)
#define EM_UNDO (WM_USER + 23)
#define EM_FMTLINES (WM_USER + 24)
#define EM_LINEFROMCHAR (WM_USER + 25)
#define EM_SETWORDBREAK (WM_USER + 26)
#define EM_SETTABSTOPS (WM_USER + 27)
#define EM_SETPASSWORDCHAR (WM_USER + 28)
#define EM_EMPTYUNDOBUFFER (WM_USER + 29)
#define EM_GETFIRSTVISIBLELINE (WM_USER + 30)
#define EM_SETREADONLY (WM_USER + 31)
#define EM_SETWORDBREAKPROC (WM_USER + 32)
#define EM_GETWORDBREAKPROC (WM_USER + 33)
#define EM_GETPASSWORDCHAR (WM_USER + 34)

// Edit codes start at 0x0100, well above the positive BN_, LBN_ and CBN_ codes, which end at 10.
#define EN_SETFOCUS 0x0100
#define EN_KILLFOCUS 0x0200
#define EN_CHANGE 0x0300
#define EN_UPDATE 0x0400
#define EN_ERRSPACE 0x0500
#define EN_MAXTEXT 0x0501
#define EN_HSCROLL 0x0601
#define EN_VSCROLL 0x0602

// EM_SETWORDBREAKPROC callbacks
#define WB_LEFT 0
#define WB_RIGHT 1
#define WB_ISDELIMITER 2
// The meaning of the result depends on action: a position in the text for WB_LEFT and WB_RIGHT, a
// truth value for WB_ISDELIMITER.
typedef int (*EDITWORDBREAKPROC)(LPSTR text, int current, int length, int action);

// ---- ListBox ------------------------------------------------------------------
#define LBS_NOTIFY 0x0001L
// Unlike the button and static types, the list box styles are separate bits and can be combined.
#define LBS_SORT 0x0002L
#define LBS_NOREDRAW 0x0004L
#define LBS_MULTIPLESEL 0x0008L
#define LBS_OWNERDRAWFIXED 0x0010L
#define LBS_OWNERDRAWVARIABLE 0x0020L
// Matters for owner-drawn lists: with it the list keeps the strings itself, without it an item is
// only its 32-bit data.
#define LBS_HASSTRINGS 0x0040L
#define LBS_USETABSTOPS 0x0080L
#define LBS_NOINTEGRALHEIGHT 0x0100L
#define LBS_MULTICOLUMN 0x0200L
#define LBS_WANTKEYBOARDINPUT 0x0400L
#define LBS_EXTENDEDSEL 0x0800L
#define LBS_DISABLENOSCROLL 0x1000L
// Mixes list box bits with general window styles, so it also brings a border and a vertical scroll
// bar.
#define LBS_STANDARD (LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER)

#define LB_ADDSTRING (WM_USER + 1)
#define LB_INSERTSTRING (WM_USER + 2)
#define LB_DELETESTRING (WM_USER + 3)
#define LB_RESETCONTENT (WM_USER + 5)
#define LB_SETSEL (WM_USER + 6)
#define LB_SETCURSEL (WM_USER + 7)
#define LB_GETSEL (WM_USER + 8)
#define LB_GETCURSEL (WM_USER + 9)
#define LB_GETTEXT (WM_USER + 10)
#define LB_GETTEXTLEN (WM_USER + 11)
#define LB_GETCOUNT (WM_USER + 12)
#define LB_SELECTSTRING (WM_USER + 13)
#define LB_DIR (WM_USER + 14)
#define LB_GETTOPINDEX (WM_USER + 15)
#define LB_FINDSTRING (WM_USER + 16)
#define LB_GETSELCOUNT (WM_USER + 17)
#define LB_GETSELITEMS (WM_USER + 18)
#define LB_SETTABSTOPS (WM_USER + 19)
#define LB_GETHORIZONTALEXTENT (WM_USER + 20)
#define LB_SETHORIZONTALEXTENT (WM_USER + 21)
#define LB_SETCOLUMNWIDTH (WM_USER + 22)
#define LB_SETTOPINDEX (WM_USER + 24)
#define LB_GETITEMRECT (WM_USER + 25)
#define LB_GETITEMDATA (WM_USER + 26)
#define LB_SETITEMDATA (WM_USER + 27)
#define LB_SELITEMRANGE (WM_USER + 28)
#define LB_SETCARETINDEX (WM_USER + 31)
#define LB_GETCARETINDEX (WM_USER + 32)
#define LB_SETITEMHEIGHT (WM_USER + 33)
#define LB_GETITEMHEIGHT (WM_USER + 34)
#define LB_FINDSTRINGEXACT (WM_USER + 35)

#define LB_OKAY 0
// Item data may itself be -1, so an LB_GETITEMDATA answer of LB_ERR does not prove a failure.
#define LB_ERR (-1)
#define LB_ERRSPACE (-2)

// Differs from CBN_ERRSPACE, which is -1. Other codes clash too: 4 is LBN_SETFOCUS here but
// CBN_KILLFOCUS for a combo box.
#define LBN_ERRSPACE (-2)
#define LBN_SELCHANGE 1
#define LBN_DBLCLK 2
#define LBN_SELCANCEL 3
#define LBN_SETFOCUS 4
#define LBN_KILLFOCUS 5

// LB_DIR and CB_DIR attributes
#define DDL_READWRITE 0x0000
// The low values are file attributes, those from 0x2000 up are options. DDL_DRIVES | DDL_EXCLUSIVE
// (0xC000) lists the drives without ordinary files.
#define DDL_READONLY 0x0001
#define DDL_HIDDEN 0x0002
#define DDL_SYSTEM 0x0004
#define DDL_DIRECTORY 0x0010
#define DDL_ARCHIVE 0x0020
#define DDL_POSTMSGS 0x2000
#define DDL_DRIVES 0x4000
#define DDL_EXCLUSIVE 0x8000

// ---- ComboBox -----------------------------------------------------------------
#define CBS_SIMPLE 0x0001L
// The three kinds share two bits, and CBS_DROPDOWNLIST (3) is both of them set. Compare the masked
// value, as testing one bit matches two kinds.
#define CBS_DROPDOWN 0x0002L
#define CBS_DROPDOWNLIST 0x0003L
#define CBS_OWNERDRAWFIXED 0x0010L
#define CBS_OWNERDRAWVARIABLE 0x0020L
#define CBS_AUTOHSCROLL 0x0040L
#define CBS_OEMCONVERT 0x0080L
// Only the two owner-draw bits agree with their LBS_ counterparts. Sorting is 0x0100 here and
// 0x0002 there, so styles cannot be copied from a combo box to a list box unchanged.
#define CBS_SORT 0x0100L
#define CBS_HASSTRINGS 0x0200L
#define CBS_NOINTEGRALHEIGHT 0x0400L
#define CBS_DISABLENOSCROLL 0x0800L

// The order differs from the LB_ messages: WM_USER + 3 is CB_ADDSTRING here but LB_DELETESTRING
// there.
#define CB_GETEDITSEL (WM_USER + 0)
#define CB_LIMITTEXT (WM_USER + 1)
#define CB_SETEDITSEL (WM_USER + 2)
#define CB_ADDSTRING (WM_USER + 3)
#define CB_DELETESTRING (WM_USER + 4)
#define CB_DIR (WM_USER + 5)
#define CB_GETCOUNT (WM_USER + 6)
#define CB_GETCURSEL (WM_USER + 7)
#define CB_GETLBTEXT (WM_USER + 8)
#define CB_GETLBTEXTLEN (WM_USER + 9)
#define CB_INSERTSTRING (WM_USER + 10)
#define CB_RESETCONTENT (WM_USER + 11)
#define CB_FINDSTRING (WM_USER + 12)
#define CB_SELECTSTRING (WM_USER + 13)
#define CB_SETCURSEL (WM_USER + 14)
#define CB_SHOWDROPDOWN (WM_USER + 15)
#define CB_GETITEMDATA (WM_USER + 16)
#define CB_SETITEMDATA (WM_USER + 17)
#define CB_GETDROPPEDCONTROLRECT (WM_USER + 18)
#define CB_SETITEMHEIGHT (WM_USER + 19)
#define CB_GETITEMHEIGHT (WM_USER + 20)
#define CB_SETEXTENDEDUI (WM_USER + 21)
#define CB_GETEXTENDEDUI (WM_USER + 22)
#define CB_GETDROPPEDSTATE (WM_USER + 23)
#define CB_FINDSTRINGEXACT (WM_USER + 24)

#define CB_OKAY 0
// Equal to LB_ERR, as CB_ERRSPACE is to LB_ERRSPACE, so these two results mean the same for both
// classes.
#define CB_ERR (-1)
#define CB_ERRSPACE (-2)

#define CBN_ERRSPACE (-1)
#define CBN_SELCHANGE 1
#define CBN_DBLCLK 2
#define CBN_SETFOCUS 3
#define CBN_KILLFOCUS 4
#define CBN_EDITCHANGE 5
#define CBN_EDITUPDATE 6
#define CBN_DROPDOWN 7
#define CBN_CLOSEUP 8
#define CBN_SELENDOK 9
#define CBN_SELENDCANCEL 10

// ---- ScrollBar ----------------------------------------------------------------
#define SBS_HORZ 0x0000L
#define SBS_VERT 0x0001L
#define SBS_TOPALIGN 0x0002L
// Shares its value with SBS_TOPALIGN; SBS_VERT decides which is meant. The same goes for the
// bottom and right pair, and SBS_SIZEBOX gives both values a third meaning.
#define SBS_LEFTALIGN 0x0002L
#define SBS_BOTTOMALIGN 0x0004L
#define SBS_RIGHTALIGN 0x0004L
#define SBS_SIZEBOXTOPLEFTALIGN 0x0002L
#define SBS_SIZEBOXBOTTOMRIGHTALIGN 0x0004L
#define SBS_SIZEBOX 0x0008L

// The control's own messages. SBM_SETPOS: wParam the position, lParam
// nonzero to redraw; answers the old one. SBM_SETRANGE: wParam the minimum,
// lParam the maximum. SBM_GETRANGE answers MAKELONG(minimum, maximum).
// SBM_ENABLE_ARROWS: wParam ESB_ flags (1 the up or left arrow off, 2 the
// down or right one).
#define SBM_SETPOS (WM_USER + 0)
#define SBM_GETPOS (WM_USER + 1)
#define SBM_SETRANGE (WM_USER + 2)
// MAKELONG keeps 16 bits of each limit, so a minimum of -5 arrives as 0xFFFB and has to be read as
// a signed word.
#define SBM_GETRANGE (WM_USER + 3)
#define SBM_ENABLE_ARROWS (WM_USER + 4)
