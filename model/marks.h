// Marks: the multiple selection of sibling items under one mark parent,
// and the current item of an outline.
#pragma once

#include "model/item.h"

// FALSE for the root; TRUE for every other item while everything is
// marked; else the item's mark bit.
BOOL ItemIsMarked(HITEM h);
// Sets or clears the marks of h's subtree (for an unmarked Application item
// the all-marked flag instead) and stores markParent.
void ItemSetMarkTree(HITEM h, BOOL on, HITEM markParent);
// Toggles h's mark over its subtree; FALSE, changing nothing, when that
// would mark siblings of two parents or unmark inside a marked subtree.
BOOL ItemToggleMarkTree(HITEM h);
HITEM OutlMarkParent();
BOOL OutlAllMarked();
// The next marked child of the mark parent after h; from the root, the
// first one.
HITEM ItemNextMarked(HITEM h);

typedef void (*ItemMarkedFn)(HITEM item, LPVOID data);
void OutlForEachMarked(ItemMarkedFn fn, LPVOID data);
void OutlUnmarkAll();
int OutlCountMarkedFrom(HITEM h);
HITEM OutlLastMarkedSibling();
// The next marked item, moved up to its nearest window item (or window
// item inside a class definition).
HITEM ItemNextMarkedWindowItem(HITEM h);

// Current item.
HITEM OutlCurrentItem();
WORD OutlCurrentItemType();
void OutlSetCurrentItem(HITEM h, WORD type);
BOOL OutlCurrentItemTypeDiffers();
// type 0xF00 stands for the item's own type.
BOOL OutlIsCurrentItem(HITEM h, WORD type);
// TRUE for a text that is empty or only blanks, carriage returns and line
// feeds (at most 80 characters read).
BOOL OutlTextIsBlank(LPCSTR text);
