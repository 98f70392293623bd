/*
 * Moves a packed item out of a crowded shared segment before it is edited. The item is copied
 * behind itself into its own segment, its lines are added to the ancestors, references are carried
 * over by walking both trees in step, and only then is the old subtree deleted. Everything works
 * on the current outline.
 */
#include <initializer_list>

#include "model/display_lines.h"
#include "model/files/subtree_ops.h"
#include "model/item_common.h"
#include "model/item_heap.h"
#include "model/item_nav.h"
#include "model/outline.h"
#include "model/outline_header.h"
#include "model/segments.h"

using namespace irec;

namespace {

constexpr DWORD kSharedSegmentLimit = 32768;

bool IsLinked(HITEM h) {
  BYTE* rec = ItemPtr(h);
  return rec && (rec[Flags2] & f2Linked);
}

// The segment is shared when its first record is a live type-0
// placeholder and more than one linked item lives in it.
bool IsShared(WORD desc) {
  BYTE* base = OutlSegSelector(desc);
  BYTE* first = base ? ItemPtr(desc, heap::kFirstItemUnit) : nullptr;
  if (!first || (first[Flags1] & f1Free) || Word(first, Type) != 0) return false;
  int linked = 0;
  WORD limit = heap::W(base, heap::ohItemLimit);
  for (WORD u = heap::kFirstItemUnit + 1; u < limit && linked < 2; ++u) {
    BYTE* rec = ItemPtr(desc, u);
    // A link node in another segment marks an item packed here for a parent elsewhere; counting
    // stops at two, which is enough to decide.
    if (rec && !(rec[Flags1] & f1Free) && (rec[Flags2] & f2Linked) && HITEM_SEG(ItemLinkOf(MAKEHITEM(desc, u))) != desc)
      ++linked;
  }
  return linked > 1;
}

struct Remap {
  HITEM h, counterpart;
};

void Parallel(HITEM oldItem, HITEM newItem, Remap& r) {
  // Both trees have the same shape, so items at the same place correspond. This needs the old tree
  // intact.
  if (oldItem == r.h) r.counterpart = newItem;
  BYTE* hdr = OutlCurrentHeader();
  for (int at : {ohdr::hItemTop, ohdr::hItemEdit, ohdr::hItemMarkParent})
    if (tarn::get32(hdr + at) == oldItem) tarn::put32(hdr + at, newItem);
  HITEM o = ItemFirstChild(oldItem), n = ItemFirstChild(newItem);
  for (; o && n; o = ItemNextSibling(o), n = ItemNextSibling(n)) Parallel(o, n, r);
}

}  // namespace

void ItemPutLinesIn(HITEM item) {
  if (!ItemIsLine(item)) return;
  LONG n = ItemTotalLines(item);
  for (HITEM c = item;;) {
    HITEM p = ItemParent(c);
    // A parent with no shown subtree lines takes nothing, and neither does anything above it.
    if (!p || ItemSubtreeLines(p) <= 0) break;
    ItemAddSubtreeLines(p, n);
    if (!ItemIsLine(p)) break;
    c = p;
  }
}

HITEM ItemMoveOutOfSharedSegment(HITEM h) {
  WORD desc = HITEM_SEG(h);
  if (!ItemPtr(h) || OutlSegSize(desc) < kSharedSegmentLimit) return h;
  // Climbs to the nearest linked item, h included, without leaving the segment; that item is what
  // was packed here as a unit.
  HITEM linked = h;
  while (linked && HITEM_SEG(linked) == desc && !IsLinked(linked)) linked = ItemParent(linked);
  if (!linked || HITEM_SEG(linked) != desc || !IsShared(desc)) return h;
  HITEM parent = ItemParent(linked);
  WORD index = OutlCurrentIndex();
  HITEM copy = OutlCopySubtree(index, parent, linked, OutlCurrentHeaderHandle(), linked, TRUE, FALSE, TRUE);
  OutlMakeCurrent(index);
  if (!copy) return h;
  // The copy came in without line upkeep, while ItemDelete takes the old item's lines out; without
  // this the ancestors would come up short.
  ItemPutLinesIn(copy);
  Remap r{h, h};
  Parallel(linked, copy, r);
  ItemDelete(linked);
  // Skipped when the segment no longer has a base after the deletion.
  if (BYTE* base = OutlSegSelector(desc)) ItemHeapCompact(base, desc);
  return r.counterpart;
}
