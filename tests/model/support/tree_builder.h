// Builds trees of raw item records the way insertion links them: children
// chained in their parent's segment, items of their own segment reached
// through a link node there.
#pragma once

#include "model/heap_layout.h"
#include "model/item_common.h"
#include "model/item_nav.h"
#include "model/item_record.h"
#include "model/segments.h"

namespace modeltest {

// Links record `node` (in the parent's segment) as the parent's last child.
inline void LinkLast(HITEM parent, HITEM node) {
  using namespace irec;
  WORD last = 0;
  for (WORD u = Word(ItemPtr(parent), FirstChild); u; u = Word(ItemPtr(HITEM_SEG(parent), u), Next)) last = u;
  BYTE* rec = ItemPtr(node);
  PutWord(rec, Parent, HITEM_UNIT(parent));
  PutWord(rec, Prev, last);
  PutWord(rec, Next, 0);
  if (last) PutWord(ItemPtr(HITEM_SEG(parent), last), Next, HITEM_UNIT(node));
  else PutWord(ItemPtr(parent), FirstChild, HITEM_UNIT(node));
}

// Links record `node` right after `prev`, the parent's last child (0 when
// the parent has none yet), without walking the chain.
inline void LinkAfterLast(HITEM parent, HITEM prev, HITEM node) {
  using namespace irec;
  WORD last = prev ? HITEM_UNIT(ItemLinkOf(prev)) : 0;
  BYTE* rec = ItemPtr(node);
  PutWord(rec, Parent, HITEM_UNIT(parent));
  PutWord(rec, Prev, last);
  PutWord(rec, Next, 0);
  if (last) PutWord(ItemPtr(HITEM_SEG(parent), last), Next, HITEM_UNIT(node));
  else PutWord(ItemPtr(parent), FirstChild, HITEM_UNIT(node));
}

inline HITEM AppendAfter(HITEM parent, HITEM prev, WORD type) {
  HITEM node = ItemAllocRecord(MAKEHITEM(HITEM_SEG(parent), 40));
  if (!node) return 0;
  ItemSetType(node, type);
  ItemPtr(node)[irec::OwnLines] = 1;
  LinkAfterLast(parent, prev, node);
  return node;
}

inline HITEM AppendChild(HITEM parent, WORD type) {
  HITEM node = ItemAllocRecord(MAKEHITEM(HITEM_SEG(parent), 40));
  if (!node) return 0;
  ItemSetType(node, type);
  ItemPtr(node)[irec::OwnLines] = 1;
  LinkLast(parent, node);
  return node;
}

// A child at unit 10 of a new segment, a link node standing for it.
inline HITEM AppendInOwnSegment(HITEM parent, WORD type, HITEM* linkOut = nullptr) {
  using namespace irec;
  HITEM link = ItemAllocRecord(MAKEHITEM(HITEM_SEG(parent), 40));
  HITEM seg = link ? OutlNewItemHeapSeg(0) : 0;
  HITEM real = seg ? ItemAllocRecord(seg) : 0;
  if (!real) return 0;
  ItemSetType(real, type);
  BYTE* r = ItemPtr(real);
  r[OwnLines] = 1;
  r[Flags2] |= f2Linked;
  BYTE* base = r - heap::kUnit * HITEM_UNIT(real);
  tarn::put32(base + heap::ohCloneItem, link);
  BYTE* l = ItemPtr(link);
  l[Flags1] = static_cast<BYTE>((l[Flags1] | f1Link) & ~f1Short);
  tarn::put32(l + Attr, real);
  LinkLast(parent, link);
  if (linkOut) *linkOut = link;
  return real;
}

inline HITEM Root() { return tarn::get32(OutlCurrentHeader()); }

}  // namespace modeltest
