/*
 * Copies items and subtrees within or between outlines. CopyItem snapshots the source record,
 * inserts a new item in the destination, then repairs what must not be shared: pictures, link
 * node, window and identifiers. CopySubtree and CopyCollapsed call it for an item and then recurse
 * over the children. Item calls act on the current outline, so the code keeps switching between
 * source and destination; CopyItem ends with the source current, and the recursion relies on that.
 */
#include <vector>

#include "model/change_notify.h"
#include "model/data_records.h"
#include "model/display_lines.h"
#include "model/files/blob_store.h"
#include "model/files/subtree_ops.h"
#include "model/grammar/data_kinds.h"
#include "model/item_attr.h"
#include "model/item_common.h"
#include "model/item_insert.h"
#include "model/item_nav.h"
#include "model/outline.h"
#include "model/property_records.h"
#include "platform/user/user.h"

using namespace irec;

BOOL itemMovingFlag = FALSE;

namespace {

// Holds values and a copy of the attribute block, not pointers, so it stays usable once the
// destination is made current.
struct Source {
  WORD type = 0;
  BYTE flags1 = 0, flags2 = 0, ownLines = 0;
  WORD subtreeLines = 0;
  HWND window = 0;
  bool hadHitem = false;
  std::vector<BYTE> attr;
};

bool ReadSource(HITEM item, Source& s) {
  BYTE* rec = ItemPtr(item);
  // Free records and link nodes are not items and cannot be copied.
  if (!rec || (rec[Flags1] & (f1Free | f1Link))) return false;
  s.type = Word(rec, Type);
  s.flags1 = rec[Flags1];
  s.flags2 = rec[Flags2];
  s.ownLines = rec[OwnLines];
  s.subtreeLines = Word(rec, SubtreeLines);
  WORD len = 0;
  s.hadHitem = ItemFindAttr(item, DK_HITEM, &len) != nullptr;
  if (WORD n = ItemAttrBlockSize(item)) {
    BYTE* d = ItemAttrBlockData(item);
    if (!d) return false;
    s.attr.assign(d, d + n);
  }
  if (ItemFindAttr(item, DK_HWND, &len)) s.window = ItemWindow(item);
  return true;
}

// The pictures and blob references of a copy. The copied handles still
// name the source's entries, counted for the source's items: they are
// emptied in the copy first, then each entry is copied into the
// destination's store (named entries gain a reference there).
bool CopyPictures(WORD dst, HITEM copy, WORD src, HITEM srcItem) {
  OutlMakeCurrent(dst);
  std::vector<std::pair<WORD, WORD>> slots;  // offset, source handle
  WORD owner = 0, len = 0;
  BYTE* rec = ItemGetPropRecord(copy, &owner, &len);
  bool hasRecord = rec && len > 2;
  for (WORD i = 0; rec && i < kPropMaxResourceSlots; ++i) {
    WORD off = ItemFieldResourceOffset(rec, len, i);
    // The first empty or out-of-range offset ends the slot list.
    if (!off || off + 2u > len) break;
    if (WORD h = tarn::get16(rec + off)) slots.push_back({off, h});
    // Until its own blob arrives the slot holds 0, so cleaning up a failed copy cannot release an
    // entry counted for the source.
    tarn::put16(rec + off, 0);
  }
  if (BYTE* p = ItemFindAttrOfType(copy, kOwnTypeProperty, DK_RESOURCE, &len); p && len >= 2 && tarn::get16(p)) {
    WORD none = 0;
    if (!ItemSetAttr(copy, kOwnTypeProperty, DK_RESOURCE, &none, 2)) return false;
  }
  bool ok = !hasRecord || ItemCopyPropertyRecordBlocks(copy, srcItem, dst, src);
  for (auto [off, h] : slots) {
    WORD t = BlobCopyToOutline(dst, src, h);
    OutlMakeCurrent(dst);
    // The record is looked up again after each blob copy. If the slot is gone, the new handle is
    // released at once, as nothing in the copy would hold it.
    rec = ItemGetPropRecord(copy, &owner, &len);
    if (!rec || off + 2u > len) {
      if (t) BlobRelease(dst, t);
      return false;
    }
    tarn::put16(rec + off, t);
    // A failed blob leaves 0 in its slot and the loop goes on, so the remaining slots still get
    // handles of their own.
    ok = ok && t;
  }
  // The call stands before ok so that it runs even after an earlier failure.
  ok = ItemCopyPicture(dst, copy, kOwnTypeProperty, src, srcItem, kOwnTypeProperty) && ok;
  OutlMakeCurrent(dst);
  return ok;
}

void Notify(HITEM h) { ItemNotifyChanged(0, h, kOwnTypeProperty, FALSE); }

HITEM CopyItem(WORD dst, HITEM dstParent, HITEM dstAfter, WORD src, HITEM srcItem, BOOL renumber, BOOL ownSegment) {
  Source s;
  if (!OutlMakeCurrent(src) || !ReadSource(srcItem, s) || !OutlMakeCurrent(dst)) {
    OutlRestoreCurrent(src);
    return 0;
  }
  HITEM copy = ItemInsert(dstParent, dstAfter, s.type, nullptr, FALSE, TRUE, ownSegment);
  if (!copy) {
    OutlRestoreCurrent(src);
    return 0;
  }
  ItemSetType(copy, s.type);
  BYTE* rec = ItemPtr(copy);
  // The source's flags are taken over except f1Short and f2Linked, which describe how ItemInsert
  // made this record and not what the item is.
  rec[Flags1] = static_cast<BYTE>((s.flags1 & ~f1Short) | (rec[Flags1] & f1Short));
  rec[Flags2] = static_cast<BYTE>((s.flags2 & ~f2Linked) | (rec[Flags2] & f2Linked));
  rec[OwnLines] = s.ownLines;
  PutWord(rec, SubtreeLines, s.subtreeLines);
  // A copy linked into a shared segment finds its link node through its
  // HITEM record; the source's own one must not replace it.
  HITEM linkNode = 0;
  bool packed = (rec[Flags2] & f2Linked) && HITEM_UNIT(copy) != heap::kFirstItemUnit;
  if (packed) linkNode = ItemLinkOf(copy);
  // The new item's own property record goes before the source's block
  // replaces it, or its blocks and references would be lost.
  ItemReleasePropertyRecord(copy);
  // Tag 0 replaces the whole attribute block, so the source's DK_HITEM, DK_HWND and picture
  // handles come along and each must be corrected below.
  bool ok = ItemStoreAttr(copy, 0, s.attr.empty() ? nullptr : s.attr.data(), static_cast<WORD>(s.attr.size()));
  if (ok) ok = CopyPictures(dst, copy, src, srcItem);
  OutlMakeCurrent(dst);
  if (ok && renumber && ItemGetResourceId(copy)) ok = ItemSetResourceId(copy, 0);
  // A packed copy gets its own link node back, saved before the block was replaced; in other
  // copies the source's record is dropped, as it names a node of the source.
  if (ok && packed) ok = ItemStoreAttr(copy, DK_HITEM, &linkNode, sizeof linkNode);
  else if (ok && s.hadHitem) ItemRemoveAttr(dst, copy, DK_HITEM);
  WORD len = 0;
  if (ok && ItemFindAttr(copy, DK_HWND, &len)) {
    // Only a move hands the live window over; in a plain copy two items would otherwise claim the
    // same window.
    bool take = itemMovingFlag && s.window && IsWindow(s.window);
    ok = ItemSetWindow(copy, take ? s.window : 0);
  }
  if (ok && ItemFindAttr(copy, DK_DBWB, &len)) {
    BYTE zero[4] = {};
    ok = ItemStoreAttr(copy, DK_DBWB, zero, 4);
  }
  if (!ok) {
    // The copy's lines were never added to its ancestors, so the removal that leaves their counts
    // alone is the right one.
    ItemRemoveSubtree(copy);
    copy = 0;
  }
  OutlRestoreCurrent(src);
  return copy;
}

HITEM CopySubtree(WORD dst, HITEM dstParent, HITEM dstAfter, WORD src, HITEM srcItem, BOOL notify, BOOL ownSegment,
                  int depth) {
  // notify also serves as renumber here.
  HITEM copy = CopyItem(dst, dstParent, dstAfter, src, srcItem, notify, ownSegment);
  if (!copy) return 0;
  if (notify) OutlCall(dst, Notify, copy);
  HITEM after = 0;
  OutlMakeCurrent(src);
  for (HITEM c = ItemFirstChild(srcItem); c; c = ItemNextSibling(c)) {
    WORD t = ItemGetType(c);
    // A Remark or TextItem that lay in a different segment from its parent gets its own segment in
    // the copy too.
    bool own = HITEM_SEG(c) != HITEM_SEG(srcItem) && (t == itype::Remark || t == itype::TextItem);
    // The limit bounds the recursion: an item at depth 4096 is still copied, but a child below it
    // fails the whole copy.
    HITEM cc = depth < 4096 ? CopySubtree(dst, copy, after, src, c, notify, own, depth + 1) : 0;
    if (!cc) {
      // Each level removes its own partial copy and answers 0, so the failure unwinds to the top
      // and nothing stays behind.
      OutlCall(dst, ItemRemoveSubtree, copy);
      OutlRestoreCurrent(src);
      return 0;
    }
    after = cc;
    OutlMakeCurrent(src);
  }
  OutlRestoreCurrent(src);
  return copy;
}

void Collapse(HITEM h) { ItemRecountLines(h, kLinesCollapse); }

HITEM CopyCollapsed(WORD dst, HITEM dstParent, HITEM dstAfter, WORD src, HITEM srcItem, BOOL withCode,
                    BOOL withSections2, int depth) {
  HITEM copy = CopyItem(dst, dstParent, dstAfter, src, srcItem, TRUE, FALSE);
  if (!copy) return 0;
  OutlMakeCurrent(dst);
  Notify(copy);
  Collapse(dstParent);
  BYTE* rec = ItemPtr(copy);
  // CopyItem brought the source's count of shown lines; a collapsed copy shows none.
  PutWord(rec, SubtreeLines, 0);
  rec[Flags1] &= static_cast<BYTE>(~f1Marked);
  WORD flagsC = ItemTypeIsValid(ItemGetType(copy)) ? ItemTypeFlagsC(ItemGetType(copy)) : 0;
  // The item itself is copied either way. With withCode FALSE, for example, a kTypeCContents item
  // arrives without its children.
  bool children = !((flagsC & kTypeCContents) && !withCode) && !((flagsC & kTypeCActionBlock) && !withSections2);
  OutlMakeCurrent(src);
  HITEM after = 0;
  for (HITEM c = children ? ItemFirstChild(srcItem) : 0; c; c = ItemNextSibling(c)) {
    HITEM cc = depth < 4096 ? CopyCollapsed(dst, copy, after, src, c, withCode, withSections2, depth + 1) : 0;
    if (!cc) {
      OutlCall(dst, ItemRemoveSubtree, copy);
      OutlRestoreCurrent(src);
      return 0;
    }
    after = cc;
    OutlMakeCurrent(src);
  }
  return copy;
}

}  // namespace

HITEM OutlCopySubtreeCollapsed(WORD dstIndex, HITEM dstParent, HITEM dstAfter, WORD srcIndex, HITEM srcItem,
                               BOOL withCodeSections, BOOL withSections2) {
  if (!srcItem || !OutlIsOpen(dstIndex) || !OutlIsOpen(srcIndex)) return 0;
  // Unlike OutlCopyItem and OutlCopySubtree, this one puts back the outline that was current
  // before the call.
  WORD saved = OutlCurrentIndex();
  OutlCall(dstIndex, Collapse, dstParent);
  HITEM copy = CopyCollapsed(dstIndex, dstParent, dstAfter, srcIndex, srcItem, withCodeSections, withSections2, 0);
  // Repeated because the insertions may have changed the parent's line count.
  OutlCall(dstIndex, Collapse, dstParent);
  OutlRestoreCurrent(saved);
  return copy;
}

HITEM OutlCopyItem(WORD dstIndex, HITEM dstParent, HITEM dstAfter, HGLOBAL srcHeader, HITEM srcItem, BOOL renumber,
                   BOOL ownSegment) {
  WORD src = OutlIndexOfHeader(srcHeader);
  if (!src || !OutlIsOpen(dstIndex)) return 0;
  return CopyItem(dstIndex, dstParent, dstAfter, src, srcItem, renumber, ownSegment);
}

HITEM OutlCopySubtree(WORD dstIndex, HITEM dstParent, HITEM dstAfter, HGLOBAL srcHeader, HITEM srcItem, BOOL notify,
                      BOOL takeSegments, BOOL ownSegment) {
  // Whole segments are not taken over: the source would have to reload
  // them from a file that need not hold them. Copying item by item gives
  // the same tree in the destination and leaves the source whole.
  (void)takeSegments;
  WORD src = OutlIndexOfHeader(srcHeader);
  if (!src || !OutlIsOpen(dstIndex)) return 0;
  return CopySubtree(dstIndex, dstParent, dstAfter, src, srcItem, notify, ownSegment, 0);
}
