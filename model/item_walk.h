// Walks over the windows, functions, libraries and menus of the current
// outline with a callback. Each answers FALSE as soon as the callback
// answers FALSE, else TRUE.
#pragma once

#include "model/item.h"

typedef BOOL (*ItemWalkFn)(HITEM item, LPVOID data);

// The children of a form kind's contents section, and with withToolBar
// those of its tool bar; with recurse, child form kinds right after their
// own call.
BOOL ItemWalkTree(HITEM h, ItemWalkFn fn, BOOL recurse, BOOL withToolBar, LPVOID data);
// Everything ItemWalkTree visits, in a far block of handles (free it with
// ItemFreeCollected). An empty walk gives a block and count 0; a block that
// cannot grow gives null and count 0, never a partial list.
// The far allocator's blocks are 2-aligned: so are the handles in them.
typedef HITEM __attribute__((aligned(2))) HITEM_FAR;
HITEM_FAR* ItemCollectTree(HITEM h, BOOL recurse, BOOL withToolBar, int* count);
void ItemFreeCollected(HITEM_FAR* array);

BOOL OutlForEachMdiWindow(ItemWalkFn fn, BOOL onWindow, BOOL onToolBar, BOOL recurse, LPVOID data);
BOOL OutlForEachTopWindow(ItemWalkFn fn, BOOL walkMdi, BOOL walkMdiContents, BOOL walkOthers, LPVOID data);
// The real children of Globals / IntFunctions, or of parent when given.
BOOL OutlForEachIntFunction(ItemWalkFn fn, LPVOID data, HITEM parent);
BOOL OutlForEachExtFunction(ItemWalkFn fn, LPVOID data);
typedef BOOL (*ItemWalkFn2)(HITEM item, LPARAM a, LPARAM b);
BOOL OutlForEachExtLibrary(ItemWalkFn2 fn, LPARAM a, LPARAM b);
BOOL OutlForEachResource(ItemWalkFn fn, LPVOID data);
BOOL OutlForEachUdvMap(ItemWalkFn fn, LPVOID data);
// Named popup menus visible from h: those of its scope, then of each scope
// further up.
BOOL ItemForEachVisibleNamedMenu(HITEM h, ItemWalkFn fn, LPVOID data);

// One step of a depth-first walk over the attribute types that items of
// h's type can carry. The caller zeroes the iterator before the first step;
// the current type is ItemIterType(iterator).
constexpr int kIterDepth = 10;
struct ItemAttrIter {
  const BYTE* pos[kIterDepth];
  const BYTE* list[kIterDepth];  // the list each position walks
};
BOOL ItemIterNext(HITEM h, ItemAttrIter* it);
WORD ItemIterType(const ItemAttrIter* it);
