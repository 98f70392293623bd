#include "model/item_nav.h"

#include "model/item_attr.h"
#include "model/item_common.h"
#include "model/outline_state.h"

using namespace irec;

namespace {

// Sibling chains use the same cap: units are 16-bit, so a chain within one segment cannot hold
// more records than this.
constexpr int kMaxDepth = 65536;  // no real tree is deeper; stops a broken chain

// The record that stands in the tree for h: the link node of a linked item
// (0 when the link cannot be found), else h itself; *at gets its address.
HITEM Standing(HITEM h, BYTE** at) {
  BYTE* rec = ItemPtr(h);
  *at = rec;
  if (!rec) return 0;
  HITEM s = h;
  if (HITEM_UNIT(h) == heap::kFirstItemUnit && !(rec[Flags1] & f1Protected)) {
    BYTE* base = rec - heap::kUnit * heap::kFirstItemUnit;
    s = tarn::get32(base + heap::ohCloneItem);
  } else if (rec[Flags2] & f2Linked) {
    WORD len = 0;
    BYTE* data = ItemFindAttr(h, kKindHitem, &len);
    s = data && len == 4 ? tarn::get32(data) : 0;
  }
  if (s != h) *at = ItemPtr(s);
  return s;
}

HITEM Standing(HITEM h) {
  BYTE* at;
  return Standing(h, &at);
}

// A word of the record that stands for h, and that record's handle.
WORD StandingWord(HITEM h, int offset, HITEM* s) {
  BYTE* at;
  *s = Standing(h, &at);
  return at ? Word(at, offset) : 0;
}

WORD WordOf(HITEM h, int offset) {
  BYTE* rec = ItemPtr(h);
  return rec ? Word(rec, offset) : 0;
}

WORD TypeOfResolved(WORD desc, WORD unit, HITEM* resolved) {
  *resolved = Resolve(desc, unit);
  return ItemGetType(*resolved);
}

}  // namespace

HITEM ItemLinkOf(HITEM h) {
  if (!ItemPtr(h)) return 0;
  HITEM s = Standing(h);
  return s ? s : h;
}

HITEM ItemParent(HITEM h) {
  HITEM s;
  WORD p = StandingWord(h, Parent, &s);
  return p ? MAKEHITEM(HITEM_SEG(s), p) : 0;
}

HITEM ItemGrandParent(HITEM h) { return ItemParent(ItemParent(h)); }

HITEM ItemNextSibling(HITEM h) {
  HITEM s;
  WORD next = StandingWord(h, Next, &s);
  return Resolve(HITEM_SEG(s), next);
}

HITEM ItemPrevSibling(HITEM h) {
  HITEM s;
  WORD prev = StandingWord(h, Prev, &s);
  return Resolve(HITEM_SEG(s), prev);
}

HITEM ItemNextRealSibling(HITEM h) {
  HITEM s = Standing(h);
  WORD desc = HITEM_SEG(s);
  WORD u = WordOf(s, Next);
  for (int i = 0; u && i < kMaxDepth; ++i) {
    HITEM r;
    if (!IsCommentLike(TypeOfResolved(desc, u, &r))) return r;
    // Steps along the raw chain, where u may be a link node; the resolved item r can lie in
    // another segment and is used only for its type.
    u = Word(ItemPtr(desc, u), Next);
  }
  return 0;
}

HITEM ItemPrevRealSibling(HITEM h) {
  HITEM p = ItemPrevSibling(h);
  for (int i = 0; p && i < kMaxDepth; ++i) {
    if (!IsCommentLike(ItemGetType(p))) return p;
    p = ItemPrevSibling(p);
  }
  return 0;
}

HITEM ItemFirstChild(HITEM h) { return Resolve(HITEM_SEG(h), WordOf(h, FirstChild)); }

HITEM ItemFirstRealChild(HITEM h) {
  HITEM c = ItemFirstChild(h);
  if (c && IsCommentLike(ItemGetType(c))) return ItemNextRealSibling(c);
  return c;
}

HITEM ItemLastChild(HITEM h) {
  WORD desc = HITEM_SEG(h);
  WORD u = WordOf(h, FirstChild);
  if (!u) return 0;
  for (int i = 0; i < kMaxDepth; ++i) {
    BYTE* rec = ItemPtr(desc, u);
    if (!rec) return 0;
    WORD n = Word(rec, Next);
    if (!n) break;
    u = n;
  }
  return Resolve(desc, u);
}

HITEM ItemNextInTree(HITEM h) {
  if (HITEM c = ItemFirstChild(h)) return c;
  // Climbs until some ancestor has a next sibling. The walk does not stop at the subtree it began
  // in, so a caller wanting only that must check.
  for (int i = 0; h && i < kMaxDepth; ++i) {
    if (HITEM n = ItemNextSibling(h)) return n;
    h = ItemParent(h);
  }
  return 0;
}

BOOL ItemIsAncestorOf(HITEM a, HITEM c) {
  if (!HITEM_UNIT(a)) return FALSE;
  for (int i = 0; HITEM_UNIT(c) && i < kMaxDepth; ++i) {
    // The test comes before the first step up, so an item counts as its own ancestor;
    // ItemIsDescendant starts at the parent to exclude that.
    if (c == a) return TRUE;
    c = ItemParent(c);
  }
  return FALSE;
}

BOOL ItemIsDescendant(HITEM a, HITEM b) {
  if (!HITEM_UNIT(a) || !HITEM_UNIT(b)) return FALSE;
  return ItemIsAncestorOf(a, ItemParent(b));
}

int ItemLevel(HITEM h) {
  if (!ItemPtr(h)) return 0;
  // Starting at -1 gives a parentless item -1, its children 0 and its grandchildren 1.
  int n = -1;
  for (HITEM p = ItemParent(h); p && n < kMaxDepth; p = ItemParent(p)) ++n;
  return n;
}
