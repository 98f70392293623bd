/*
 * Carries marked subtrees from one outline to another by way of a scratch outline, whose index is
 * all that the shared global block holds. MakeBlock copies the subtrees under the scratch root and
 * writes a paste list beside them; Paste walks both in step, so list entry i must belong to the
 * root's i-th child. Place turns an entry and a paste mode into a parent and a preceding sibling.
 * The item functions work on the current outline, so the code keeps switching between the two
 * outlines and must end with the caller's current.
 */
#include "model/files/clip_block.h"

#include <vector>

#include "model/item_flags.h"
#include "model/change_notify.h"
#include "model/display_lines.h"
#include "model/files/subtree_ops.h"
#include "model/heap_layout.h"
#include "model/item_class.h"
#include "model/item_nav.h"
#include "model/item_record.h"
#include "model/marks.h"
#include "model/memory.h"
#include "model/outline.h"
#include "model/outline_header.h"
#include "model/segments.h"
#include "model/type_info.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/global_memory.h"

namespace {

// Answers 0 for a null block, one that cannot be locked, and one whose outline has been closed
// since.
WORD ScratchIndex(HGLOBAL block) {
  if (!block) return 0;
  auto* p = static_cast<BYTE*>(GlobalLock(block));
  if (!p) return 0;
  WORD index = tarn::get16(p);
  GlobalUnlock(block);
  return OutlIsOpen(index) ? index : 0;
}

HITEM RootOf(WORD index) {
  BYTE* hdr = OutlHeaderOf(index);
  return hdr ? tarn::get32(hdr + ohdr::hItemTop) : 0;
}

// The paste list's entries in the scratch outline's list segment.
BYTE* ListOf(WORD scratch) {
  // The descriptor belongs to the scratch outline, which is therefore made current just for the
  // lookup. Callers ask again after each copy instead of keeping the pointer.
  BYTE* hdr = OutlHeaderOf(scratch);
  WORD desc = hdr ? tarn::get16(hdr + ohdr::wScrapList) : 0;
  if (!desc) return nullptr;
  WORD saved = OutlCurrentIndex();
  OutlMakeCurrent(scratch);
  BYTE* base = OutlSegSelector(desc);
  OutlRestoreCurrent(saved);
  return base ? base + heap::kPlainDataStart : nullptr;
}

void FreeAll(WORD scratch, HGLOBAL block) {
  if (HGLOBAL h = OutlHeaderHandle(scratch)) OutlFree(h);
  if (block) GlobalFree(block);
}

HGLOBAL MakeBlock(bool cut) {
  WORD source = OutlCurrentIndex();
  BYTE* hdr = OutlCurrentHeader();
  if (!hdr) return 0;
  HITEM root = tarn::get32(hdr + ohdr::hItemTop);
  int count = 0;
  for (HITEM m = ItemNextMarked(root); m; m = ItemNextMarked(m)) ++count;
  if (!count) return 0;
  HITEM start = 0, parent = 0;
  // Stands until the walk passes an unmarked sibling, so a subtree with nothing before it is
  // recorded as a first child.
  DWORD previous = kPasteFirstChild;
  if (cut) {
    start = ItemNextMarkedWindowItem(root);
    if (!start) return 0;
    parent = ItemParent(start);
    // The walk begins at start and never sees the sibling before it, so that one is looked up
    // here.
    if (HITEM p = ItemPrevSibling(start)) previous = p;
    // The window items above marked ones may add entries of their own.
    count = 0;
    // Start is taken along even when it is not marked itself: an unmarked start followed by two
    // marked siblings makes 3.
    for (HITEM c = start; c; c = ItemNextSibling(c))
      if (c == start || ItemIsMarked(c)) ++count;
  } else {
    parent = OutlMarkParent();
    start = ItemFirstChild(parent);
  }
  HGLOBAL srcHeader = OutlCurrentHeaderHandle();

  WORD scratch = OutlCreate(0, TRUE, FALSE);
  // Creating the scratch outline made it current; the marks and items to copy are in the source.
  OutlMakeCurrent(source);
  HGLOBAL block = scratch ? MemGlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, 2) : 0;
  if (!block) {
    FreeAll(scratch, 0);
    OutlRestoreCurrent(source);
    return 0;
  }
  auto* p = static_cast<BYTE*>(GlobalLock(block));
  tarn::put16(p, scratch);
  GlobalUnlock(block);
  OutlMakeCurrent(scratch);
  // Two slots more than subtrees, for the parent in front and the closing 0: 3 subtrees take 5
  // slots, 20 bytes.
  WORD desc = OutlAllocHeapSeg(static_cast<DWORD>(count + 2) * 4);
  if (desc) tarn::put16(OutlCurrentHeader() + ohdr::wScrapList, desc);
  OutlMakeCurrent(source);
  BYTE* list = desc ? ListOf(scratch) : nullptr;
  if (!list) {
    FreeAll(scratch, block);
    OutlRestoreCurrent(source);
    return 0;
  }
  tarn::put32(list, parent);
  HITEM scratchRoot = RootOf(scratch), last = 0;
  int n = 1;
  for (HITEM c = start; c; c = ItemNextSibling(c)) {
    bool marked = ItemIsMarked(c);
    // Unmarked siblings are not copied but remembered as the place of the next marked one. With
    // children A, B, C, D, E of P and B, C, E marked, a copy's list reads P, A, 0, D, 0: the 0 for
    // C means right behind B, and the last 0 closes the list.
    if (!marked && !(cut && c == start)) {
      previous = c;
      continue;
    }
    // Keeps the entries within the slots allotted, with one left for the closing 0.
    if (n > count) break;
    tarn::put32(ListOf(scratch) + 4 * n++, previous);
    HITEM copy = OutlCopySubtree(scratch, scratchRoot, last, srcHeader, c, FALSE, FALSE, FALSE);
    if (!copy) {
      FreeAll(scratch, block);
      OutlRestoreCurrent(source);
      return 0;
    }
    OutlMakeCurrent(scratch);
    // Line counts and marks are changed through the current outline, hence the switch to the
    // scratch outline around these two steps.
    if (ItemIsLine(copy)) ItemAddSubtreeLines(scratchRoot, ItemTotalLines(copy));
    if (!ItemIsMarked(copy)) ItemSetMarkTree(copy, TRUE, scratchRoot);
    OutlMakeCurrent(source);
    last = copy;
    previous = 0;
  }
  tarn::put32(ListOf(scratch) + 4 * n, 0);
  OutlRestoreCurrent(source);
  return block;
}

// The moved subtrees' originals stay in place until the paste has
// succeeded: the neighbours the move commands go by are the unmarked ones.
HITEM NextUnmarked(HITEM h) {
  while (h && ItemIsMarked(h)) h = ItemNextSibling(h);
  return h;
}
HITEM PrevUnmarked(HITEM h) {
  while (h && ItemIsMarked(h)) h = ItemPrevSibling(h);
  return h;
}

// Remarks (and the Insert lines) may stand anywhere.
bool Accepts(WORD parentType, WORD type) {
  return type == itype::Remark || type == itype::Insert || ItemTypeCanAddChild(parentType, type, FALSE);
}

// An after of 0 means the first place under parent. With asRemark set, the copy is turned into a
// remark once pasted.
struct Target {
  HITEM parent, after;
  bool asRemark;
};

// Where the subtree of one entry goes; false when it cannot go anywhere.
bool Place(WORD mode, DWORD entry0, DWORD entry, HITEM parent, HITEM after, HITEM lastPasted, HITEM lastParent,
           bool first, Target& t) {
  HITEM e0 = entry0;
  // From here on 0 means that no sibling stood before the subtree.
  HITEM item = entry == kPasteFirstChild ? 0 : entry;
  // A plain paste ignores the recorded places: the first subtree goes where the caller says, the
  // others behind it in order.
  if (mode == kPasteAfter) {
    t.parent = parent;
    t.after = first ? after : lastPasted;
    return true;
  }
  // A zero entry followed its neighbour directly in the source and stays with it.
  if (!entry && !first) {
    t.parent = lastParent;
    t.after = lastPasted;
    return true;
  }
  switch (mode) {
    // One level up, directly behind the old parent. This fails when that parent has no parent
    // itself.
    case kPasteMoveLeft:
      t.parent = ItemParent(e0);
      t.after = e0;
      return t.parent != 0;
    // Becomes the last child of the sibling that stood before it, so a first child cannot move
    // right.
    case kPasteMoveRight:
      if (!item) return false;
      t.parent = item;
      t.after = ItemLastChild(item);
      return true;
    case kPasteMoveDown: {
      // With A, B, C and B marked, the entry is A; the search skips B, still in place, and the
      // copy goes behind C. With no unmarked sibling left below, the move fails.
      HITEM next = NextUnmarked(item ? ItemNextSibling(item) : ItemFirstChild(e0));
      if (!next) return false;
      t.parent = e0;
      t.after = next;
      return true;
    }
    case kPasteMoveUp:
      if (!item) return false;
      t.parent = e0;
      // With A, B, C and C marked, the entry is B and the copy goes behind A. If B were the first
      // child, the result is 0 and the copy becomes first.
      t.after = PrevUnmarked(ItemPrevSibling(item));
      return true;
    case kPasteInPlace:
      t.parent = e0;
      t.after = item;
      return true;
    default: return false;
  }
}

// A trial makes the same checks as a real paste but copies nothing. The first subtree without a
// place ends the loop and makes the whole answer 0.
int Paste(HGLOBAL block, WORD mode, HITEM parent, HITEM after, BOOL perform) {
  WORD target = OutlCurrentIndex();
  WORD scratch = ScratchIndex(block);
  BYTE* list = scratch ? ListOf(scratch) : nullptr;
  if (!list || !target) return 0;
  DWORD entry0 = tarn::get32(list);
  HGLOBAL scratchHeader = OutlHeaderHandle(scratch);
  std::vector<HITEM> pasted;
  HITEM lastPasted = 0, lastParent = parent;
  int i = 1;
  bool ok = true;
  // Starts at entry 1 because entry 0 is the old parent. OutlCall runs each step in the scratch
  // outline.
  for (HITEM s = OutlCall(scratch, ItemFirstChild, RootOf(scratch)); s && ok;
       s = OutlCall(scratch, ItemNextSibling, s), ++i) {
    DWORD entry = tarn::get32(ListOf(scratch) + 4 * i);
    WORD type = OutlCall(scratch, ItemGetType, s);
    Target t{};
    OutlMakeCurrent(target);
    // Recorded handles may have gone stale since the copy, so the parent must still exist and the
    // sibling must still be its child. Included parents take nothing unless includeMerging is set.
    ok = Place(mode, entry0, entry, parent, after, lastPasted, lastParent, i == 1, t) && ItemPtr(t.parent) &&
         (includeMerging || !ItemIsIncluded(t.parent)) && (!t.after || ItemParent(t.after) == t.parent);
    if (ok && !Accepts(ItemGetType(t.parent), type)) {
      // A text item that the parent does not take may still go in as a remark; other types are
      // refused.
      t.asRemark = type == itype::TextItem && Accepts(ItemGetType(t.parent), itype::Remark);
      ok = t.asRemark;
    }
    if (!ok || !perform) {
      // A trial pastes nothing, so a zero entry's place is the previous
      // place again.
      lastPasted = t.after;
      lastParent = t.parent;
      continue;
    }
    if (!includeMerging && ItemSubtreeLines(t.parent) <= 0) ItemRecountLines(t.parent, kLinesExpandOne);
    // Identifiers travel unchanged (a move keeps them); the callers make
    // them unique where a copy doubled them.
    HITEM copy = OutlCopySubtree(target, t.parent, t.after, scratchHeader, s, FALSE, FALSE, FALSE);
    OutlMakeCurrent(target);
    if (!copy) {
      ok = false;
      break;
    }
    WORD oldType = 0;
    // The type is changed in the target only, so the block can be pasted again with the original
    // type.
    if (t.asRemark) oldType = ItemSetType(copy, itype::Remark);
    ItemNotifyChanged(oldType, copy, kOwnTypeProperty, TRUE);
    ItemPutLinesIn(copy);
    pasted.push_back(copy);
    lastPasted = copy;
    lastParent = t.parent;
  }
  OutlMakeCurrent(target);
  if (!ok) {
    // Taken back in reverse order, so that the newest copy goes first.
    for (auto it = pasted.rbegin(); it != pasted.rend(); ++it) ItemDelete(*it);
    return 0;
  }
  if (perform) tarn::put32(OutlCurrentHeader() + ohdr::hItemMarkParent, lastParent);
  return 1;
}

}  // namespace

HGLOBAL OutlCopySelection() { return MakeBlock(false); }
HGLOBAL OutlCutSelection() { return MakeBlock(true); }
HGLOBAL OutlCopySelectionIn(WORD index) { return OutlCall(index, OutlCopySelection); }

HGLOBAL OutlOfSharedBlock(HGLOBAL block) {
  WORD index = ScratchIndex(block);
  return index ? OutlHeaderHandle(index) : 0;
}

// The outline has to go first, since its index is read from the block.
HGLOBAL OutlFreeSharedBlock(HGLOBAL block) {
  if (!block) return 0;
  OutlFreeScratchOutline(block);
  return GlobalFree(block);
}

// Leaves the block itself allocated; its index then names no open outline and the block counts as
// empty.
void OutlFreeScratchOutline(HGLOBAL block) {
  if (HGLOBAL h = OutlOfSharedBlock(block)) OutlFree(h);
}

int OutlPasteSubtrees(HGLOBAL block, WORD mode, HITEM parent, HITEM after, BOOL perform) {
  return block ? Paste(block, mode, parent, after, perform) : 0;
}

int OutlPasteSubtreesIn(WORD index, HGLOBAL block, WORD mode, HITEM parent, HITEM after, BOOL perform) {
  return OutlCall(index, OutlPasteSubtrees, block, mode, parent, after, perform);
}

// Counts the copies rather than the list words, because a 0 in the list can also be the entry of
// an adjacent subtree.
int OutlPasteListCount(HGLOBAL block) {
  WORD scratch = ScratchIndex(block);
  int n = 0;
  for (HITEM s = OutlCall(scratch, ItemFirstChild, RootOf(scratch)); s; s = OutlCall(scratch, ItemNextSibling, s)) ++n;
  return n;
}

// The caller keeps i in range: 0 to the number of subtrees, with the closing 0 one further on. A
// result of 0 may be a real entry or a block without a list.
DWORD OutlPasteListEntry(HGLOBAL block, int i) {
  WORD scratch = ScratchIndex(block);
  BYTE* list = scratch ? ListOf(scratch) : nullptr;
  return list ? tarn::get32(list + 4 * i) : 0;
}
