// The item-icon strip: one bitmap of small item pictures, the table that
// gives each item type its cell, and transparent drawing of a cell.
#pragma once

#include "model/item.h"
#include "platform/kernel/wintypes.h"

constexpr int iconCellWidth = 15;
constexpr int iconCellHeight = 14;
// Strip pixels of this colour are not drawn.
constexpr COLORREF iconTransparentColor = RGB(255, 0, 0);
// The cell that lists draw after an item's own icon when asked to.
constexpr POINT iconFixedCell = {2, 5};

// Loads bitmap 125 into a memory context compatible with the screen, kept
// until OedFreeItemIcons. FALSE when the bitmap or the context cannot be had.
BOOL OedLoadItemIcons(HINSTANCE instance);
// The strip is loaded from `instance` when its context is first asked for:
// a run that draws no outline line never makes it.
void OedDeferItemIcons(HINSTANCE instance);
// Frees the strip, its context and the scratch bitmaps of OedDrawIconCell.
void OedFreeItemIcons();
// The strip's memory context, loaded now when it was deferred; 0 while the
// strip is neither loaded nor deferred, or cannot be loaded.
HDC OedItemIconContext();

// The cell (top-left pixel in the strip) of an item type; FALSE for a type
// the table does not list.
BOOL OedItemIconCell(WORD type, POINT* cell);
// The cell of an item of the current outline: the root has its own, other
// items their type's, adjusted for variables under parameter and constant
// sections. FALSE, with cell (-1, -1), for a type without a cell: such an
// item is drawn without an icon.
BOOL OedItemIcon(HITEM item, POINT* cell);

// Draws width x height pixels of the source context from (cellX, cellY) at
// (x, y), leaving pixels of the transparent colour undrawn. FALSE when the
// scratch bitmaps or contexts cannot be made.
BOOL OedDrawIconCell(HDC dc, int x, int y, int width, int height, HDC source, int cellX, int cellY,
                     COLORREF transparent);
