/*
 * Builds an outline in memory for the tool to save. BuildSampleOutline puts an application item
 * under the root and, below it, groups that each start a segment of their own and hold the
 * statements. NewIn makes a child in its parent's segment, NewOwnSegment one in a new segment, and
 * both use LinkAfter to join it to its neighbours.
 */
#include <cstring>

#include "model/files/blob_store.h"
#include "model/grammar/item_type_grammar.h"
#include "model/heap_layout.h"
#include "model/item_common.h"
#include "model/item_attr.h"
#include "model/item_nav.h"
#include "model/outline.h"
#include "model/segments.h"
#include "tools/appfile/appfile_tool.h"

namespace {

// Links a record as the parent's child after `prev` (0: first).
void LinkAfter(HITEM parent, HITEM prev, HITEM node) {
  using namespace irec;
  // Links hold only a unit number within the parent's segment. An item from NewOwnSegment lives
  // elsewhere, so its link node's unit is used, not its own.
  WORD last = prev ? HITEM_UNIT(ItemLinkOf(prev)) : 0;
  BYTE* rec = ItemPtr(node);
  PutWord(rec, Parent, HITEM_UNIT(parent));
  PutWord(rec, Prev, last);
  PutWord(rec, Next, 0);
  if (last) PutWord(ItemPtr(HITEM_SEG(parent), last), Next, HITEM_UNIT(node));
  else PutWord(ItemPtr(parent), FirstChild, HITEM_UNIT(node));
}

// The child must follow prev in creation order, since LinkAfter always ends the list at the new
// node.
HITEM NewIn(HITEM parent, HITEM prev, WORD type) {
  HITEM node = ItemAllocRecord(MAKEHITEM(HITEM_SEG(parent), 40));
  if (!node) return 0;
  ItemSetType(node, type);
  ItemPtr(node)[irec::OwnLines] = 1;
  LinkAfter(parent, prev, node);
  return node;
}

// A child at the start of a new segment, a link node standing for it.
HITEM NewOwnSegment(HITEM parent, HITEM prev, WORD type) {
  using namespace irec;
  HITEM link = ItemAllocRecord(MAKEHITEM(HITEM_SEG(parent), 40));
  // Each step runs only if the one before it succeeded, so one test of real covers all three.
  HITEM seg = link ? OutlNewItemHeapSeg(0) : 0;
  HITEM real = seg ? ItemAllocRecord(seg) : 0;
  if (!real) return 0;
  ItemSetType(real, type);
  BYTE* r = ItemPtr(real);
  r[OwnLines] = 1;
  r[Flags2] |= f2Linked;
  // Stepping back by the record's own offset gives the start of its segment, where the way back to
  // the link node is stored.
  BYTE* base = r - heap::kUnit * HITEM_UNIT(real);
  tarn::put32(base + heap::ohCloneItem, link);
  BYTE* l = ItemPtr(link);
  // The link node carries no data of its own; its attribute field holds the handle of the real
  // item.
  l[Flags1] = static_cast<BYTE>((l[Flags1] | f1Link) & ~f1Short);
  tarn::put32(l + Attr, real);
  LinkAfter(parent, prev, link);
  return real;
}

}  // namespace

WORD BuildSampleOutline(long items, int perSegment) {
  WORD index = OutlCreate(0, TRUE, FALSE);
  if (!index) return 0;
  HITEM root = tarn::get32(OutlCurrentHeader());
  HITEM app = NewOwnSegment(root, 0, itype::Application);
  HITEM group = 0, prevGroup = 0, prev = 0;
  for (long i = 0; i < items; ++i) {
    if (i % perSegment == 0) {
      group = NewOwnSegment(app, prevGroup, itype::Remark);
      if (!group) return 0;
      prevGroup = group;
      // The first child of a new group has no left neighbour.
      prev = 0;
    }
    // Every fifth item, starting with 0, is a remark and the others are Set statements.
    prev = NewIn(group, prev, i % 5 ? itype::SetStmt : itype::Remark);
    if (!prev) return 0;
    char text[32];
    int n = std::snprintf(text, sizeof text, "Value %ld", i);
    ItemStoreAttr(prev, 1, text, static_cast<WORD>(n + 1));
  }
  static const BYTE picture[] = "a small picture a small picture a small picture";
  ItemSetPicture(0, app, kOwnTypeProperty, nullptr, 1, picture, sizeof picture);
  return index;
}
