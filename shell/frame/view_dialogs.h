// Further outline views and the design windows of the top-level windows:
// the New View (52), New View Prompt (53) and Show/Hide Window (24)
// dialogs, numbered views, the names of items in view titles and finding
// items again by those names, and showing or hiding a design window with
// its views.
#pragma once

#include "model/item.h"
#include "platform/kernel/wintypes.h"

constexpr int kNewViewDialog = 52;
constexpr int kNewViewPromptDialog = 53;
constexpr int kHideShowDialog = 24;

// Controls of dialog 52.
namespace nvd {
constexpr int Items = 5203, Name = 5205, Description = 5206, OpenDesign = 5207;
}
// Controls of dialog 53.
namespace nvp {
constexpr int Text = 5301, Views = 5302, Activate = 5303;
}
// Controls of dialog 24.
namespace hsd {
constexpr int Windows = 2301, Name = 2302, Description = 2303, OpenViews = 2304, CloseViews = 2305;
}

// 1 while dialog 24 serves Show Window, 0 while it serves Hide Window.
extern WORD showWindowMode;

BOOL OEDDLGFNNEWVIEW(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL OEDDLGFNNEWVIEWPROMPT(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL OEDDLGFNHIDESHOW(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The frame's commands: 816 New Outline View, 608 Show Window, 609 Hide
// Window.
void OedNewViewCommand(HWND owner);
void OedHideShowCommand(HWND owner, BOOL show);

// An outline view rooted at the item: category 4, 8 and 16 are the
// section views, others numbered ordinary views. 0 when no window results.
HWND OedNewView(HITEM item, int category);
// Shows or hides the item's design window, with withViews opening or
// closing its outline views too.
void OedShowDesignWindow(HITEM item, BOOL show, BOOL withViews);

// The viewable items, in outline order; scopesOnly leaves out the
// Application item and every global section but Variables.
void OedFillViewItemList(HWND list, BOOL scopesOnly);
// An entry named by OedViewListEntryName(item, viewNumber, flags 2) with
// the item as its data, inserted at index (-1: the end) or, sorted, added.
// Its index, -1 for no item or when the list refuses.
int OedAddItemListEntry(HWND list, HITEM item, int viewNumber, int index, BOOL sorted);
// The titles of the outline views rooted at the item (every view for 0),
// each with its window as data, the active one selected. Their count.
int OedFillViewList(HWND list, HITEM item);
// Closes the ordinary views rooted at the item or below it.
void OedDestroyViewsInside(HITEM item);

// Names. Flags bit 1 (2): the item's own value text, else its qualified
// name; then "-" and the view number when it is not negative.
int OedViewListEntryName(HITEM item, int viewNumber, LPSTR buffer, int size, int flags);
int OedItemValueName(HITEM item, LPSTR buffer, int size, BOOL withLabel);
int OedItemQualifiedName(HITEM item, LPSTR buffer, int size);
// The fixed entry name of a section type; FALSE for other types.
BOOL OedFixedEntryName(WORD type, LPSTR buffer, int size);
// Flags bit 0: a window inside an MDI window is named M.W; bit 1: a
// function is a window's (W.F, with bit 0 M.W.F); bit 2: a class's (C.F).
HITEM OedFindItemByName(LPCSTR name, WORD type, WORD flags);

// The item or its nearest ancestor that can root a view of the kind.
HITEM OedViewRootOf(HITEM item, int kind);
// The scope level of the item; its scope flags are ORed into flags.
int OedItemViewFlags(HITEM item, int kind, WORD* flags);
int OedViewNumber(HWND view);
int OedNextViewNumber(HITEM item);
// TRUE for an outline line that is a top-level window or an MDI window.
BOOL OedCanHaveDesignWindow(HITEM item);
