// Owner-drawn lists of outline items and item types: each entry shows the
// icon of its item type, the item's text in its outline line colour and an
// indentation by level. The dialogs that list items call these from their
// WM_MEASUREITEM and WM_DRAWITEM handling. Also the small list helpers and
// fillers those dialogs share.
#pragma once

#include "model/item.h"
#include "platform/kernel/wintypes.h"

// Flags of the drawing routines.
constexpr WORD kItemListBold = 0x01;       // bold font, text drawn unavailable
constexpr WORD kItemListFixedCell = 0x02;  // a list row also shows the fixed cell after the icon
constexpr WORD kItemListOwnText = 0x04;    // the list's own string of the entry is the text

// The text of the outline root's entry.
constexpr UINT kGlobalItemsText = 5012;

// The common drawing (WM_DRAWITEM) and measuring (WM_MEASUREITEM) of an
// entry. `structure` is the message's record. Draws only while the current
// outline is the application's, and only for a real entry.
void OedDrawItemLine(HWND list, UINT message, LPARAM structure, LPCSTR text, COLORREF color, BOOL withIcon,
                     POINT cell, BOOL included, int level, WORD flags);
// An entry that stands for an outline item (0 for a measure, or an entry
// without an item).
void OedItemListOwnerDraw(HWND list, UINT message, LPARAM structure, HITEM item, int level, WORD flags);
// An entry that stands for an item type: the list's own text with the
// type's icon.
void OedTypeListOwnerDraw(HWND list, UINT message, LPARAM structure, WORD type, int level, BOOL included,
                          WORD flags);
// Text-only entries of the Options Box lists: on the docked bar unselected
// entries are black on light gray, elsewhere in the window colours.
void OedOptionsListOwnerDraw(HWND list, UINT message, LPARAM structure, BOOL enabled);

// The icons of an entry at its left edge: the given cell and, for a list
// row asked for it, the fixed cell after it. Answers where the text starts.
int OedDrawItemIcons(HDC dc, const RECT* entry, BOOL withIcon, POINT cell, BOOL listRow, WORD flags);
// The focus rectangle of an entry, reaching past the right edge of a list
// that scrolls sideways.
void OedDrawListFocus(HWND list, HDC dc, const RECT* entry);

// A button picture in a picture list: a frame of `size` taken from the
// frame bitmap, the face drawn into it, and the caption in its rectangle
// (both relative to the picture's top left).
struct OedListPicture {
  HBITMAP frame;
  POINT frameAt;
  SIZE size;
  HBITMAP face;
  POINT faceAt;
  RECT faceRect;
};
// Entries with a check mark, a button picture and a text (the Define
// Toolbar dialog's lists). Flags bit 0: bold font and no text.
void OedPictureListOwnerDraw(HWND list, UINT message, LPARAM structure, LPCSTR text, BOOL withPicture,
                             const OedListPicture* picture, UINT captionId, const RECT* captionRect, WORD flags,
                             BOOL withCheck);

// The entry text of an item: with the label, the line label and a blank;
// then the first line of its display text. Answers the length written.
int OedItemListText(HITEM item, LPSTR buffer, int size, BOOL withLabel);
// Entries of a form tool bar, and of items of a window defaults section,
// show their label.
BOOL OedListShowsLabel(HITEM item);

// A list-box message, as the matching combo-box message to a combo box.
LRESULT OedListMessage(HWND list, UINT message, WPARAM wParam, LPARAM lParam);
// Makes a combo box's drop-down tall enough for all its entries.
void OedSizeComboDropDown(HWND combo);
// Selects the first entry that begins with the edit window's text; TRUE
// when that changed the selection.
BOOL OedComboSelectText(HWND edit, HWND list);

// List fillers: each answers TRUE to go on with its walk.
BOOL OedAddTextToList(LPCSTR text, HWND list);
// The value text of an item, when not empty, with item data 437.
BOOL OedAddItemName(HITEM item, LPARAM list);
// Runs a walk that reports items to OedAddItemName for the list.
using OedItemReport = BOOL (*)(HITEM item, LPARAM data);
using OedItemWalk = void (*)(OedItemReport report, LPARAM data);
void OedAddItemNames(HWND list, OedItemWalk walk);
// The classes that the class enclosing the edited item may derive from:
// of its type (or functional classes), neither itself nor derived from it.
void OedAddDerivableClasses(HWND list, HITEM edited);
// The value texts of the application's items of a type whose flag
// property (454) is set, at the end of the list.
void OedAddFlaggedItemNames(HWND list, WORD type);
