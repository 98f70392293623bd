// Tree navigation over item records. Link nodes are resolved: callers see
// only real items. Each operation answers 0 for none and for a handle
// whose low word is 0.
#pragma once

#include "model/item.h"

HITEM ItemParent(HITEM h);
HITEM ItemGrandParent(HITEM h);
HITEM ItemFirstChild(HITEM h);
HITEM ItemFirstRealChild(HITEM h);
HITEM ItemNextSibling(HITEM h);
HITEM ItemNextRealSibling(HITEM h);
HITEM ItemPrevSibling(HITEM h);
HITEM ItemPrevRealSibling(HITEM h);
HITEM ItemLastChild(HITEM h);
HITEM ItemNextInTree(HITEM h);
// The record that stands for the item in its parent's chain: its link
// node, or the item itself.
HITEM ItemLinkOf(HITEM h);
BOOL ItemIsAncestorOf(HITEM a, HITEM c);
BOOL ItemIsDescendant(HITEM a, HITEM b);
int ItemLevel(HITEM h);
