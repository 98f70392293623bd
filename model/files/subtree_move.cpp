/*
 * Moves an item among its siblings by relinking Prev, Next and FirstChild units; no record is
 * copied and no line count changes. A linked item is moved through its link node, since that node
 * stands in the parent's chain.
 */
#include "model/files/subtree_ops.h"
#include "model/item_common.h"
#include "model/item_nav.h"
#include "model/outline.h"

using namespace irec;

namespace {

BOOL Move(HITEM after, HITEM item) {
  if (!ItemPtr(item) || after == item) return FALSE;
  HITEM parent = ItemParent(item);
  if (!parent || (after && (!ItemPtr(after) || ItemParent(after) != parent))) return FALSE;
  HITEM node = ItemLinkOf(item);
  HITEM afterNode = after ? ItemLinkOf(after) : 0;
  WORD seg = HITEM_SEG(node), unit = HITEM_UNIT(node);
  BYTE* rec = ItemPtr(node);
  WORD prev = Word(rec, Prev), next = Word(rec, Next);
  if (!prev && !next) return TRUE;  // no siblings
  WORD afterUnit = afterNode ? HITEM_UNIT(afterNode) : 0;
  // Also holds for after 0 with an item that is already first, where both are 0.
  if (afterUnit == prev) return TRUE;  // already there
  WORD parentUnit = Word(rec, Parent);
  if (prev) PutWord(ItemPtr(seg, prev), Next, next);
  else PutWord(ItemPtr(seg, parentUnit), FirstChild, next);
  if (next) PutWord(ItemPtr(seg, next), Prev, prev);
  // Read from the chain without the item: moving A behind B in A B C leaves B C, the follower is
  // C, and the result is B A C.
  WORD follower = afterUnit ? Word(ItemPtr(seg, afterUnit), Next) : Word(ItemPtr(seg, parentUnit), FirstChild);
  rec = ItemPtr(node);
  PutWord(rec, Prev, afterUnit);
  PutWord(rec, Next, follower);
  if (afterUnit) PutWord(ItemPtr(seg, afterUnit), Next, unit);
  else PutWord(ItemPtr(seg, parentUnit), FirstChild, unit);
  if (follower) PutWord(ItemPtr(seg, follower), Prev, unit);
  return TRUE;
}

}  // namespace

BOOL OutlMoveItem(WORD index, HITEM after, HITEM item) { return OutlCall(index, Move, after, item); }
