// Small services of the outline frame that other parts call: the go-to
// deferred until the loop is idle, the design windows of the whole
// application, a new top-level window item, the tool-palette positions of
// object types, and the hooks that do little or nothing.
#pragma once

#include "model/item.h"
#include "platform/kernel/wintypes.h"

constexpr UINT kOedPendingGoToMessage = 0x3001;

// One go-to is held; a second replaces the first's data and finds the
// message already queued.
struct OedGoToData {
  HITEM item;
  int start;  // -1: none
  int end;    // -1: none
};
extern OedGoToData oedPendingGoToData;
BOOL OedPendingGoTo(HWND frame, HITEM item, int start, int end);
BOOL OedGoToItemLater(HITEM item, int end);
// The frame's answer to the message: the main view goes to the item,
// selecting it or opening its line at the range.
void OedRunPendingGoTo();

extern BOOL buildingDesignWindows;
extern BOOL creatingNewWindowItem;
void OedCreateDesignWindows();
void OedDestroyDesignWindows();
// A new Form Window, Table Window, MDI Window, Dialog Box or query table
// window item with its design window; 0 when the window cannot be made
// (the item then goes again).
HWND OedNewTopLevelWindowItem(WORD type);

// Tool-palette positions: page 1 the object tools, page 0 the pointers.
// Object position 19 is the MDI window only while the New Class dialog
// shows its class page; the Tools palette has no MDI tool there.
BOOL OedToolToObjectType(int position, int page, WORD* type);
int OedObjectTypeToTool(WORD type, int* page);

// An outline line that is a top-level window item (form, table, dialog,
// query table window) or an MDI window: what can be the current window.
BOOL OedIsCompilableWindowItem(HITEM item);

// TRUE while a line editor is open on an item whose keyword is typed, in
// the item's own type.
BOOL OedEditIsTypedLine();

// Hooks with their fixed answers.
BOOL OedNoMessageFilter(const void* msg);
BOOL OedItemInsertedHook(WORD outline, HITEM item);
LRESULT OedReturnZero();
void OedAttributeMenuHook();
// What the design windows' callbacks reach: the attribute popup of a
// design window, and the designer's Duplicate.
void OedPopupMenuButtonUpFwd(HWND window, int trackFlags);
void OedDuplicateObjectsFwd(HWND window, LONG offset);
void OedTabOrderClosedHook();
BOOL OedIsAnyOutlineView(HWND window);
void OedRepaintItemLabelFor(WORD outline, HITEM item);
