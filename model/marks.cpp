/*
 * Keeps a selection of sibling items as a mark bit in the item records plus two values in the
 * current outline's header, the mark parent and an all-marked flag. Toggling first checks that the
 * selection stays under one parent, then writes the bits over the whole subtree. The walks look
 * only at direct children of the mark parent, so marked descendants are not reported separately.
 * The current item and its type are kept in the same header.
 */
#include "model/marks.h"

#include "model/item_class.h"
#include "model/item_common.h"
#include "model/item_nav.h"
#include "model/outline.h"
#include "model/outline_header.h"
#include "model/type_info.h"

using namespace irec;

namespace {

constexpr int kBlankCheckLength = 80;

HITEM Root() {
  BYTE* hdr = OutlCurrentHeader();
  return hdr ? tarn::get32(hdr + ohdr::hItemTop) : 0;
}

void SetMarkParent(HITEM h) {
  if (BYTE* hdr = OutlCurrentHeader()) tarn::put32(hdr + ohdr::hItemMarkParent, h);
}

void SetAllMarked(bool on) {
  BYTE* hdr = OutlCurrentHeader();
  if (!hdr) return;
  WORD f = tarn::get16(hdr + ohdr::Flags2);
  tarn::put16(hdr + ohdr::Flags2, static_cast<WORD>(on ? f | ohdr::fAllMarked : f & ~ohdr::fAllMarked));
}

// Descendants carry the bit too, which is how ItemToggleMarkTree can tell from the parent alone
// that an item lies inside a marked subtree.
void SetBits(HITEM h, bool on) {
  if (BYTE* rec = ItemPtr(h)) rec[Flags1] = static_cast<BYTE>(on ? rec[Flags1] | f1Marked : rec[Flags1] & ~f1Marked);
  for (HITEM c = ItemFirstChild(h); c; c = ItemNextSibling(c)) SetBits(c, on);
}

bool IsApplicationItem(HITEM h) { return ItemGetType(h) == itype::Application && ItemParent(h) == Root(); }

bool AnyMarked() {
  if (OutlAllMarked()) return true;
  return ItemNextMarked(Root()) != 0;
}

}  // namespace

HITEM OutlMarkParent() {
  BYTE* hdr = OutlCurrentHeader();
  return hdr ? tarn::get32(hdr + ohdr::hItemMarkParent) : 0;
}

BOOL OutlAllMarked() {
  BYTE* hdr = OutlCurrentHeader();
  return hdr && (tarn::get16(hdr + ohdr::Flags2) & ohdr::fAllMarked);
}

BOOL ItemIsMarked(HITEM h) {
  BYTE* rec = ItemPtr(h);
  if (!rec || !ItemParent(h)) return FALSE;
  if (OutlAllMarked()) return TRUE;
  return (rec[Flags1] & f1Marked) != 0;
}

void ItemSetMarkTree(HITEM h, BOOL on, HITEM markParent) {
  if (!ItemPtr(h)) return;
  // Marking an unmarked application sets only the flag and leaves the bits as they are. Unmarking
  // it under the flag clears both, because bits set earlier would otherwise show again once the
  // flag is gone.
  if (IsApplicationItem(h) && (on ? !ItemIsMarked(h) : OutlAllMarked())) {
    SetAllMarked(on);
    if (!on) SetBits(h, false);
  } else {
    SetBits(h, on);
  }
  SetMarkParent(markParent);
}

BOOL ItemToggleMarkTree(HITEM h) {
  HITEM parent = ItemParent(h);
  if (!parent) return FALSE;
  BOOL on = !ItemIsMarked(h);
  HITEM markParent = OutlMarkParent();
  if (on) {
    // Another mark parent is already in force, so this mark would spread the selection over two
    // parents.
    if (markParent && markParent != parent) return FALSE;
    markParent = parent;
  } else if (ItemIsMarked(parent)) {
    // The parent's mark covers h; clearing h alone would leave a hole in a marked subtree.
    return FALSE;
  }
  if (IsApplicationItem(h)) {
    ItemSetMarkTree(h, on, on ? Root() : 0);
  } else {
    ItemSetMarkTree(h, on, markParent);
  }
  // Once the last mark is gone the parent is forgotten, so the next mark may start under any
  // parent.
  if (!AnyMarked()) SetMarkParent(0);
  return TRUE;
}

HITEM ItemNextMarked(HITEM h) {
  HITEM markParent = OutlMarkParent();
  if (!markParent || !h) return 0;
  // The root is never marked itself, so it serves as the start value meaning "from the first child
  // of the mark parent".
  HITEM c = h == Root() ? ItemFirstChild(markParent) : ItemNextSibling(h);
  for (; c; c = ItemNextSibling(c))
    if (ItemIsMarked(c)) return c;
  return 0;
}

void OutlForEachMarked(ItemMarkedFn fn, LPVOID data) {
  for (HITEM h = ItemNextMarked(Root()); h;) {
    // The successor is fetched before the callback runs, so the walk can go on even if fn unmarks
    // h or takes it out of the list.
    HITEM next = ItemNextMarked(h);
    fn(h, data);
    h = next;
  }
}

void OutlUnmarkAll() {
  for (HITEM h = ItemNextMarked(Root()); h;) {
    HITEM next = ItemNextMarked(h);
    ItemToggleMarkTree(h);
    h = next;
  }
  SetAllMarked(false);
  SetMarkParent(0);
}

int OutlCountMarkedFrom(HITEM h) {
  int n = 0;
  for (HITEM m = ItemNextMarked(h); m; m = ItemNextMarked(m)) ++n;
  return n;
}

HITEM OutlLastMarkedSibling() {
  HITEM last = ItemNextMarked(Root());
  for (HITEM s = last; s; s = ItemNextSibling(s))
    if (ItemIsMarked(s)) last = s;
  return last;
}

// The climb starts at the marked item itself; with no window item on the way up, the marked item
// is returned.
HITEM ItemNextMarkedWindowItem(HITEM h) {
  HITEM m = ItemNextMarked(h);
  for (HITEM up = m; up; up = ItemParent(up))
    if (ItemIsWindowItem(up) || ItemIsClassWindowItem(up)) return up;
  return m;
}

HITEM OutlCurrentItem() {
  BYTE* hdr = OutlCurrentHeader();
  return hdr ? tarn::get32(hdr + ohdr::hItemEdit) : 0;
}

WORD OutlCurrentItemType() {
  BYTE* hdr = OutlCurrentHeader();
  return hdr ? tarn::get16(hdr + ohdr::CurrentItemType) : 0;
}

void OutlSetCurrentItem(HITEM h, WORD type) {
  BYTE* hdr = OutlCurrentHeader();
  if (!hdr) return;
  tarn::put32(hdr + ohdr::hItemEdit, h);
  // The own-type code is resolved before it is stored, so later comparisons see the item's real
  // type.
  tarn::put16(hdr + ohdr::CurrentItemType, type == kOwnTypeProperty ? ItemGetType(h) : type);
}

BOOL OutlCurrentItemTypeDiffers() {
  HITEM cur = OutlCurrentItem();
  return cur && OutlCurrentItemType() != ItemGetType(cur);
}

BOOL OutlIsCurrentItem(HITEM h, WORD type) {
  if (!h || h != OutlCurrentItem()) return FALSE;
  if (type == kOwnTypeProperty) type = ItemGetType(h);
  return type == OutlCurrentItemType();
}

BOOL OutlTextIsBlank(LPCSTR text) {
  if (!text) return TRUE;
  // A tab counts as text here. A string of 80 blanks followed by letters still counts as blank,
  // since index 79 is the last one read.
  for (int i = 0; i < kBlankCheckLength && text[i]; ++i)
    if (text[i] != ' ' && text[i] != '\r' && text[i] != '\n') return FALSE;
  return TRUE;
}
