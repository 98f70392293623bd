/*
 * Allocates, frees and types the fixed-size item records, and reads and sets their flags. Freed
 * records form a list per segment, threaded through their Prev field, which allocation uses before
 * taking new space. Every allocation, release and type change also adjusts totals in the segment
 * or outline header, so types should be changed through ItemSetType and not written directly. New
 * records start zeroed with type 0 and no tree links.
 */
#include "model/item_record.h"

#include <cstring>

#include "model/edit_state.h"
#include "model/error_box.h"
#include "model/item_attr.h"
#include "model/item_common.h"
#include "model/item_nav.h"
#include "model/outline.h"
#include "model/outline_header.h"
#include "model/segments.h"
#include "model/type_info.h"
#include "model/unit_heap.h"

using namespace irec;

namespace {

constexpr UINT kErrNoItemMemory = 2103;

void AddToHeader(int offset, LONG delta) {
  // A negative delta works through unsigned wraparound: 5 plus 0xFFFFFFFF is 4. Without a current
  // header nothing is counted.
  if (BYTE* hdr = OutlCurrentHeader()) tarn::put32(hdr + offset, tarn::get32(hdr + offset) + static_cast<DWORD>(delta));
}

void AddToSegment(BYTE* base, int offset, int delta) {
  heap::PutW(base, offset, static_cast<WORD>(heap::W(base, offset) + delta));
}

}  // namespace

HITEM ItemAllocRecord(HITEM segmentHandle) {
  WORD desc = HITEM_SEG(segmentHandle);
  if (!HITEM_UNIT(segmentHandle)) return 0;
  BYTE* base = OutlSegSelector(desc);
  if (!base) return 0;
  WORD unit = heap::W(base, heap::ohFreeItem);
  // A damaged free list may name a unit whose record would run past the
  // segment: a new record is allocated instead.
  if (unit && unit >= heap::kFirstItemUnit && unit < heap::W(base, heap::hhRecordPtr) &&
      heap::kUnit * unit + kBytes <= OutlSegSize(desc)) {
    // Pops the head: the freed record's Prev names the next free unit, or 0 at the end.
    heap::PutW(base, heap::ohFreeItem, Word(base + heap::kUnit * unit, Prev));
  } else {
    unit = UnitHeapAllocRecord(desc, kBytes, base);
    if (!unit) {
      ErrBox(0, kErrNoItemMemory);
      return 0;
    }
    // The limit lies one past the newest unit; a reused unit leaves it unchanged.
    heap::PutW(base, heap::ohItemLimit, static_cast<WORD>(unit + 1));
  }
  BYTE* rec = base + heap::kUnit * unit;
  std::memset(rec, 0, kBytes);
  rec[Flags1] = f1Short;
  AddToSegment(base, heap::ohItemCount, 1);
  AddToHeader(ohdr::ItemCount, 1);
  return MAKEHITEM(desc, unit);
}

void ItemFreeRecord(HITEM item) {
  BYTE* rec = ItemPtr(item);
  if (!rec || (rec[Flags1] & f1Free)) return;  // freeing twice would loop the free list
  // Counted down while the record still has its type and links, since the count of a declaration
  // depends on its parent.
  ItemCountType(item, Word(rec, Type), -1);
  // Fetched again because the parent lookup can go through OutlSegSelector, so the earlier address
  // is not relied on.
  rec = ItemPtr(item);
  BYTE* base = rec - heap::kUnit * HITEM_UNIT(item);
  AddToSegment(base, heap::ohItemCount, -1);
  AddToHeader(ohdr::ItemCount, -1);
  // Only the flag and Prev change here. Neighbours still pointing at this record are not updated,
  // so the caller has to unlink it.
  rec[Flags1] |= f1Free;
  PutWord(rec, Prev, heap::W(base, heap::ohFreeItem));
  heap::PutW(base, heap::ohFreeItem, HITEM_UNIT(item));
}

void ItemCountType(HITEM item, WORD type, int delta) {
  if (type == itype::Clone) return;
  int counter = -1;
  switch (type) {
    case itype::ExtFunName:
    case itype::IntFunName: counter = ohdr::FunctionCount; break;
    case itype::DialogBox: counter = ohdr::DialogBoxCount; break;
    case itype::FormWindow: counter = ohdr::FormWindowCount; break;
    case itype::TableWindow: counter = ohdr::TableWindowCount; break;
    case itype::MDIWindow: counter = ohdr::MdiWindowCount; break;
    case itype::Remark:
    case itype::TextItem: counter = ohdr::RemarkCount; break;
    default:
      // The order matters: a window object is never tested as a statement or declaration.
      // Declarations directly under IntReturns are not variables, so an item's count up and count
      // down agree only if its parent gives the same answer both times.
      if (ModelTypeFlagsA(type) & kTypeAWindowObject) counter = ohdr::OtherWindowCount;
      else if (ModelTypeSyntaxClass(type) == kSyntaxStatement) counter = ohdr::StatementCount;
      else if (ModelTypeSyntaxClass(type) == kSyntaxDeclaration && ItemGetType(ItemParent(item)) != itype::IntReturns)
        counter = ohdr::VariableCount;
  }
  if (counter >= 0) AddToHeader(counter, delta);
  // Independent of the counter above: removing a type of weight 3 subtracts 3 from the weighted
  // total, even if no counter applies.
  if (WORD weight = ModelTypeCompileWeight(type)) AddToHeader(ohdr::WeightedCount, delta * weight);
}

WORD ItemSetType(HITEM item, WORD type) {
  BYTE* rec = ItemPtr(item);
  if (!rec) return 0;
  WORD old = Word(rec, Type);
  // Written before counting, which is fine because ItemCountType gets each type as an argument and
  // does not read it from the item.
  PutWord(rec, Type, type);
  if (old != type) {
    ItemCountType(item, old, -1);
    ItemCountType(item, type, 1);
  }
  return old;
}

namespace {
BYTE Flags(HITEM item, int which) {
  BYTE* rec = ItemPtr(item);
  return rec ? rec[which] : 0;
}
void SetFlag(HITEM item, int which, BYTE bit, BOOL on) {
  if (BYTE* rec = ItemPtr(item)) rec[which] = static_cast<BYTE>(on ? rec[which] | bit : rec[which] & ~bit);
}
}  // namespace

BOOL ItemIsClassRef(HITEM item) {
  WORD t = ItemGetType(item);
  // Remarks and text items answer FALSE even when the bit is set. The setter does not check the
  // type, so the bit can be stored yet not reported.
  if (t == itype::Remark || t == itype::TextItem) return FALSE;
  return (Flags(item, Flags2) & f2ClassRef) != 0;
}
void ItemSetClassRef(HITEM item, BOOL on) { SetFlag(item, Flags2, f2ClassRef, on); }
BOOL ItemIsClassChildRef(HITEM item) {
  if (ItemGetType(item) == itype::TextItem) return FALSE;
  return (Flags(item, Flags1) & f1ClassChildRef) != 0;
}
void ItemSetClassChildRef(HITEM item, BOOL on) { SetFlag(item, Flags1, f1ClassChildRef, on); }
BOOL ItemIsClassDerived(HITEM item) { return ItemIsClassRef(item) || ItemIsClassChildRef(item); }
// The same bit tells Standing in item_nav.cpp that a segment's first record is itself in the tree.
BOOL ItemIsFlag80(HITEM item) { return (Flags(item, Flags1) & f1Protected) != 0; }
BOOL ItemIsMultiLine(HITEM item) { return (Flags(item, Flags1) & f1MultiLine) != 0; }
BOOL ItemIsFlag02(HITEM item) { return (Flags(item, Flags1) & f1Hidden) != 0; }

WORD ItemGetResourceId(HITEM item) {
  if (!(ModelTypeFlagsB(ItemGetType(item)) & kTypeBResourceId)) return 0;
  WORD len = 0;
  BYTE* data = ItemFindAttr(item, kKindResourceId, &len);
  // 0 stands for no id, so a missing attribute and a stored 0 look the same.
  return data && len == 2 ? tarn::get16(data) : 0;
}

BOOL ItemSetResourceId(HITEM item, WORD id) {
  // Setting 0 on an item without an id therefore succeeds without storing anything or marking the
  // outline modified.
  if (ItemGetResourceId(item) == id) return TRUE;
  // Both marks are set before the store, so they remain even when the store fails.
  if (BYTE* hdr = OutlCurrentHeader()) hdr[ohdr::Flags] |= ohdr::fModified;
  if (EditState) EditState->resourceIdChanged = 1;
  BYTE data[2];
  tarn::put16(data, id);
  return ItemStoreAttr(item, DK_RESOURCEID, data, 2);
}
