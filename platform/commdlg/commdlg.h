// The common dialogs (the platform module "COMMDLG"): opening and saving a
// file, choosing a colour, a font and a printer, and the extended error of
// the last call. The dialogs are made by the dialog manager from the
// module's own templates, or from the caller's when a template flag is
// given; a hook procedure sees every message first.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/user/dialogs.h"

// Answers nonzero when it handled the message; the dialog then leaves it.
typedef UINT(CALLBACK* LPCDHOOKPROC)(HWND, UINT, WPARAM, LPARAM);
typedef LPCDHOOKPROC LPOFNHOOKPROC;
typedef LPCDHOOKPROC LPCCHOOKPROC;
typedef LPCDHOOKPROC LPCFHOOKPROC;
typedef LPCDHOOKPROC LPPRINTHOOKPROC;
typedef LPCDHOOKPROC LPSETUPHOOKPROC;

// ---- open and save ---------------------------------------------------------
struct OPENFILENAME {
  DWORD lStructSize;
  HWND hwndOwner;
  HINSTANCE hInstance;       // the template's module, or its global block
  LPCSTR lpstrFilter;        // pairs of description and pattern, "" ends
  LPSTR lpstrCustomFilter;
  DWORD nMaxCustFilter;
  DWORD nFilterIndex;        // from 1; 0 takes the custom filter
  LPSTR lpstrFile;           // in: the starting name; out: the full path
  DWORD nMaxFile;
  LPSTR lpstrFileTitle;      // out: the name without its folder
  DWORD nMaxFileTitle;
  LPCSTR lpstrInitialDir;
  LPCSTR lpstrTitle;
  DWORD Flags;
  UINT nFileOffset;          // where the name starts in lpstrFile
  UINT nFileExtension;       // where the extension starts (after the dot)
  LPCSTR lpstrDefExt;
  LPARAM lCustData;
  LPOFNHOOKPROC lpfnHook;
  LPCSTR lpTemplateName;
};
typedef OPENFILENAME* LPOPENFILENAME;

#define OFN_READONLY 0x00000001L
#define OFN_OVERWRITEPROMPT 0x00000002L
#define OFN_HIDEREADONLY 0x00000004L
#define OFN_NOCHANGEDIR 0x00000008L
#define OFN_SHOWHELP 0x00000010L
#define OFN_ENABLEHOOK 0x00000020L
#define OFN_ENABLETEMPLATE 0x00000040L
#define OFN_ENABLETEMPLATEHANDLE 0x00000080L
#define OFN_NOVALIDATE 0x00000100L
#define OFN_ALLOWMULTISELECT 0x00000200L
#define OFN_EXTENSIONDIFFERENT 0x00000400L
#define OFN_PATHMUSTEXIST 0x00000800L
#define OFN_FILEMUSTEXIST 0x00001000L
#define OFN_CREATEPROMPT 0x00002000L
#define OFN_SHAREAWARE 0x00004000L
#define OFN_NOREADONLYRETURN 0x00008000L
#define OFN_NOTESTFILECREATE 0x00010000L

// Answers of the hook to the share-violation message.
#define OFN_SHAREWARN 0
#define OFN_SHARENOWARN 1
#define OFN_SHAREFALLTHROUGH 2

BOOL WINAPI GetOpenFileName(OPENFILENAME* ofn);
BOOL WINAPI GetSaveFileName(OPENFILENAME* ofn);
// The name part of a path into `title`; 0 when done, the size needed when
// the buffer is too small, -1 for a name that is no file name.
int WINAPI GetFileTitle(LPCSTR path, LPSTR title, WORD size);

// ---- colour -------------------------------------------------------------------
struct CHOOSECOLOR {
  DWORD lStructSize;
  HWND hwndOwner;
  HWND hInstance;
  COLORREF rgbResult;
  COLORREF* lpCustColors;  // 16 colours, changed in place
  DWORD Flags;
  LPARAM lCustData;
  LPCCHOOKPROC lpfnHook;
  LPCSTR lpTemplateName;
};
typedef CHOOSECOLOR* LPCHOOSECOLOR;

#define CC_RGBINIT 0x00000001L
#define CC_FULLOPEN 0x00000002L
#define CC_PREVENTFULLOPEN 0x00000004L
#define CC_SHOWHELP 0x00000008L
#define CC_ENABLEHOOK 0x00000010L
#define CC_ENABLETEMPLATE 0x00000020L
#define CC_ENABLETEMPLATEHANDLE 0x00000040L

BOOL WINAPI ChooseColor(CHOOSECOLOR* cc);

// ---- font ----------------------------------------------------------------------
struct CHOOSEFONT {
  DWORD lStructSize;
  HWND hwndOwner;
  HDC hDC;             // the printer's, for CF_PRINTERFONTS
  LOGFONT* lpLogFont;
  int iPointSize;      // out: tenths of a point
  DWORD Flags;
  COLORREF rgbColors;  // with CF_EFFECTS
  LPARAM lCustData;
  LPCFHOOKPROC lpfnHook;
  LPCSTR lpTemplateName;
  HINSTANCE hInstance;
  LPSTR lpszStyle;     // with CF_USESTYLE
  UINT nFontType;
  int nSizeMin;        // with CF_LIMITSIZE
  int nSizeMax;
};
typedef CHOOSEFONT* LPCHOOSEFONT;

#define CF_SCREENFONTS 0x00000001L
#define CF_PRINTERFONTS 0x00000002L
#define CF_BOTH (CF_SCREENFONTS | CF_PRINTERFONTS)
#define CF_SHOWHELP 0x00000004L
#define CF_ENABLEHOOK 0x00000008L
#define CF_ENABLETEMPLATE 0x00000010L
#define CF_ENABLETEMPLATEHANDLE 0x00000020L
#define CF_INITTOLOGFONTSTRUCT 0x00000040L
#define CF_USESTYLE 0x00000080L
#define CF_EFFECTS 0x00000100L
#define CF_APPLY 0x00000200L
#define CF_ANSIONLY 0x00000400L
#define CF_NOVECTORFONTS 0x00000800L
#define CF_NOSIMULATIONS 0x00001000L
#define CF_LIMITSIZE 0x00002000L
#define CF_FIXEDPITCHONLY 0x00004000L
#define CF_WYSIWYG 0x00008000L
#define CF_FORCEFONTEXIST 0x00010000L
#define CF_SCALABLEONLY 0x00020000L
#define CF_TTONLY 0x00040000L
#define CF_NOFACESEL 0x00080000L
#define CF_NOSTYLESEL 0x00100000L
#define CF_NOSIZESEL 0x00200000L

// nFontType, besides the GDI's RASTER/DEVICE/TRUETYPE_FONTTYPE.
#define SIMULATED_FONTTYPE 0x8000
#define PRINTER_FONTTYPE 0x4000
#define SCREEN_FONTTYPE 0x2000
#define BOLD_FONTTYPE 0x0100
#define ITALIC_FONTTYPE 0x0200
#define REGULAR_FONTTYPE 0x0400

// Sent by a hook to the font dialog: lParam a LOGFONT* to fill with the
// current choice.
#define WM_CHOOSEFONT_GETLOGFONT (WM_USER + 1)

BOOL WINAPI ChooseFont(CHOOSEFONT* cf);

// ---- print and print set-up ------------------------------------------------
struct PRINTDLG {
  DWORD lStructSize;
  HWND hwndOwner;
  HGLOBAL hDevMode;   // a device-mode record (platform/printer/printer.h)
  HGLOBAL hDevNames;  // a DEVNAMES record
  HDC hDC;            // out, with PD_RETURNDC or PD_RETURNIC
  DWORD Flags;
  UINT nFromPage;
  UINT nToPage;
  UINT nMinPage;
  UINT nMaxPage;
  UINT nCopies;
  HINSTANCE hInstance;
  LPARAM lCustData;
  LPPRINTHOOKPROC lpfnPrintHook;
  LPSETUPHOOKPROC lpfnSetupHook;
  LPCSTR lpPrintTemplateName;
  LPCSTR lpSetupTemplateName;
  HGLOBAL hPrintTemplate;
  HGLOBAL hSetupTemplate;
};
typedef PRINTDLG* LPPRINTDLG;

#define PD_ALLPAGES 0x00000000L
#define PD_SELECTION 0x00000001L
#define PD_PAGENUMS 0x00000002L
#define PD_NOSELECTION 0x00000004L
#define PD_NOPAGENUMS 0x00000008L
#define PD_COLLATE 0x00000010L
#define PD_PRINTTOFILE 0x00000020L
#define PD_PRINTSETUP 0x00000040L
#define PD_NOWARNING 0x00000080L
#define PD_RETURNDC 0x00000100L
#define PD_RETURNIC 0x00000200L
#define PD_RETURNDEFAULT 0x00000400L
#define PD_SHOWHELP 0x00000800L
#define PD_ENABLEPRINTHOOK 0x00001000L
#define PD_ENABLESETUPHOOK 0x00002000L
#define PD_ENABLEPRINTTEMPLATE 0x00004000L
#define PD_ENABLESETUPTEMPLATE 0x00008000L
#define PD_ENABLEPRINTTEMPLATEHANDLE 0x00010000L
#define PD_ENABLESETUPTEMPLATEHANDLE 0x00020000L
#define PD_USEDEVMODECOPIES 0x00040000L
#define PD_DISABLEPRINTTOFILE 0x00080000L
#define PD_HIDEPRINTTOFILE 0x00100000L

// DEVNAMES is a byte layout in a global block: four words, then the
// strings they point at (offsets from the block's start):
//   0 driver offset, 2 device offset, 4 output (port) offset, 6 flags.
#define DEVNAMES_HEADER 8
#define DN_DEFAULTPRN 0x0001

BOOL WINAPI PrintDlg(PRINTDLG* pd);

// ---- errors ---------------------------------------------------------------------
// The reason the last call answered FALSE; 0 after success or cancel.
DWORD WINAPI CommDlgExtendedError();

#define CDERR_DIALOGFAILURE 0xFFFF
#define CDERR_GENERALCODES 0x0000
#define CDERR_STRUCTSIZE 0x0001
#define CDERR_INITIALIZATION 0x0002
#define CDERR_NOTEMPLATE 0x0003
#define CDERR_NOHINSTANCE 0x0004
#define CDERR_LOADSTRFAILURE 0x0005
#define CDERR_FINDRESFAILURE 0x0006
#define CDERR_LOADRESFAILURE 0x0007
#define CDERR_LOCKRESFAILURE 0x0008
#define CDERR_MEMALLOCFAILURE 0x0009
#define CDERR_MEMLOCKFAILURE 0x000A
#define CDERR_NOHOOK 0x000B
#define CDERR_REGISTERMSGFAIL 0x000C

#define PDERR_PRINTERCODES 0x1000
#define PDERR_SETUPFAILURE 0x1001
#define PDERR_PARSEFAILURE 0x1002
#define PDERR_RETDEFFAILURE 0x1003
#define PDERR_LOADDRVFAILURE 0x1004
#define PDERR_GETDEVMODEFAIL 0x1005
#define PDERR_INITFAILURE 0x1006
#define PDERR_NODEVICES 0x1007
#define PDERR_NODEFAULTPRN 0x1008
#define PDERR_DNDMMISMATCH 0x1009
#define PDERR_CREATEICFAILURE 0x100A
#define PDERR_PRINTERNOTFOUND 0x100B

#define CFERR_CHOOSEFONTCODES 0x2000
#define CFERR_NOFONTS 0x2001
#define CFERR_MAXLESSTHANMIN 0x2002

#define FNERR_FILENAMECODES 0x3000
#define FNERR_SUBCLASSFAILURE 0x3001
#define FNERR_INVALIDFILENAME 0x3002
#define FNERR_BUFFERTOOSMALL 0x3003

#define CCERR_CHOOSECOLORCODES 0x5000

// ---- registered messages ------------------------------------------------------
// RegisterWindowMessage names. To the hook: the name is about to be taken
// (lParam the OPENFILENAME; nonzero keeps the dialog open); a list's
// selection changed (wParam the list's id, lParam MAKELONG(index, CD_LB*));
// the file is in use (lParam the path; answer OFN_SHARE*); the colour is
// about to be taken (lParam the CHOOSECOLOR; nonzero keeps it open). To the
// owner: the Help button was pressed (lParam the caller's record). To the
// colour dialog, from its hook: lParam the colour to show.
#define LBSELCHSTRING "commdlg_LBSelChangedNotify"
#define SHAREVISTRING "commdlg_ShareViolation"
#define FILEOKSTRING "commdlg_FileNameOK"
#define COLOROKSTRING "commdlg_ColorOK"
#define SETRGBSTRING "commdlg_SetRGBColor"
#define HELPMSGSTRING "commdlg_help"

#define CD_LBSELNOITEMS (-1)
#define CD_LBSELCHANGE 0
#define CD_LBSELSUB 1
#define CD_LBSELADD 2

#include "platform/commdlg/dlg_ids.h"

// Registers the module COMMDLG (file COMMDLG.DLL) with its exports and
// templates. Call once at start; calling again does nothing more.
HMODULE RegisterCommonDialogs();
