/*
 * Deletes items with everything below them from the current outline. ItemDelete guards the root,
 * takes the lines out of the ancestors and calls Remove, which works from the leaves up and frees
 * records, link nodes and emptied segments.
 */
#include "model/display_lines.h"
#include "model/files/blob_store.h"
#include "model/files/subtree_ops.h"

#include "model/item_insert.h"
#include "model/item_attr.h"
#include "model/item_common.h"
#include "model/item_nav.h"
#include "model/marks.h"
#include "model/outline.h"
#include "model/outline_header.h"
#include "model/segments.h"

using namespace irec;

namespace {

BYTE* SegBase(HITEM h) {
  BYTE* rec = ItemPtr(h);
  return rec ? rec - heap::kUnit * HITEM_UNIT(h) : nullptr;
}

void Remove(HITEM h) {
  for (HITEM c = ItemFirstChild(h); c;) {
    // Read first, because c's links are gone once it is removed.
    HITEM next = ItemNextSibling(c);
    Remove(c);
    c = next;
  }
  HITEM node = ItemLinkOf(h);
  BYTE* base = SegBase(h);
  // Decided while the records still exist: an own segment names the link node as its clone item
  // and is freed whole, a packed one only once it is empty.
  bool ownSegment = node != h && HITEM_UNIT(h) == heap::kFirstItemUnit && tarn::get32(base + heap::ohCloneItem) == node;
  bool shared = node != h && !ownSegment;
  if (BYTE* hdr = OutlCurrentHeader(); hdr && tarn::get32(hdr + ohdr::ApplicationItem) == h)
    tarn::put32(hdr + ohdr::ApplicationItem, 0);
  // The picture handles are stored in the attributes, so they are released before the block is
  // emptied.
  ItemReleasePictures(0, h);
  ItemStoreAttr(h, 0, nullptr, 0);
  ItemUnlinkNode(node);
  ItemFreeRecord(h);
  if (node != h) ItemFreeRecord(node);
  if (ownSegment) OutlHeapSegFree(HITEM_SEG(h));
  else if (shared) ItemFreePackedSegmentIfEmpty(HITEM_SEG(h));
}

}  // namespace

void ItemRemoveSubtree(HITEM h) {
  if (HITEM_UNIT(h) && ItemPtr(h)) Remove(h);
}

BOOL ItemDelete(HITEM h) {
  if (!HITEM_UNIT(h) || !ItemPtr(h)) return FALSE;
  // The root has no chain to leave; deleting it would orphan the outline.
  if (BYTE* hdr = OutlCurrentHeader(); hdr && tarn::get32(hdr + ohdr::hItemTop) == h) return FALSE;
  // Needs the parent chain, which Remove cuts.
  ItemTakeLinesOut(h);
  Remove(h);
  return TRUE;
}

void OutlDeleteMarkedItems() {
  BYTE* hdr = OutlCurrentHeader();
  if (!hdr) return;
  for (HITEM h = ItemNextMarked(tarn::get32(hdr + ohdr::hItemTop)); h;) {
    HITEM next = ItemNextMarked(h);
    ItemDelete(h);
    h = next;
  }
  if ((hdr = OutlCurrentHeader())) tarn::put32(hdr + ohdr::hItemMarkParent, 0);
}
