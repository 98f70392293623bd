// Tab-order listings of a window item's children, for the tab-order tool.
#pragma once

#include "model/item.h"

// Bytes of one entry: {word window, word ordinal from 1, word 0, dword item}.
constexpr int kTabEntryBytes = 10;

// Lists the tab children of the item's contents section in the given
// outline: windowless objects and custom controls without a tab stop are
// left out, and unless all is set so are children without a live window.
// With a buffer, one entry per child is written while there is room for
// max entries; one more child than fits gives FALSE with nothing written
// past the room. The number listed.
int OutlListTabChildren(HITEM item, WORD outline, LPBYTE buffer, int max, BOOL all);
// The same for the item and outline of a design window; 0 when a buffer is
// given with max 0.
int OutlTabChildrenOfWindow(HWND hwnd, LPBYTE buffer, int max);
// Hands the entries to the form designer's tab-order application; TRUE at
// once for fewer than two entries.
BOOL OutlApplyTabOrderOfWindow(HWND hwnd, const BYTE* entries, int count);
