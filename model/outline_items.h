// Per-outline forms of the item operations: the outline index first, then
// the operation's arguments. An index that names no open outline is
// refused with 0.
#pragma once

#include "model/item.h"

WORD OutlItemGetType(WORD outline, HITEM item);
HITEM OutlItemParent(WORD outline, HITEM item);
HITEM OutlItemFirstChild(WORD outline, HITEM item);
HITEM OutlItemFirstRealChild(WORD outline, HITEM item);
HITEM OutlItemNextSibling(WORD outline, HITEM item);
HITEM OutlItemNextRealSibling(WORD outline, HITEM item);
HITEM OutlItemPrevSibling(WORD outline, HITEM item);
HITEM OutlItemLastChild(WORD outline, HITEM item);
BOOL OutlItemIsClassRef(WORD outline, HITEM item);
BOOL OutlItemIsClassChildRef(WORD outline, HITEM item);
BOOL OutlItemIsClassDerived(WORD outline, HITEM item);
BOOL OutlItemIsFlag02(WORD outline, HITEM item);
BOOL OutlItemIsDescendant(WORD outline, HITEM a, HITEM b);
BYTE* OutlItemFindAttr(WORD outline, HITEM item, BYTE kind, WORD* len);
BOOL OutlItemStoreAttr(WORD outline, HITEM item, BYTE kind, LPCVOID data, WORD len);
BOOL OutlItemSetAttr(WORD outline, HITEM item, WORD propType, BYTE kind, LPCVOID data, WORD len);

// The item's value text (as ItemGetValueText gives it) in a new movable,
// zero-filled global block of length + 1 bytes; 0 (and length 0) when the
// text is empty or no block could be had.
HGLOBAL OutlItemValueTextGlobal(WORD outline, HITEM item, WORD propType, BOOL placeholder, int* length);
HITEM OutlItemNextMarked(WORD outline, HITEM item);
// fn(outline, item) for every marked item of the outline in outline order.
typedef void (*OutlMarkedFn)(WORD outline, HITEM item);
void OutlForEachMarkedIn(WORD outline, OutlMarkedFn fn);
