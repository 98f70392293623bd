/*
 * Reads and writes the typed values attached to outline items. Property calls such as
 * ItemFindAttrRecord take one of two routes: a field of the item itself when its type keeps the
 * property as one, otherwise a record of the first descendant of that type, found depth first. The
 * getters for lists, text and class keys build on those routes, while the plain typed getters look
 * at the item's own records. Window handles have one more home, the segment descriptor. Record
 * data is reached by pointer into the segment, so it must be copied before the next store there.
 */
#include "model/data_records.h"

#include <cstring>
#include <vector>

#include "model/heap_layout.h"
#include "model/item_nav.h"
#include "model/item_record.h"
#include "model/outline.h"
#include "model/outline_state.h"
#include "model/property_records.h"
#include "model/segments.h"
#include "model/type_info.h"
#include "model/unit_heap.h"

namespace {

constexpr int kMaxClassChain = 1024;
constexpr long kMaxSearchSteps = 1L << 20;

struct AttrBlock {
  BYTE* data = nullptr;
  WORD len = 0;
  bool inlined = true;
  WORD block = 0;
};

// The item's block, checked against its segment; false for an item that
// names no record, a free record, a link node or a broken block reference.
bool LocateBlock(HITEM item, AttrBlock& b) {
  BYTE* rec = ItemPtr(item);
  if (!rec || (rec[irec::Flags1] & (irec::f1Free | irec::f1Link))) return false;
  if (rec[irec::Flags1] & irec::f1Short) {
    b.inlined = true;
    b.block = 0;
    // A short block keeps its length in the byte at Attr and its data right behind it. A length
    // above 3 counts as an empty block, and the call still succeeds.
    b.data = rec + irec::Attr + 1;
    b.len = rec[irec::Attr] <= 3 ? rec[irec::Attr] : 0;
    return true;
  }
  b.inlined = false;
  b.block = tarn::get16(rec + irec::Attr);
  b.len = tarn::get16(rec + irec::AttrLength);
  BYTE* base = outl::LockedBase(outl::Current(), HITEM_SEG(item));
  DWORD limit = tarn::get32(outl::Descriptor(HITEM_SEG(item)) + heap::segAlloc) / heap::kUnit;
  // Either number stands for no heap block, which agrees only with a length of 0; callers then get
  // success with a null pointer.
  if (b.block == heap::kEmptyBlock || b.block == 0) {
    if (b.len) return false;
    b.data = nullptr;
    return true;
  }
  // The block number is checked first, so that the room is read only from a block inside the
  // segment.
  if (!base || b.block >= limit || b.len > UnitHeapDataRoom(base, b.block)) return false;
  if (heap::kUnit * b.block + 2 + b.len > limit * heap::kUnit) return false;
  b.data = UnitHeapDataAddr(base, b.block);
  return true;
}

LONG DefaultUnitsToPixels(BOOL vertical, LONG units) {
  LONG factor = vertical ? 6 * 16 : 10 * 8;
  // Rounds to the nearest pixel on both sides of zero: horizontally 7 units give (560 + 500) /
  // 1000 = 1, and -7 give (-560 - 500) / 1000 = -1. Adding 500 to a negative product would pull it
  // towards zero.
  LONG r = units >= 0 ? 500 : -500;
  return (units * factor + r) / 1000;
}
ItemUnitsToPixelsFn unitsToPixels = DefaultUnitsToPixels;

bool IsSegmentFirstItem(HITEM item) { return HITEM_UNIT(item) == heap::kFirstItemUnit; }

bool IsContainerSection(WORD type) { return ItemTypeIsContentsSection(type) || type == itype::MDIContents; }

// Depth-first search of the item's children for the one of a type; a
// contents section is not entered. The budget ends a walk round a loop of
// links in damaged data.
HITEM FindChildDeep(HITEM h, WORD type, int depth, long& budget) {
  if (depth > 64) return 0;
  // The budget is shared by all levels through the reference, so it bounds the whole search, while
  // the depth test bounds the stack. Running out of either looks the same as finding nothing.
  for (HITEM c = ItemFirstChild(h); c && --budget > 0; c = ItemNextSibling(c)) {
    WORD t = ItemGetType(c);
    if (t == type) return c;
    if (!IsContainerSection(t))
      if (HITEM f = FindChildDeep(c, type, depth + 1, budget)) return f;
  }
  return 0;
}

HITEM FindChildDeep(HITEM h, WORD type) {
  long budget = kMaxSearchSteps;
  return FindChildDeep(h, type, 0, budget);
}

// The item that carries property propType of h: h itself when its type
// keeps it as a field, else the first child of that type.
HITEM FindCarrier(HITEM h, WORD propType) {
  if (!h) return 0;
  // Getting h itself back tells the caller to use the field functions; any other item is read or
  // written through its records.
  if (ItemTypeHasDataField(ItemGetType(h), propType)) return h;
  return FindChildDeep(h, propType);
}

// Writes one value of a property to whatever carries it.
BOOL SetCarried(HITEM item, WORD propType, BYTE kind, LPCVOID data, WORD len) {
  HITEM carrier = FindCarrier(item, propType);
  if (!carrier) return FALSE;
  if (carrier == item) return ItemSetField(item, propType, kind, data, len);
  return ItemStoreAttr(carrier, kind, data, len);
}

int ReadCarriedInt(HITEM item, WORD propType) {
  short v = 0;
  // The result can be ignored because a missing property zeroes v. Reading into a short keeps the
  // sign, so a stored 0xFFFF comes back as -1.
  ItemFindAttrRecord(item, propType, DK_INT, &v, sizeof v);
  return v;
}

}  // namespace

WORD ItemAttrBlockSize(HITEM item) {
  AttrBlock b;
  return LocateBlock(item, b) ? b.len : 0;
}

BYTE* ItemAttrBlockData(HITEM item) {
  AttrBlock b;
  return LocateBlock(item, b) ? b.data : nullptr;
}

// Meaningful only for a record without f1Short: a short block keeps its length and first data byte
// in these same two bytes.
WORD ItemAttrBlockNumber(const BYTE* itemRecord) { return itemRecord ? tarn::get16(itemRecord + irec::Attr) : 0; }

BOOL ItemHasAttrRecord(HITEM item, BYTE kind) {
  WORD len;
  return ItemFindAttr(item, kind, &len) != nullptr;
}

BOOL ItemGetAttr(HITEM item, BYTE kind, LPVOID buffer, WORD size) {
  WORD len = 0;
  BYTE* data = ItemFindAttr(item, kind, &len);
  if (!data) {
    if (buffer && size) std::memset(buffer, 0, size);
    return FALSE;
  }
  WORD n = len < size ? len : size;
  if (n) std::memcpy(buffer, data, n);
  // A 4-byte record read into 2 bytes copies the first 2 and answers FALSE, the same answer as for
  // an absent record. A shorter record leaves the rest of the buffer as it was.
  return len <= size;
}

BOOL ItemGetAttrDefault(HITEM item, WORD propType, BYTE kind, LPVOID out) {
  BYTE fixed = ModelDataKindFixedSize(kind);
  if (!fixed || !out) return FALSE;
  if (ItemTypeHasDataField(ItemGetType(item), propType)) {
    WORD len = fixed;
    return ItemGetField(item, propType, kind, out, &len);
  }
  WORD len = 0;
  BYTE* data = ItemFindAttr(item, kind, &len);
  // The children are not searched here, and a record of any other length is refused with out left
  // untouched.
  if (!data || len != fixed) return FALSE;
  std::memcpy(out, data, fixed);
  return TRUE;
}

BOOL ItemFindAttrRecord(HITEM item, WORD propType, BYTE kind, LPVOID buffer, WORD size) {
  if (ItemTypeHasDataField(ItemGetType(item), propType)) {
    WORD len = size;
    if (!ItemGetField(item, propType, kind, buffer, &len) || len == 0) {
      if (buffer && size) std::memset(buffer, 0, size);
      return FALSE;
    }
    // len went in as the room and came back as the field's length; unlike the record route, this
    // one zeroes the tail.
    if (len < size) std::memset(static_cast<BYTE*>(buffer) + len, 0, size - len);
    return len <= size;
  }
  HITEM child = item ? FindChildDeep(item, propType) : 0;
  if (!child) {
    if (buffer && size) std::memset(buffer, 0, size);
    return FALSE;
  }
  return ItemGetAttr(child, kind, buffer, size);
}

BOOL OutlItemFindAttrRecord(WORD outline, HITEM item, WORD propType, BYTE kind, LPVOID buffer, WORD size) {
  if (outline == 0 || outline == OutlCurrentIndex()) return ItemFindAttrRecord(item, propType, kind, buffer, size);
  if (!OutlIsOpen(outline)) {
    if (buffer && size) std::memset(buffer, 0, size);
    return FALSE;
  }
  return OutlCall(outline, ItemFindAttrRecord, item, propType, kind, buffer, size);
}

BYTE* ItemFindAttrOfType(HITEM item, WORD propType, BYTE kind, WORD* len) {
  if (propType == kOwnTypeProperty || propType == ItemGetType(item)) return ItemFindAttr(item, kind, len);
  return ItemFieldData(item, propType, kind, len);
}

int ItemGetInt(HITEM item) {
  WORD len = 0;
  BYTE* d = ItemFindAttr(item, DK_INT, &len);
  return d && len == 2 ? static_cast<short>(tarn::get16(d)) : 0;
}

LONG ItemGetLong(HITEM item) {
  WORD len = 0;
  BYTE* d = ItemFindAttr(item, DK_LONG, &len);
  return d && len == 4 ? static_cast<LONG>(tarn::get32(d)) : 0;
}

WORD ItemGetVarOffset(HITEM item) {
  WORD len = 0;
  BYTE* d = ItemFindAttr(item, DK_VAROFFSET, &len);
  return d && len == 2 ? tarn::get16(d) : 0;
}

WORD ItemGetDlgItem(HITEM item) {
  WORD len = 0;
  BYTE* d = ItemFindAttr(item, DK_DLGITEM, &len);
  return d && len == 2 ? tarn::get16(d) : 0;
}

HWND ItemWindow(HITEM item) {
  if (!item || !ItemPtr(item)) return 0;
  if (IsSegmentFirstItem(item)) {
    BYTE* d = outl::Descriptor(HITEM_SEG(item));
    return d ? tarn::get16(d + heap::sdWindow) : 0;
  }
  WORD len = 0;
  BYTE* data = ItemFindAttr(item, DK_HWND, &len);
  return data && len == 2 ? tarn::get16(data) : 0;
}

BOOL ItemSetWindow(HITEM item, HWND hwnd) {
  if (!item || !ItemPtr(item)) return FALSE;
  if (IsSegmentFirstItem(item)) {
    BYTE* d = outl::Descriptor(HITEM_SEG(item));
    if (!d) return FALSE;
    tarn::put16(d + heap::sdWindow, hwnd);
    return TRUE;
  }
  BYTE v[2];
  tarn::put16(v, hwnd);
  return ItemSetAttr(item, kOwnTypeProperty, DK_HWND, v, 2);
}

WORD OutlSegGetWord18(HITEM item) {
  // Only the segment part of the handle is used, so every item of a segment reaches the same
  // count.
  BYTE* d = item ? outl::Descriptor(HITEM_SEG(item)) : nullptr;
  return d ? tarn::get16(d + heap::sdLiveWindows) : 0;
}

void OutlSegSetWord18(HITEM item, WORD count) {
  if (BYTE* d = item ? outl::Descriptor(HITEM_SEG(item)) : nullptr) tarn::put16(d + heap::sdLiveWindows, count);
}

WORD ItemGetListValue(HITEM item, WORD propType) {
  if (!item) return 0;
  BYTE v[2] = {0, 0};
  if (ItemFindAttrRecord(item, propType, DK_LIST, v, 2)) return tarn::get16(v);
  return ItemTypeIsValid(propType) ? ItemTypeDefaultValue(propType) : 0;
}

WORD ItemChildAttrPair(HITEM item, WORD childType, int* number) {
  HITEM child = FindCarrier(item, childType);
  BYTE list[2] = {0, 0}, num[2] = {0, 0};
  if (!child) {
    if (number) *number = 0;
    return 1;
  }
  if (child == item) {
    WORD n = 2;
    ItemGetField(item, childType, DK_LIST, list, &n);
    n = 2;
    ItemGetField(item, childType, DK_INT, num, &n);
  } else {
    ItemGetAttr(child, DK_LIST, list, 2);
    ItemGetAttr(child, DK_INT, num, 2);
  }
  if (number) *number = static_cast<short>(tarn::get16(num));
  return tarn::get16(list);
}

WORD ItemGetChildText(HITEM item, WORD childType, LPSTR buffer, WORD size) {
  if (buffer && size) buffer[0] = '\0';
  HITEM child = FindCarrier(item, childType);
  if (!child) return 1;
  BYTE list[2] = {0, 0};
  const BYTE* text = nullptr;
  WORD len = 0;
  if (child == item) {
    WORD n = 2;
    ItemGetField(item, childType, DK_LIST, list, &n);
    text = ItemFieldData(item, childType, DK_TEXT, &len);
  } else {
    ItemGetAttr(child, DK_LIST, list, 2);
    text = ItemFindAttr(child, DK_TEXT, &len);
  }
  if (buffer && size && text) {
    WORD n = 0;
    // Stops at the record's end, at a zero in the text, or with one byte left for the terminator:
    // size 4 turns abcdef into abc.
    while (n < len && n + 1 < size && text[n]) {
      buffer[n] = static_cast<char>(text[n]);
      ++n;
    }
    buffer[n] = '\0';
  }
  return tarn::get16(list);
}

int ItemGetClassChildKey(HITEM item) { return ReadCarriedInt(item, itype::ClassChildKey); }

int ItemGetClassChildRefKey(HITEM item) { return ReadCarriedInt(item, itype::ClassChildRefKey); }

HITEM ItemGetClassChildRef(HITEM item) {
  BYTE v[4] = {0, 0, 0, 0};
  if (!ItemFindAttrRecord(item, itype::ClassChildRefKey, DK_HITEM, v, 4)) return 0;
  return tarn::get32(v);
}

// A chain that loops (damaged data) ends after a bounded number of steps.
HITEM ItemResolveClassChain(HITEM item) {
  for (int i = 0; i < kMaxClassChain && item && ItemIsClassChildRef(item); ++i) {
    HITEM next = ItemGetClassChildRef(item);
    // A reference without a target is returned itself, so the result can still be a class child
    // reference.
    if (!next) break;
    item = next;
  }
  return item;
}

BOOL ItemSetClassChildRefKey(HITEM item, int key) {
  BYTE v[2];
  tarn::put16(v, static_cast<WORD>(key));
  return SetCarried(item, itype::ClassChildRefKey, DK_INT, v, 2);
}

int ClsAssignChildKey(HITEM item) {
  HITEM cls = ItemParent(item);
  while (cls && !ItemTypeIsClassDef(ItemGetType(cls))) cls = ItemParent(cls);
  if (!cls) return 0;
  // The class stores the last key given: 7 there makes this one 8, and a counter without a value
  // reads as 0 and starts at 1.
  int key = ReadCarriedInt(cls, itype::NextClassChildKey) + 1;
  // Keys are signed 16-bit and only positive ones take part in mirroring:
  // past 32767 there is no key to give rather than a wrapped one.
  if (key <= 0 || key > 0x7FFF) return 0;
  BYTE v[2];
  tarn::put16(v, static_cast<WORD>(key));
  // The counter is stored before the item's key, so a failure in between skips a number instead of
  // handing it out twice.
  if (!SetCarried(cls, itype::NextClassChildKey, DK_INT, v, 2)) return 0;
  if (!SetCarried(item, itype::ClassChildKey, DK_INT, v, 2)) return 0;
  return key;
}

BOOL ItemStoreCoordPixels(HITEM item) {
  WORD len = 0;
  BYTE* coord = ItemFindAttr(item, DK_COORD, &len);
  if (!coord || len != 4) return FALSE;
  // The value is taken out of the record here because the store below may move the data that coord
  // points to.
  LONG units = static_cast<LONG>(tarn::get32(coord));
  BOOL vertical = (ModelTypeFlagsA(ItemGetType(item)) & kTypeAVertical) != 0;
  BYTE v[2];
  // Keeps the low 16 bits; with the default conversion 1000 units give 96 pixels vertically and 80
  // horizontally.
  tarn::put16(v, static_cast<WORD>(unitsToPixels(vertical, units)));
  return ItemSetAttr(item, kOwnTypeProperty, DK_INT, v, 2);
}

void ItemSetUnitsToPixels(ItemUnitsToPixelsFn fn) { unitsToPixels = fn ? fn : DefaultUnitsToPixels; }
