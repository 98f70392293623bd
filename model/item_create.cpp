/*
 * Turns a wanted place into the parent and preceding sibling that ItemInsert expects. The append
 * forms use the last child, the after forms look up the sibling's parent, and the position forms
 * go through AfterPosition. All of them end in the local Insert, where the last argument separates
 * the two families. The Outl versions run the same functions through OutlCall for a given outline.
 */
#include "model/item_create.h"

#include "model/item_insert.h"
#include "model/item_nav.h"
#include "model/outline.h"

namespace {

// The sibling behind which position `position` lies: 0 for the front.
HITEM AfterPosition(HITEM parent, int position) {
  // Without real children the new item goes behind whatever children exist, even for position 0.
  HITEM c = ItemFirstRealChild(parent);
  if (!c) return ItemLastChild(parent);
  if (position <= 0) return 0;
  HITEM last = c;
  // With real children A, B and C, position 2 returns B and position 9 stops at C.
  for (int i = 1; i < position; ++i) {
    HITEM n = ItemNextRealSibling(last);
    if (!n) break;
    last = n;
  }
  return last;
}

HITEM Insert(HITEM parent, HITEM after, WORD type, WORD* line, BOOL atGivenPlace) {
  return ItemInsert(parent, after, type, line, TRUE, atGivenPlace, FALSE);
}

}  // namespace

HITEM ItemAppendChild(HITEM parent, WORD type, WORD* line) {
  return Insert(parent, ItemLastChild(parent), type, line, FALSE);
}
HITEM ItemAppendChild2(HITEM parent, WORD type) { return Insert(parent, ItemLastChild(parent), type, nullptr, TRUE); }

HITEM ItemInsertAfter(HITEM sibling, WORD type, WORD* line) {
  HITEM parent = ItemParent(sibling);
  // An item without a parent cannot get a sibling, so the result is 0.
  return parent ? Insert(parent, sibling, type, line, FALSE) : 0;
}
HITEM ItemInsertAfter2(HITEM sibling, WORD type) {
  HITEM parent = ItemParent(sibling);
  return parent ? Insert(parent, sibling, type, nullptr, TRUE) : 0;
}

HITEM ItemInsertAtPosition(HITEM parent, int position, WORD type, WORD* line) {
  return Insert(parent, AfterPosition(parent, position), type, line, FALSE);
}
HITEM ItemInsertAtPosition2(HITEM parent, int position, WORD type) {
  return Insert(parent, AfterPosition(parent, position), type, nullptr, TRUE);
}

HITEM OutlItemAppendChild(WORD o, HITEM parent, WORD type, WORD* line) {
  return OutlCall(o, ItemAppendChild, parent, type, line);
}
HITEM OutlItemAppendChild2(WORD o, HITEM parent, WORD type) { return OutlCall(o, ItemAppendChild2, parent, type); }
HITEM OutlItemInsertAtPosition(WORD o, HITEM parent, int position, WORD type, WORD* line) {
  return OutlCall(o, ItemInsertAtPosition, parent, position, type, line);
}
