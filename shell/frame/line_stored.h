// The step after the line editor (or Comment, or Change) stored a line,
// and the error box of an item.
#pragma once

#include "model/item.h"
#include "platform/kernel/wintypes.h"

// With propagate (and no new window) the classes derived from the item's
// class follow; with changed the item's line repaints; with newWindow
// (the line changed its type) the item gets its design window, and an
// item that cannot have one is deleted after "Not enough memory to create
// outline item." (2103): FALSE then.
BOOL OedAfterLineStored(HITEM item, WORD typeBefore, BOOL changed, BOOL propagate, BOOL newWindow);
// Shows an error box (string `id`, wsprintf arguments) for an item: the
// view of an open line edit comes forward, else the item is selected in
// the main view; the box's answer. (A DWORD style: the last named argument
// before the values must not be one that is promoted.)
int OedItemErrorBox(HITEM item, HWND window, UINT id, DWORD style, ...);
