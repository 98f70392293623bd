// The Edit menu's labels: each string holds two labels separated by '|',
// the second for the older accelerator keys (preference OldAccelerators).
#pragma once

#include "platform/kernel/wintypes.h"

constexpr UINT kEditMenuFirstId = 524;  // Undo heads the Edit popup

// Changes item `id` of `menu` in place to the chosen half of string
// `stringId`; a string without '|' changes nothing.
void OedSetEditMenuText(HMENU menu, UINT id, UINT stringId);
// Undo, Cut, Copy and Paste, as the Edit popup opens. Their enabling
// belongs to the edit commands.
void OedSetEditMenuLabels(HMENU popup);
// The Edit popup of the frame or of a design window as it opens: its
// labels, the Undo label that fits what Undo would do, and the enabling
// of each item.
void OedEditMenuInitPopup(HWND hwnd, HMENU popup);
