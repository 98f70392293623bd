// What the New View and Show/Hide Window dialogs share: the read-only
// description box, the description of the selected entry, the entry's
// text copied into the name box, and the item an owner-draw message is
// about.
#pragma once

#include "model/item.h"
#include "platform/kernel/wintypes.h"
#include "platform/user/user.h"

// Asks a dialog to show the selected entry's description.
constexpr UINT kOedDescriptionMessage = WM_USER + 100;

// The description box shows text but takes no typing.
void OedSubclassDescription(HWND edit);
// The Description of the selected entry's item into the box (empty when
// there is none).
void OedShowItemDescription(HWND dialog, int listId, int descriptionId);
// The entry's text into the name box (empty for no entry).
void OedCopyEntryToName(HWND list, int index, HWND name);
// The item of the selected entry; 0 without a selection.
HITEM OedSelectedItem(HWND dialog, int listId);
// The item of the entry a WM_DRAWITEM is about; 0 for a measure and for no
// entry.
HITEM OedDrawnItem(UINT message, LPARAM structure);
