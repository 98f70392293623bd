/*
 * Reads, writes, resets, upgrades and copies the property record of an item, a byte block that
 * starts with its owner type. That type selects a cached layout, built on first use, which gives
 * the offsets of the fields. Fixed-size values lie in the record itself; variable ones lie in
 * blocks of the item's segment, with the block number in the record, and resource slots hold
 * handles counted by the blob services. Items are looked up in the current outline. An allocation
 * or a free can move the record, so it has to be located again afterwards.
 */
#include "model/property_records.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "model/data_records.h"
#include "model/grammar/choice_lists.h"
#include "model/error_box.h"
#include "model/heap_layout.h"
#include "model/item_nav.h"
#include "model/item_record.h"
#include "model/memory.h"
#include "model/outline.h"
#include "model/outline_state.h"
#include "model/segments.h"
#include "model/type_info.h"
#include "model/unit_heap.h"

namespace {

constexpr WORD kMaxFieldData = heap::kMaxBlockUnits * heap::kUnit - 4;

// Most recently used layout first. Nodes are relinked but not freed or copied, so a pointer to one
// stays good.
PropRecordLayout* layouts = nullptr;
const PropBlobServices* blobServices = nullptr;

BYTE* NewDefaults(const PropLayoutPlan& plan, bool forClass) {
  BYTE* d = new BYTE[plan.size]();
  tarn::put16(d, plan.owner);
  for (const PropLayoutSlot& s : plan.slots) {
    if (s.kind != DK_LIST) continue;
    bool listValued = ItemTypeValueKind(s.type) == DK_LIST;
    // A list slot gets its type's default when the type is list-valued and 1 otherwise; in the
    // class form an inheritable choice starts as inherited instead.
    WORD v = listValued ? ItemTypeDefaultValue(s.type) : 1;
    if (forClass && listValued && ItemTypeIsClassInheritable(s.type)) v = kChoiceInherited;
    tarn::put16(d + s.offset, v);
  }
  return d;
}

PropRecordLayout* Build(WORD type) {
  PropLayoutPlan plan;
  if (PropLayoutBuild(type, plan) != kPropLayoutOk) return nullptr;
  auto* l = new PropRecordLayout{};
  l->type = type;
  l->size = plan.size;
  l->count = static_cast<WORD>(plan.fields.size());
  l->resourceCount = static_cast<WORD>(plan.resourceSlots.size());
  l->fieldTable = new PropLayoutField[plan.fields.size() ? plan.fields.size() : 1];
  std::copy(plan.fields.begin(), plan.fields.end(), l->fieldTable);
  // FieldIndex needs this order for its binary search, and the place in it is also the field's bit
  // number in both flag sets. The plan itself keeps the fields in record order.
  std::stable_sort(l->fieldTable, l->fieldTable + l->count, [](auto& a, auto& b) { return a.type < b.type; });
  bool classDef = ItemTypeIsClassDef(type);
  bool objFunction = type == itype::ClsObjFunction;
  // Class definitions and ClsObjFunction get no instance defaults, so ChooseDefaults falls back on
  // the class ones for them.
  if (!classDef && !objFunction) l->instanceDefaults = NewDefaults(plan, false);
  if (ItemTypeIsDesignObject(type) || objFunction || classDef || type == itype::FormToolBar)
    l->classDefaults = NewDefaults(plan, true);
  l->firstFlagSet = plan.firstFlagSet;
  l->secondFlagSet = plan.secondFlagSet;
  // The layout was created zeroed, so a 0 follows the last offset and ends the loops over
  // variableFields. Offset 0 holds the owner type and cannot be a slot.
  for (size_t i = 0; i < plan.variableSlots.size(); ++i) l->variableFields[i] = plan.variableSlots[i];
  for (size_t i = 0; i < plan.resourceSlots.size(); ++i) l->resourceFields[i] = plan.resourceSlots[i];
  return l;
}

// Index of a field in the sorted table, or -1.
int FieldIndex(const PropRecordLayout* l, WORD propType) {
  int lo = 0, hi = l->count - 1;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    WORD t = l->fieldTable[mid].type;
    if (t == propType) return mid;
    if (t < propType) lo = mid + 1;
    else hi = mid - 1;
  }
  return -1;
}

// The item's record with a layout it is long enough for.
struct Record {
  BYTE* bytes = nullptr;
  WORD len = 0;
  const PropRecordLayout* layout = nullptr;
};

// The layout follows the owner word in the record, not the item's own type. A record longer than
// its layout is accepted; a shorter one is refused, and ItemUpgradePropertyRecord deals with those
// of the earlier size.
bool LocateRecord(HITEM item, Record& r) {
  WORD len = 0;
  BYTE* rec = ItemFindAttr(item, DK_WINATTR, &len);
  if (!rec || len < 2) return false;
  const PropRecordLayout* l = PropertyRecordLayout(tarn::get16(rec));
  if (!l || len < l->size) return false;
  r = {rec, len, l};
  return true;
}

// Offset of the slot of a kind inside the field of propType; 0 when the
// layout has no such field or the field no such kind.
WORD SlotOffset(const PropRecordLayout* l, WORD propType, BYTE kind) {
  int i = FieldIndex(l, propType);
  if (i < 0 || kind == 0) return 0;
  WORD at = l->fieldTable[i].offset;
  // The slots of a field lie one after another in the order of its data kinds: in a field at 40
  // whose first kind takes 4 bytes, the second is at 44.
  for (const BYTE* k = ItemTypeDataKinds(propType); k && *k; ++k) {
    if (*k == kind) return at;
    at = static_cast<WORD>(at + PropLayoutSlotSize(*k));
  }
  return 0;
}

bool LocateSlot(HITEM item, WORD propType, BYTE kind, Record& r, WORD& offset) {
  if (!LocateRecord(item, r)) return false;
  offset = SlotOffset(r.layout, propType, kind);
  return offset != 0;
}

// The data of a field block {word n, n bytes} of the item's segment (or of
// such data kept in its record area); null for 0 and for a number that
// names no live block.
BYTE* BlockData(HITEM item, WORD block, WORD* n) {
  *n = 0;
  // The number comes out of stored data, so it is checked against the segment size, the free state
  // and the block's room before the length is believed. The bytes 05 00 and five more answer a
  // pointer to the third byte and n = 5; a block of length 0 gives a pointer with n = 0.
  if (block == 0 || block == heap::kEmptyBlock) return nullptr;
  BYTE* base = OutlSegSelector(HITEM_SEG(item));
  BYTE* d = base ? outl::Descriptor(HITEM_SEG(item)) : nullptr;
  if (!d || block >= tarn::get32(d + heap::segAlloc) / heap::kUnit) return nullptr;
  if (block >= heap::W(base, heap::hhBlockStart) && heap::BlockFree(base, block)) return nullptr;
  WORD room = UnitHeapDataRoom(base, block);
  if (room < 2) return nullptr;
  BYTE* data = UnitHeapDataAddr(base, block);
  WORD len = tarn::get16(data);
  if (static_cast<DWORD>(len) + 2 > room) return nullptr;
  if (heap::kUnit * block + 4u + len > tarn::get32(d + heap::segAlloc)) return nullptr;
  *n = len;
  return data + 2;
}

void FreeBlock(HITEM item, WORD block) {
  WORD n;
  // BlockData serves as the test, so 0 and the numbers of dead blocks are passed over.
  if (BlockData(item, block, &n)) UnitHeapFree(OutlSegSelector(HITEM_SEG(item)), block);
}

// A new field block holding data; 0 when it cannot be had.
WORD NewBlock(HITEM item, const BYTE* data, WORD len) {
  WORD desc = HITEM_SEG(item);
  BYTE* base = OutlSegSelector(desc);
  if (!base || len > kMaxFieldData) return 0;
  // The block belongs to no record until the caller stores its number; a caller that cannot must
  // free it.
  WORD block = UnitHeapAlloc(desc, static_cast<WORD>(len + 2), base);
  if (!block || block == heap::kEmptyBlock) return 0;
  BYTE* p = UnitHeapDataAddr(base, block);
  tarn::put16(p, len);
  std::memcpy(p + 2, data, len);
  return block;
}

// Frees the record's blocks and lets its blob references go.
void ReleaseReferences(HITEM item) {
  Record r;
  if (!LocateRecord(item, r)) return;
  std::vector<WORD> blocks, blobs;
  // The numbers are copied out first because freeing can move the record. The slots keep their old
  // numbers, so the caller must overwrite or drop the record next.
  for (const WORD* v = r.layout->variableFields; *v; ++v) blocks.push_back(tarn::get16(r.bytes + *v));
  for (WORD i = 0; i < r.layout->resourceCount; ++i)
    blobs.push_back(tarn::get16(r.bytes + r.layout->resourceFields[i].offset));
  for (WORD b : blocks) FreeBlock(item, b);
  if (blobServices && blobServices->release)
    for (WORD h : blobs)
      if (h) blobServices->release(OutlCurrentIndex(), h);
}

// Class defaults go to class definitions and to items derived from a class; a FormToolBar also
// gets them when its parent is one of these.
const BYTE* ChooseDefaults(HITEM item, const PropRecordLayout* l) {
  WORD type = l->type;
  bool useClass = ItemIsClassDerived(item) || ItemTypeIsClassDef(type);
  if (type == itype::FormToolBar) {
    HITEM parent = ItemParent(item);
    useClass = useClass || (parent && (ItemIsClassDerived(parent) || ItemTypeIsClassDef(ItemGetType(parent))));
  }
  if ((useClass || !l->instanceDefaults) && l->classDefaults) return l->classDefaults;
  return l->instanceDefaults;
}

BOOL SetBit(HITEM item, WORD propType, BOOL set, bool second) {
  Record r;
  if (!LocateRecord(item, r)) return FALSE;
  int i = FieldIndex(r.layout, propType);
  WORD start = second ? r.layout->secondFlagSet : r.layout->firstFlagSet;
  if (i < 0 || start == 0) return FALSE;
  // Field 10 is bit 2 of byte 1 in the set. A start of 0 means the layout has no such set.
  BYTE* p = r.bytes + start + i / 8;
  BYTE bit = static_cast<BYTE>(1u << (i % 8));
  *p = static_cast<BYTE>(set ? *p | bit : *p & ~bit);
  return TRUE;
}

BOOL TestBit(HITEM item, WORD propType, bool second) {
  Record r;
  if (!LocateRecord(item, r)) return FALSE;
  int i = FieldIndex(r.layout, propType);
  WORD start = second ? r.layout->secondFlagSet : r.layout->firstFlagSet;
  if (i < 0 || start == 0) return FALSE;
  return (r.bytes[start + i / 8] >> (i % 8)) & 1;
}

// Makes an outline current for a scope (0: stay in the current one).
class OutlineScope {
 public:
  explicit OutlineScope(WORD index) : saved_(OutlCurrentIndex()) {
    // A refused index leaves the current outline as it was, so callers test ok() before touching
    // items.
    ok_ = index == 0 || index == saved_ || OutlMakeCurrent(index);
  }
  ~OutlineScope() {
    if (OutlCurrentIndex() != saved_) OutlRestoreCurrent(saved_);
  }
  bool ok() const { return ok_; }

 private:
  WORD saved_;
  bool ok_;
};

}  // namespace

const PropRecordLayout* PropertyRecordLayout(WORD type) {
  if (!ItemTypeIsValid(type) || !ItemTypeHasPropertyRecord(type)) return nullptr;
  PropRecordLayout* prev = nullptr;
  // A hit moves to the front, so repeated lookups of one type end at the first node. A type whose
  // layout cannot be built is not remembered and is tried again on the next call.
  for (PropRecordLayout* l = layouts; l; prev = l, l = l->next) {
    if (l->type != type) continue;
    if (prev) {
      prev->next = l->next;
      l->next = layouts;
      layouts = l;
    }
    return l;
  }
  PropRecordLayout* l = Build(type);
  if (!l) return nullptr;
  l->next = layouts;
  layouts = l;
  return l;
}

BOOL ItemTypeHasDataField(WORD ownerType, WORD propType) {
  if (!ownerType || !propType) return FALSE;
  const PropRecordLayout* l = PropertyRecordLayout(ownerType);
  return l && FieldIndex(l, propType) >= 0;
}

LPWORD ItemTypeFieldList(WORD ownerType, WORD* count) {
  if (count) *count = 0;
  const PropRecordLayout* l = PropertyRecordLayout(ownerType);
  if (!l || !l->count) return nullptr;
  auto* list = static_cast<BYTE*>(MemAllocFar(2u * l->count));
  if (!list) return nullptr;
  for (WORD i = 0; i < l->count; ++i) tarn::put16(list + 2 * i, l->fieldTable[i].type);
  if (count) *count = l->count;
  return reinterpret_cast<LPWORD>(list);
}

BOOL ItemTypeForEachField(WORD ownerType, ItemFieldTypeFn fn, LPVOID data) {
  const PropRecordLayout* l = PropertyRecordLayout(ownerType);
  if (!l) return FALSE;
  // fn ends the walk by answering 0, which still counts as success; FALSE means there is no
  // layout.
  for (WORD i = 0; i < l->count; ++i)
    if (!fn(l->fieldTable[i].type, data)) break;
  return TRUE;
}

WORD ItemTypeFindField(WORD ownerType, WORD after) {
  const PropRecordLayout* l = PropertyRecordLayout(ownerType);
  if (!l) return 0;
  // The table is sorted, so the first larger type is the next one up; passing the last answer back
  // as after walks the types until 0 comes back.
  for (WORD i = 0; i < l->count; ++i)
    if (l->fieldTable[i].type > after) return l->fieldTable[i].type;
  return 0;
}

BOOL ItemForEachFieldValue(HITEM item, ItemFieldValueFn fn, LPARAM a, LPARAM b) {
  Record r;
  if (!LocateRecord(item, r)) return FALSE;
  const PropRecordLayout* l = r.layout;
  for (WORD i = 0; i < l->count; ++i) {
    WORD type = l->fieldTable[i].type;
    for (const BYTE* k = ItemTypeDataKinds(type); k && *k; ++k) {
      WORD len = 0;
      // The data is located anew for each kind, so a callback that moves the segment does not
      // upset the walk. Kinds without data are skipped.
      BYTE* data = ItemFieldData(item, type, *k, &len);
      if (!data) continue;
      if (!fn(item, type, *k, data, len, a, b)) return TRUE;
    }
  }
  return TRUE;
}

// Less strict than LocateRecord: it answers a record of two bytes or more even when its layout is
// unknown or longer.
BYTE* ItemGetPropRecord(HITEM item, WORD* ownerType, WORD* len) {
  WORD n = 0;
  BYTE* rec = ItemFindAttr(item, DK_WINATTR, &n);
  if (!rec || n < 2) {
    if (ownerType) *ownerType = 0;
    if (len) *len = 0;
    return nullptr;
  }
  if (ownerType) *ownerType = tarn::get16(rec);
  if (len) *len = n;
  return rec;
}

BOOL ItemCreatePropertyRecord(HITEM item) {
  const PropRecordLayout* l = PropertyRecordLayout(ItemGetType(item));
  if (!l) return FALSE;
  const BYTE* defaults = ChooseDefaults(item, l);
  return defaults && ItemStoreAttr(item, DK_WINATTR, defaults, l->size);
}

// The blocks the old record referred to are let go here, so that no block
// of the segment is left without an owner.
BOOL ItemResetPropertyRecord(HITEM item) {
  WORD owner = 0, len = 0;
  if (!ItemGetPropRecord(item, &owner, &len)) return FALSE;
  const PropRecordLayout* l = PropertyRecordLayout(owner);
  if (!l) return FALSE;
  // The defaults are chosen before anything is released, so a failure up to here leaves the old
  // record whole.
  const BYTE* defaults = ChooseDefaults(item, l);
  if (!defaults) return FALSE;
  ReleaseReferences(item);
  // Freeing blocks can have moved the record, so it is fetched again; a record of the layout's
  // size is overwritten in place.
  BYTE* rec = ItemGetPropRecord(item, &owner, &len);
  if (rec && len == l->size) {
    std::memcpy(rec, defaults, l->size);
    return TRUE;
  }
  return ItemStoreAttr(item, DK_WINATTR, defaults, l->size);
}

void ItemReleasePropertyRecord(HITEM item) {
  if (!ItemGetPropRecord(item, nullptr)) return;
  // The references go first, since their numbers are found in the record.
  ReleaseReferences(item);
  ItemStoreAttr(item, DK_WINATTR, nullptr, 0);
}

namespace {

// The index that FieldIndex finds for a type in a table sorted as the
// layouts sort theirs.
int SortedIndex(const std::vector<PropLayoutField>& sorted, WORD type) {
  int lo = 0, hi = static_cast<int>(sorted.size()) - 1;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    WORD t = sorted[static_cast<size_t>(mid)].type;
    if (t == type) return mid;
    if (t < type) lo = mid + 1;
    else hi = mid - 1;
  }
  return -1;
}

}  // namespace

// Works on copies up to the final store, so a refusal before it leaves the item as it was. The
// record must be shorter than today's layout and exactly as long as the earlier one.
BOOL ItemUpgradePropertyRecord(HITEM item) {
  WORD len = 0;
  BYTE* rec = ItemFindAttr(item, DK_WINATTR, &len);
  if (!rec || len < 2) return FALSE;
  WORD owner = tarn::get16(rec);
  const PropRecordLayout* l = PropertyRecordLayout(owner);
  if (!l || len >= l->size) return FALSE;
  PropLayoutPlan old, now;
  if (PropLayoutBuildEarlier(owner, old) != kPropLayoutOk || old.size != len) return FALSE;
  if (PropLayoutBuild(owner, now) != kPropLayoutOk || now.size != l->size) return FALSE;
  const BYTE* defaults = ChooseDefaults(item, l);
  if (!defaults) return FALSE;
  std::vector<BYTE> before(rec, rec + len), after(defaults, defaults + l->size);
  // The fields in layout order: the earlier list with the added types
  // put in; each keeps its bytes (block references and blob handles
  // included, so the blocks and entries stay the item's).
  const WORD* added = PropLayoutAddedAttrs(owner);
  auto isAdded = [&](WORD t) {
    for (const WORD* a = added; a && *a; ++a)
      if (*a == t) return true;
    return false;
  };
  // Walks both lists in step. With A, C before and A, B, C now, A is copied, B keeps its default
  // if it is a known addition, and C is copied; an old field left over refuses the upgrade.
  size_t j = 0;
  for (size_t i = 0; i < now.fields.size() && j < old.fields.size(); ++i) {
    if (now.fields[i].type != old.fields[j].type) {
      if (!isAdded(now.fields[i].type)) return FALSE;  // not the history this code knows
      continue;
    }
    WORD from = old.fields[j].offset;
    WORD to = now.fields[i].offset;
    WORD end = j + 1 < old.fields.size() ? old.fields[j + 1].offset : old.fieldsEnd;
    std::memcpy(after.data() + to, before.data() + from, end - from);
    ++j;
  }
  if (j != old.fields.size()) return FALSE;
  // The inherit and copy bits, by the index each type's lookup finds.
  std::vector<PropLayoutField> sorted = old.fields;
  std::stable_sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a.type < b.type; });
  for (const PropLayoutField& f : old.fields) {
    // Added types shift the sorted places: a field that was bit 1 may now be bit 2, so the bits
    // are moved one by one.
    int io = SortedIndex(sorted, f.type), in = FieldIndex(l, f.type);
    if (io < 0 || in < 0) continue;
    for (int set = 0; set < 2; ++set) {
      WORD oldAt = set ? old.secondFlagSet : old.firstFlagSet;
      WORD newAt = set ? l->secondFlagSet : l->firstFlagSet;
      if (!oldAt || !newAt) continue;
      bool on = (before[oldAt + static_cast<size_t>(io) / 8] >> (io % 8)) & 1;
      BYTE& b = after[newAt + static_cast<size_t>(in) / 8];
      BYTE bit = static_cast<BYTE>(1u << (in % 8));
      b = static_cast<BYTE>(on ? b | bit : b & ~bit);
    }
  }
  return ItemStoreAttr(item, DK_WINATTR, after.data(), l->size);
}

// Expects the target to hold a byte copy of the source record already. Its slots then still name
// the source's blocks, and here they get blocks of their own, while the copied blob handles get a
// reference added.
BOOL ItemCopyPropertyRecordBlocks(HITEM toItem, HITEM fromItem, WORD toOutline, WORD fromOutline) {
  struct Slot {
    WORD offset;
    bool present;
    std::vector<BYTE> data;
  };
  std::vector<Slot> slots;
  WORD owner = 0;
  {
    // The source data is copied out first, because one outline is current at a time and allocating
    // in the target can move the source.
    OutlineScope scope(fromOutline);
    Record r;
    if (!scope.ok() || !LocateRecord(fromItem, r)) return FALSE;
    owner = r.layout->type;
    for (const WORD* v = r.layout->variableFields; *v; ++v) {
      WORD n = 0;
      BYTE* d = BlockData(fromItem, tarn::get16(r.bytes + *v), &n);
      slots.push_back({*v, d != nullptr, d ? std::vector<BYTE>(d, d + n) : std::vector<BYTE>{}});
    }
  }
  OutlineScope scope(toOutline);
  Record r;
  if (!scope.ok() || !LocateRecord(toItem, r) || r.layout->type != owner) return FALSE;
  bool failed = false;
  for (Slot& s : slots) {
    WORD block = 0;
    if (s.present && !s.data.empty()) {
      block = NewBlock(toItem, s.data.data(), static_cast<WORD>(s.data.size()));
      failed = failed || !block;
    }
    if (!LocateRecord(toItem, r)) return FALSE;
    // Written even when the block is 0, so that a failed or empty copy leaves no number of the
    // source behind. The remaining slots are still handled, and the error is shown once at the
    // end.
    tarn::put16(r.bytes + s.offset, block);
  }
  if (blobServices && blobServices->addRef)
    for (WORD i = 0; i < r.layout->resourceCount; ++i)
      if (WORD h = tarn::get16(r.bytes + r.layout->resourceFields[i].offset))
        blobServices->addRef(OutlCurrentIndex(), h);
  if (failed) {
    ErrBox(0, kErrSectionFull);
    return FALSE;
  }
  return TRUE;
}

// The target's old record lets its blocks go whatever type it follows, so
// none of them is left without an owner.
BOOL ClsCopyClassRefData(HITEM toItem, HITEM fromItem) {
  WORD owner = 0, len = 0;
  BYTE* src = ItemGetPropRecord(fromItem, &owner, &len);
  if (!src || owner != ItemGetType(toItem)) return FALSE;
  // Copied because releasing and storing in the target can move the source bytes.
  std::vector<BYTE> copy(src, src + len);
  WORD toType = ItemGetType(toItem);
  if (ItemGetPropRecord(toItem, nullptr) && toType != itype::Remark && toType != itype::TextItem)
    ItemReleasePropertyRecord(toItem);
  if (!ItemStoreAttr(toItem, DK_WINATTR, copy.data(), static_cast<WORD>(copy.size()))) return FALSE;
  return ItemCopyPropertyRecordBlocks(toItem, fromItem, 0, 0);
}

WORD PropListFieldBlocks(HITEM item, BYTE* list, WORD min, WORD max) {
  // Raising 0 to 1 leaves out empty slots. The list needs 4 bytes of room for each slot that
  // matches.
  if (min == 0) min = 1;
  if (max == 0xFFFF) max = 0xFFFE;
  Record r;
  if (!list || !LocateRecord(item, r)) return 0;
  WORD n = 0;
  for (const WORD* v = r.layout->variableFields; *v; ++v) {
    WORD block = tarn::get16(r.bytes + *v);
    if (block < min || block > max) continue;
    tarn::put16(list + 4 * n, block);
    tarn::put16(list + 4 * n + 2, 0);
    ++n;
  }
  return n;
}

void PropRemapFieldBlocks(HITEM item, const BYTE* pairs, WORD count) {
  Record r;
  if (!pairs || !LocateRecord(item, r)) return;
  for (const WORD* v = r.layout->variableFields; *v; ++v) {
    WORD block = tarn::get16(r.bytes + *v);
    if (!block) continue;
    // The first match ends the search: with the pairs {5, 6} and {6, 7}, a slot of 5 becomes 6 and
    // not 7.
    for (WORD i = 0; i < count; ++i)
      if (tarn::get16(pairs + 4 * i) == block) {
        tarn::put16(r.bytes + *v, tarn::get16(pairs + 4 * i + 2));
        break;
      }
  }
}

WORD ItemFieldResourceOffset(const BYTE* record, WORD len, WORD index) {
  if (!record || len < 2) return 0;
  const PropRecordLayout* l = PropertyRecordLayout(tarn::get16(record));
  if (!l || index >= l->resourceCount) return 0;
  WORD at = l->resourceFields[index].offset;
  return static_cast<DWORD>(at) + 2 <= len ? at : 0;
}

// The answer points into the segment, at the record or at a block, and holds until the heap
// changes. A variable slot without a block gives null.
BYTE* ItemFieldData(HITEM item, WORD propType, BYTE kind, WORD* len) {
  if (len) *len = 0;
  Record r;
  WORD at = 0;
  if (!LocateSlot(item, propType, kind, r, at)) return nullptr;
  if (BYTE fixed = ModelDataKindFixedSize(kind)) {
    if (len) *len = fixed;
    return r.bytes + at;
  }
  WORD n = 0;
  BYTE* data = BlockData(item, tarn::get16(r.bytes + at), &n);
  if (data && len) *len = n;
  return data;
}

BOOL ItemGetField(HITEM item, WORD propType, BYTE kind, LPVOID out, WORD* len) {
  // The length brings the room in and takes the full size out: room for 10 and a value of 25
  // copies 10 bytes and answers 25. Without len nothing is copied. An empty slot is still TRUE.
  WORD room = len ? *len : 0;
  if (len) *len = 0;
  Record r;
  WORD at = 0;
  if (!LocateSlot(item, propType, kind, r, at)) return FALSE;
  WORD n = 0;
  const BYTE* data = ItemFieldData(item, propType, kind, &n);
  if (len) *len = n;
  if (data && out && room) std::memcpy(out, data, std::min(n, room));
  return TRUE;
}

BOOL ItemSetField(HITEM item, WORD propType, BYTE kind, LPCVOID data, WORD len) {
  Record r;
  WORD at = 0;
  if (!LocateSlot(item, propType, kind, r, at)) return FALSE;
  const BYTE* src = static_cast<const BYTE*>(data);
  if (len && !src) return FALSE;
  if (BYTE fixed = ModelDataKindFixedSize(kind)) {
    if (len != fixed) return FALSE;
    std::memmove(r.bytes + at, src, fixed);
    return TRUE;
  }
  WORD old = tarn::get16(r.bytes + at);
  WORD oldLen = 0;
  // A value of the same length is written over the old one without a new block; memmove allows for
  // a source that overlaps it.
  if (BYTE* present = BlockData(item, old, &oldLen); present && len && oldLen == len) {
    std::memmove(present, src, len);
    return TRUE;
  }
  WORD block = 0;
  if (len) {
    // The data may lie in this segment, which the allocation can move.
    std::vector<BYTE> copy(src, src + len);
    block = NewBlock(item, copy.data(), len);
    if (!block) {
      ErrBox(0, kErrSectionFull);
      return FALSE;
    }
    // The allocation can have moved the record, so the slot is found again; without it the new
    // block would have no owner and is freed.
    if (!LocateSlot(item, propType, kind, r, at)) {
      UnitHeapFree(OutlSegSelector(HITEM_SEG(item)), block);
      return FALSE;
    }
  }
  // The old block is freed after the new number is stored, because freeing can move the record; a
  // failed allocation above leaves the old value in place. An empty value stores 0.
  tarn::put16(r.bytes + at, block);
  FreeBlock(item, old);
  return TRUE;
}

BOOL ItemCopyField(WORD propType, HITEM fromItem, HITEM toItem) {
  Record from, to;
  if (!LocateRecord(fromItem, from) || !LocateRecord(toItem, to)) return FALSE;
  if (FieldIndex(from.layout, propType) < 0 || FieldIndex(to.layout, propType) < 0) return FALSE;
  BOOL ok = TRUE;
  for (const BYTE* k = ItemTypeDataKinds(propType); k && *k; ++k) {
    WORD n = 0;
    BYTE* data = ItemFieldData(fromItem, propType, *k, &n);
    std::vector<BYTE> copy = data ? std::vector<BYTE>(data, data + n) : std::vector<BYTE>{};
    // ItemSetField refuses an empty fixed value, while an empty variable one clears the target
    // slot.
    if (ModelDataKindFixedSize(*k) && copy.empty()) continue;
    // The call stands before ok in the test, so later kinds are still copied after one fails.
    ok = ItemSetField(toItem, propType, *k, copy.data(), static_cast<WORD>(copy.size())) && ok;
  }
  return ok;
}

BOOL ItemSetInheritBit(HITEM item, WORD propType, BOOL set) { return SetBit(item, propType, set, false); }
BOOL ItemTestInheritBit(HITEM item, WORD propType) { return TestBit(item, propType, false); }
BOOL ItemSetCopyBit(HITEM item, WORD propType, BOOL set) { return SetBit(item, propType, set, true); }
BOOL ItemTestCopyBit(HITEM item, WORD propType) { return TestBit(item, propType, true); }

// The pointer is kept, not a copy of the table, so the services must outlive their use; null turns
// the reference counting off.
void PropSetBlobServices(const PropBlobServices* services) { blobServices = services; }
