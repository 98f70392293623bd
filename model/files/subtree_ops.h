// Subtree operations: deleting an item with everything below it, moving an
// item among its siblings, and copying items and subtrees within and
// between outlines. They keep records, segments, the outline's counters and
// the display line counts consistent.
#pragma once

#include "model/item.h"

// Set by the callers that move items (copy, then delete the original)
// around the move: a copied item then takes over the live window of the
// item it copies.
extern BOOL itemMovingFlag;

// Removes h and its subtree from the current outline, taking its lines
// out of its ancestors' counts first. FALSE for no item.
BOOL ItemDelete(HITEM h);
// Deletes each marked item of the current outline, then clears the mark
// parent.
void OutlDeleteMarkedItems();
// The removal proper, leaving the ancestors' line counts alone: for items
// whose lines were never added to them (a copy being built).
void ItemRemoveSubtree(HITEM h);

// Moves item to follow after under the same parent, or to the first place
// when after is 0. An item moved after itself, or after an item of another
// parent, is refused (FALSE) and nothing changes.
BOOL OutlMoveItem(WORD index, HITEM after, HITEM item);

// One item without children: a new item of the source's type in the
// destination under dstParent behind dstAfter, with the source's flags,
// line counts and data records. renumber clears a resource identifier;
// ownSegment puts the copy into a segment of its own. The handle of the
// copy, or 0 (nothing left behind). The source outline is current after.
HITEM OutlCopyItem(WORD dstIndex, HITEM dstParent, HITEM dstAfter, HGLOBAL srcHeader, HITEM srcItem, BOOL renumber,
                   BOOL ownSegment);
// The item and its subtree, children in order. notify reports each copy
// changed and renumbers. takeSegments asks for whole segments to be taken
// over; they are copied item by item instead (see docs/subtree.md). 0 on
// failure, with the partial copy deleted. The source outline is current
// after.
HITEM OutlCopySubtree(WORD dstIndex, HITEM dstParent, HITEM dstAfter, HGLOBAL srcHeader, HITEM srcItem, BOOL notify,
                      BOOL takeSegments, BOOL ownSegment);

// The lines of an item just linked in without line upkeep go to each
// ancestor that shows it.
void ItemPutLinesIn(HITEM item);

// Before an item is edited: when its segment has grown to 32768 bytes or
// more and is shared by packed items, the packed item holding h is copied
// into a segment of its own in its place and the old one deleted. The
// outline's references to the old items move to the new ones. Answers h's
// counterpart, or h when nothing had to move.
HITEM ItemMoveOutOfSharedSegment(HITEM h);

// The copy of the outline built-ins: each item renumbered, reported
// changed and collapsed, unmarked; the children of code sections only with
// withCodeSections, those of action blocks only with withSections2. The
// destination parent is collapsed before and after. 0 on failure.
HITEM OutlCopySubtreeCollapsed(WORD dstIndex, HITEM dstParent, HITEM dstAfter, WORD srcIndex, HITEM srcItem,
                               BOOL withCodeSections, BOOL withSections2);

// Every child of h that is neither a Remark nor a TextItem becomes a
// TextItem carrying its former line text, its own children first; children
// of Remarks and TextItems stay as they are.
void ItemConvertToText(HITEM h);

// In every window scope (window items and Globals) under h, resource
// identifiers become unique; TRUE when any identifier changed.
BOOL ItemMakeResourceIdsUnique(HITEM h);
