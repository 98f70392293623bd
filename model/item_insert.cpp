#include "model/item_insert.h"

#include "model/data_records.h"
#include "model/display_lines.h"
#include "model/heap_seg_access.h"
#include "model/item_common.h"
#include "model/item_nav.h"
#include "model/outline.h"
#include "model/outline_header.h"
#include "model/outline_state.h"
#include "model/property_records.h"
#include "model/segments.h"
#include "model/type_groups.h"

using namespace irec;

namespace {

constexpr DWORD kPackedSegmentLimit = 32768;
constexpr WORD kSegmentHandleUnit = 40;
constexpr WORD kWindowRecordRoom = 512;  // the records a window object's children will take  // any non-zero unit names the segment

HITEM SegmentOf(HITEM h) { return MAKEHITEM(HITEM_SEG(h), kSegmentHandleUnit); }

bool IsFirstOfSegment(HITEM h) { return HITEM_UNIT(h) == heap::kFirstItemUnit; }

HITEM Section(HITEM h, WORD type) {
  for (HITEM c = ItemFirstChild(h); c; c = ItemNextSibling(c))
    if (ItemGetType(c) == type) return c;
  return 0;
}

// Turns the record in the parent's segment into a link node to real.
void MakeLink(HITEM node, HITEM real) {
  BYTE* l = ItemPtr(node);
  l[Flags1] = static_cast<BYTE>((l[Flags1] | f1Link) & ~f1Short);
  tarn::put32(l + Attr, real);
  ItemPtr(real)[Flags2] |= f2Linked;
}

void LinkNode(HITEM parent, WORD afterUnit, HITEM node) {
  WORD seg = HITEM_SEG(parent);
  WORD next = afterUnit ? Word(ItemPtr(seg, afterUnit), Next) : Word(ItemPtr(parent), FirstChild);
  BYTE* rec = ItemPtr(node);
  PutWord(rec, Parent, HITEM_UNIT(parent));
  PutWord(rec, Prev, afterUnit);
  PutWord(rec, Next, next);
  if (afterUnit) PutWord(ItemPtr(seg, afterUnit), Next, HITEM_UNIT(node));
  else PutWord(ItemPtr(parent), FirstChild, HITEM_UNIT(node));
  if (next) PutWord(ItemPtr(seg, next), Prev, HITEM_UNIT(node));
}


void FreeSubtree(HITEM real) {
  for (HITEM c = ItemFirstChild(real); c;) {
    HITEM next = ItemNextSibling(c);
    ItemDestroyNew(c);
    c = next;
  }
}

// The display line added for a new line item: to the parent when it shows
// its children (or has no other line to show), then up while each level
// is shown.
void AddNewLine(HITEM item) {
  if (!ItemIsLine(item)) return;
  HITEM parent = ItemParent(item);
  if (!parent) return;
  bool onlyLine = true;
  for (HITEM c = ItemFirstChild(parent); c && onlyLine; c = ItemNextSibling(c))
    if (c != item && ItemIsLine(c)) onlyLine = false;
  if (ItemSubtreeLines(parent) <= 0 && !onlyLine) return;
  ItemAddSubtreeLines(parent, ItemOwnLines(item));
  for (HITEM c = parent; ItemIsLine(c);) {
    HITEM p = ItemParent(c);
    if (!p || ItemSubtreeLines(p) <= 0) break;
    ItemAddSubtreeLines(p, ItemOwnLines(item));
    c = p;
  }
}

// Frees the records of an item that was never linked, with its own
// segment, or the packed segment it leaves empty.
void FreeUnlinked(HITEM node, HITEM real) {
  bool ownSegment = node != real && IsFirstOfSegment(real);
  ItemStoreAttr(real, 0, nullptr, 0);
  ItemFreeRecord(real);
  if (node != real) ItemFreeRecord(node);
  if (ownSegment) OutlHeapSegFree(HITEM_SEG(real));
  else if (node != real) ItemFreePackedSegmentIfEmpty(HITEM_SEG(real));
}

BOOL StoreInitialValue(HITEM item, WORD type) {
  switch (ItemTypeValueKind(type)) {
    case DK_LIST: {
      BYTE v[2] = {ItemTypeDefaultValue(type), 0};
      return ItemSetAttr(item, type, DK_LIST, v, 2);
    }
    case DK_TEXT: return ItemSetAttr(item, type, DK_TEXT, "", 1);
    case DK_INT: {
      BYTE v[2] = {0, 0};
      return ItemSetAttr(item, type, DK_INT, v, 2);
    }
    default: return TRUE;
  }
}

// A record behind the empty first record of a new shared segment.
HITEM NewPackRecord() {
  HITEM seg = OutlNewItemHeapSeg(0);
  if (!seg) return 0;
  if (!ItemAllocRecord(seg)) {
    OutlHeapSegFree(HITEM_SEG(seg));
    return 0;
  }
  HITEM rec = ItemAllocRecord(seg);
  if (!rec) ItemFreePackedSegmentIfEmpty(HITEM_SEG(seg));
  return rec;
}

// Near the segment limit an item of a type with a segment of its own is
// packed like an action block: into a shared segment (one whose first
// record stays empty) that is still below the packing size, or into a new
// one while descriptors are left for it; 0 when there is neither.
bool IsPackSegment(WORD d) {
  BYTE* s = outl::Descriptor(d);
  if (!s || !(s[heap::segFlags] & heap::sfInUse) || !(s[heap::sdKind] & heap::skItemHeap)) return false;
  BYTE* first = ItemPtr(d, heap::kFirstItemUnit);
  return first && !(first[Flags1] & (f1Free | f1Link | f1Protected)) && Word(first, Type) == 0;
}

HITEM PlaceInPack() {
  WORD end = tarn::get16(OutlCurrentHeader() + ohdr::DescriptorEnd);
  for (WORD d = static_cast<WORD>(end - heap::kDescriptorBytes); d >= ohdr::FirstDescriptor && d < end;
       d = static_cast<WORD>(d - heap::kDescriptorBytes)) {
    BYTE* s = OutlCurrentHeader() + d;
    if (!(s[heap::segFlags] & heap::sfInUse) || OutlSegSize(d) >= kPackedSegmentLimit || !IsPackSegment(d)) continue;
    if (HITEM rec = ItemAllocRecord(MAKEHITEM(d, kSegmentHandleUnit))) return rec;
  }
  if (OutlSegDescriptorsLeftUpTo(kSegDescriptorsKeptForData + 1) <= kSegDescriptorsKeptForData) return 0;
  return NewPackRecord();
}

}  // namespace

void ItemCountNewLine(HITEM item) { AddNewLine(item); }

void ItemFreePackedSegmentIfEmpty(WORD desc) {
  BYTE* base = OutlSegSelector(desc);
  if (!base) return;
  WORD live = heap::W(base, heap::ohItemCount);
  HITEM first = MAKEHITEM(desc, heap::kFirstItemUnit);
  BYTE* f = ItemPtr(first);
  bool placeholder = f && !(f[Flags1] & (f1Free | f1Link)) && Word(f, Type) == 0;
  if (live > (placeholder ? 1 : 0)) return;
  if (placeholder) ItemFreeRecord(first);
  OutlHeapSegFree(desc);
}

void ItemUnlinkNode(HITEM node) {
  BYTE* rec = ItemPtr(node);
  if (!rec) return;
  WORD seg = HITEM_SEG(node);
  WORD parent = Word(rec, Parent), prev = Word(rec, Prev), next = Word(rec, Next);
  if (prev) PutWord(ItemPtr(seg, prev), Next, next);
  else if (parent) PutWord(ItemPtr(seg, parent), FirstChild, next);
  if (next) PutWord(ItemPtr(seg, next), Prev, prev);
  rec = ItemPtr(node);
  PutWord(rec, Parent, 0);
  PutWord(rec, Prev, 0);
  PutWord(rec, Next, 0);
}

HITEM ItemPlaceForClone(HITEM parent, BOOL* packed) {
  if (packed) *packed = FALSE;
  HITEM window = parent;
  while (window && !ItemTypeIsWindow(ItemGetType(window))) window = ItemParent(window);
  if (!window) return 0;
  if (packed) *packed = TRUE;
  if (HITEM contents = Section(window, ItemContentsTypeFor(ItemGetType(window)))) {
    for (HITEM c = ItemFirstRealChild(contents); c; c = ItemNextRealSibling(c)) {
      WORD t = ItemGetType(c);
      if (t < 4 || t > 21 || t == itype::GroupBox || t == itype::BkgdText || t == itype::Frame ||
          t == itype::Line || t == itype::MDIWindow)
        continue;
      HITEM actions = Section(c, itype::OnActions);
      if (actions && !IsFirstOfSegment(actions) && OutlSegSize(HITEM_SEG(actions)) < kPackedSegmentLimit)
        return ItemAllocRecord(SegmentOf(actions));
    }
  }
  return NewPackRecord();
}

BOOL ItemCreateFixedChildren(HITEM item, WORD type) {
  const BYTE* list = ItemTypeFixedList(type);
  for (int i = 0; WORD t = ItemTypeListEntry(list, i); ++i)
    if (!ItemInsert(item, ItemLastChild(item), t, nullptr, TRUE, TRUE, FALSE)) return FALSE;
  return TRUE;
}

HITEM ItemInsert(HITEM parent, HITEM after, WORD type, WORD* line, BOOL withFixedChildren, BOOL atGivenPlace,
                 BOOL ownSegment) {
  if (!ItemPtr(parent) || !ItemTypeIsValid(type)) return 0;
  if (after && ItemParent(after) != parent) return 0;
  WORD parentType = ItemGetType(parent);
  BOOL expanded = FALSE;
  WORD firstShown = kNoLine;
  if (!atGivenPlace) {
    HITEM c = after ? after : ItemFirstChild(parent);
    while (c && !ItemIsLine(c)) c = ItemNextSibling(c);
    expanded = ItemMakeVisible(c ? c : parent);
    if (expanded) firstShown = ItemLineNumber(ItemDisplayChangedAt());
    for (; c && ItemTypeHasSection(parentType, ItemGetType(c)); c = ItemNextSibling(c)) after = c;
  }
  WORD afterUnit = after ? HITEM_UNIT(ItemLinkOf(after)) : 0;

  bool own = ownSegment || (ModelTypeFlagsA(type) & kTypeAOwnSegment);
  bool packType = (ModelTypeFlagsB(type) & kTypeBPacked) && !ItemTypeIsWindow(parentType);
  // Near the outline's segment limit (outline.h) an item that would take a
  // segment of its own is packed into a shared one, and at the last
  // descriptors it shares its parent's segment.
  DWORD left = own || packType ? OutlSegDescriptorsLeftUpTo(kSegDescriptorsPackedFrom + 1) : 0;
  if ((own || packType) && left <= kSegDescriptorsKeptForData) own = packType = false;
  bool packOwn = own && !packType && left <= kSegDescriptorsPackedFrom;
  HITEM node = ItemAllocRecord(SegmentOf(parent));
  if (!node) return 0;
  HITEM real = node;
  BOOL packed = FALSE;
  if (packType) {
    real = ItemPlaceForClone(parent, &packed);
    if (packed && !real) {
      ItemFreeRecord(node);
      return 0;
    }
  } else if (packOwn) {
    // Below an item that is packed already the item keeps to its parent's
    // shared segment; otherwise a shared segment, or, when none is left,
    // its parent's.
    real = IsPackSegment(HITEM_SEG(parent)) ? 0 : PlaceInPack();
    packed = real != 0;
    if (!real) {
      own = false;
      real = node;
    }
  }
  if (own || packType) {
    if (!packed) {
      HITEM seg = OutlNewItemHeapSeg(0);
      real = seg ? ItemAllocRecord(seg) : 0;
      if (!real) {
        if (seg) OutlHeapSegFree(HITEM_SEG(seg));
        ItemFreeRecord(node);
        return 0;
      }
    }
    MakeLink(node, real);
    if (packed) {
      if (!ItemStoreAttr(real, DK_HITEM, &node, sizeof node)) {
        FreeUnlinked(node, real);
        return 0;
      }
    } else {
      BYTE* base = ItemPtr(real) - heap::kUnit * HITEM_UNIT(real);
      tarn::put32(base + heap::ohCloneItem, node);
    }
  }

  if (ModelTypeFlagsA(type) & kTypeAWindowObject) {
    BYTE* base = OutlSegSelector(HITEM_SEG(real));
    if (!base || !HeapSegGrowKeep(base, HITEM_SEG(real), kWindowRecordRoom, 0) || !ItemSetWindow(real, 0)) {
      FreeUnlinked(node, real);
      return 0;
    }
  }
  if (type == itype::Application) tarn::put32(OutlCurrentHeader() + ohdr::ApplicationItem, real);

  LinkNode(parent, afterUnit, node);
  ItemSetType(real, type);
  BYTE* rec = ItemPtr(real);
  if (ModelTypeFlagsA(type) & kTypeAMultiline) rec[Flags1] |= f1MultiLine;
  rec[OwnLines] = 1;

  if (!StoreInitialValue(real, type) ||
      ((ModelTypeFlagsB(type) & kTypeBPropertyRecord) && !ItemCreatePropertyRecord(real)) ||
      (withFixedChildren && !ItemCreateFixedChildren(real, type))) {
    ItemDestroyNew(real);
    return 0;
  }

  if (!atGivenPlace) {
    AddNewLine(real);
    if (line) *line = expanded ? firstShown : ItemLineNumber(real);
  }
  return real;
}

void ItemDestroyNew(HITEM item) {
  if (!ItemPtr(item)) return;
  HITEM node = ItemLinkOf(item);
  FreeSubtree(item);
  ItemUnlinkNode(node);
  BYTE* base = ItemPtr(item) - heap::kUnit * HITEM_UNIT(item);
  if (BYTE* hdr = OutlCurrentHeader(); hdr && tarn::get32(hdr + ohdr::ApplicationItem) == item)
    tarn::put32(hdr + ohdr::ApplicationItem, 0);
  ItemReleasePropertyRecord(item);
  ItemStoreAttr(item, 0, nullptr, 0);
  bool ownSegment = node != item && IsFirstOfSegment(item) && tarn::get32(base + heap::ohCloneItem) == node;
  ItemFreeRecord(item);
  if (node != item) ItemFreeRecord(node);
  if (ownSegment) OutlHeapSegFree(HITEM_SEG(item));
  else if (node != item) ItemFreePackedSegmentIfEmpty(HITEM_SEG(item));
}
