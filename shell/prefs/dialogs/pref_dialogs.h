// The preference dialogs (General 20, Grid 64, Outline Text 69), the line
// colour and enhancement names they offer, and the colour and font dialog
// wrappers with the program's custom colours.
#pragma once

#include "platform/commdlg/commdlg.h"
#include "platform/user/owner_draw.h"
#include "platform/user/user.h"

// Dialog templates.
constexpr int kPrefGeneralDialog = 20;
constexpr int kPrefGridDialog = 64;
constexpr int kPrefOutlineTextDialog = 69;

// Controls of the General dialog.
enum : int {
  kPrefNewAppEdit = 2001,
  kPrefAppExtEdit = 2002,
  kPrefAnimateEdit = 2006,
  kPrefRefreshCheck = 2007,
  kPrefIncludePathEdit = 2009,
  kPrefAutoSaveCheck = 2016,
  kPrefStdAccelCheck = 2017,
};
// Controls of the Grid dialog.
enum : int {
  kGridVisibleCheck = 6401,
  kGridActiveCheck = 6402,
  kGridWidthEdit = 6403,
  kGridHeightEdit = 6404,
};
// Controls of the Outline Text dialog.
enum : int {
  kOtsFaceList = 2004,
  kOtsSizeList = 2005,
  kOtsBreakList = 2012,
  kOtsIncludeList = 2013,
  kOtsCommentList = 2019,
};

// Messages.
constexpr UINT kErrBadFileName = 2003;     // "%.80s is not a valid filename."
constexpr UINT kErrFontNotMade = 2406;     // "Could not create font: %s"
constexpr UINT kErrBadSeconds = 2409;      // "Invalid number of seconds: %s"
constexpr UINT kErrBadGridSize = 2410;     // "Invalid grid size"

// OK (when `accept` took the values), Cancel and the help message of a
// preference dialog; FALSE for other messages.
BOOL PrefDialogAnswer(HWND dialog, UINT message, WPARAM wParam, BOOL (*accept)(HWND), int helpContext);

BOOL OEDDLGFNPREFERENCES(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL OEDDLGFNGRID(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL OEDDLGFNOUTLINETEXT(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// ---- line colours and enhancements ------------------------------------------
constexpr int kOedLineColors = 9;        // red .. dark grey, as WIN.INI stores them
constexpr int kOedEnhancements = 4;      // None, Bold, Italic, Underline
constexpr UINT kOedColorNameBase = 21110;
constexpr UINT kOedEnhancementNameBase = 21300;
constexpr UINT kOedColorEnhancement = 21304;  // "Color": drawn in its colour
// The item data of an enhancement entry of a line-style list.
constexpr DWORD kOedNoColor = 0xFF000000UL;

COLORREF OedColorOfIndex(int index);
// The names; FALSE for an index past the table.
BOOL OedColorName(int index, LPSTR buffer, int size);
BOOL OedEnhancementName(int index, LPSTR buffer, int size);
void OedEnableDlgItem(HWND dialog, int id, BOOL enable);

// One row of the Outline Text dialog: a list and the two keys it sets.
struct OedLineStyle {
  HWND list;  // set when the dialog opens
  int listId;
  UINT enhancementKey;
  UINT colorKey;
};
OedLineStyle* OedLineStyles(int* count);
// Fills a list with the enhancement names, then the colour names.
void OedFillLineStyleList(HWND list);
// Selects the list's entry for the row's preferences, or stores its choice.
void OedSelectLineStyle(const OedLineStyle& row);
void OedStoreLineStyle(const OedLineStyle& row);
// A line-style entry: a colour swatch before a colour's name.
void OedDrawColorEntry(const DRAWITEMSTRUCT* item);

// ---- the common dialogs --------------------------------------------------------
// The colour dialog fully open with the program's 16 custom colours, which
// it changes in place; on OK the chosen colour.
BOOL OedChooseColor(HWND owner, COLORREF* colour);
// The font dialog on screen fonts with effects, the colour as the initial
// text colour; on OK the chosen font's record and colour.
BOOL OedChooseFont(HWND owner, LOGFONT* logFont, COLORREF* colour);
