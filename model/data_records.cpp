#include "model/data_records.h"

#include <cstring>
#include <vector>

#include "model/error_box.h"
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

constexpr WORD kMaxBlockBytes = heap::kMaxBlockUnits * heap::kUnit - 2;
constexpr int kMaxClassChain = 1024;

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
    b.data = rec + irec::Attr + 1;
    b.len = rec[irec::Attr] <= 3 ? rec[irec::Attr] : 0;
    return true;
  }
  b.inlined = false;
  b.block = tarn::get16(rec + irec::Attr);
  b.len = tarn::get16(rec + irec::AttrLength);
  BYTE* base = outl::LockedBase(outl::Current(), HITEM_SEG(item));
  DWORD limit = tarn::get32(outl::Descriptor(HITEM_SEG(item)) + heap::segAlloc) / heap::kUnit;
  if (b.block == heap::kEmptyBlock || b.block == 0) {
    if (b.len) return false;
    b.data = nullptr;
    return true;
  }
  if (!base || b.block >= limit || b.len > UnitHeapBlockDataSize(base, b.block)) return false;
  b.data = UnitHeapDataAddr(base, b.block);
  return true;
}

// Size of the record at p (kind, length word, data) within end; 0 when it
// runs past the end.
DWORD RecordSize(const BYTE* p, const BYTE* end) {
  BYTE fixed = ModelDataKindFixedSize(p[0]);
  if (fixed) return p + 1 + fixed <= end ? 1u + fixed : 0;
  if (p + 3 > end) return 0;
  DWORD n = 3u + tarn::get16(p + 1);
  return p + n <= end ? n : 0;
}

// Offset and size of the record of a kind; false when there is none. A
// record that runs past the block ends the walk.
bool FindRecord(const AttrBlock& b, BYTE kind, DWORD& at, DWORD& size) {
  const BYTE* p = b.data;
  const BYTE* end = b.data + b.len;
  while (p && p < end) {
    DWORD n = RecordSize(p, end);
    if (!n) return false;
    if (p[0] == kind) {
      at = static_cast<DWORD>(p - b.data);
      size = n;
      return true;
    }
    p += n;
  }
  return false;
}

void ShowSectionFull() { ErrBox(0, kErrSectionFull); }

// Writes a whole new block for the item: inline up to 3 bytes, else in a
// heap block of the item's segment. The old data stays when no block can
// be had.
bool WriteBlock(HITEM item, const std::vector<BYTE>& bytes) {
  WORD desc = HITEM_SEG(item);
  BYTE* rec = ItemPtr(item);
  if (!rec) return false;
  WORD n = static_cast<WORD>(bytes.size());
  bool inlined = rec[irec::Flags1] & irec::f1Short;
  if (n <= 3) {
    WORD old = inlined ? 0 : tarn::get16(rec + irec::Attr);
    rec[irec::Flags1] |= irec::f1Short;
    std::memset(rec + irec::Attr + 1, 0, 3);
    if (n) std::memcpy(rec + irec::Attr + 1, bytes.data(), n);
    rec[irec::Attr] = static_cast<BYTE>(n);
    if (old && old != heap::kEmptyBlock)
      if (BYTE* base = OutlSegSelector(desc)) UnitHeapFree(base, old);
    return true;
  }
  BYTE* base = OutlSegSelector(desc);
  if (!base) return false;
  WORD block;
  if (inlined) {
    block = UnitHeapAlloc(desc, n, base);
  } else {
    WORD old = tarn::get16(rec + irec::Attr);
    block = UnitHeapRealloc(desc, n, old == 0 ? heap::kEmptyBlock : old, base);
  }
  if (!block || block == heap::kEmptyBlock) {
    ShowSectionFull();
    return false;
  }
  rec = ItemPtr(item);
  std::memcpy(UnitHeapDataAddr(base, block), bytes.data(), n);
  rec[irec::Flags1] &= static_cast<BYTE>(~irec::f1Short);
  tarn::put16(rec + irec::Attr, block);
  tarn::put16(rec + irec::AttrLength, n);
  return true;
}

LONG DefaultUnitsToPixels(BOOL vertical, LONG units) {
  LONG factor = vertical ? 6 * 16 : 10 * 8;
  LONG r = units >= 0 ? 500 : -500;
  return (units * factor + r) / 1000;
}
ItemUnitsToPixelsFn unitsToPixels = DefaultUnitsToPixels;

bool IsSegmentFirstItem(HITEM item) { return HITEM_UNIT(item) == heap::kFirstItemUnit; }

bool IsContainerSection(WORD type) { return ItemTypeIsContentsSection(type) || type == itype::MDIContents; }

// Depth-first search of the item's children for the one of a type; a
// contents section is not entered.
HITEM FindChildDeep(HITEM h, WORD type, int depth) {
  if (depth > 64) return 0;
  for (HITEM c = ItemFirstChild(h); c; c = ItemNextSibling(c)) {
    WORD t = ItemGetType(c);
    if (t == type) return c;
    if (!IsContainerSection(t))
      if (HITEM f = FindChildDeep(c, type, depth + 1)) return f;
  }
  return 0;
}

// The item that carries property propType of h: h itself when its type
// keeps it as a field, else the first child of that type.
HITEM FindCarrier(HITEM h, WORD propType) {
  if (!h) return 0;
  if (ItemTypeHasDataField(ItemGetType(h), propType)) return h;
  return FindChildDeep(h, propType, 0);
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
  return len <= size;
}

BOOL ItemStoreAttr(HITEM item, BYTE kind, LPCVOID data, WORD len) {
  if (!item) return FALSE;
  if (kind != 0) {
    BYTE fixed = ModelDataKindFixedSize(kind);
    if (fixed && len != fixed) return FALSE;
  }
  AttrBlock b;
  if (!LocateBlock(item, b)) return FALSE;
  const BYTE* src = static_cast<const BYTE*>(data);
  if (len && !src) return FALSE;
  // The new block is put together first: the data may lie in this very
  // segment, which the allocation below can move.
  std::vector<BYTE> next;
  if (kind == 0) {
    next.assign(src, src + len);
  } else {
    std::vector<BYTE> rec;
    rec.push_back(kind);
    if (!ModelDataKindFixedSize(kind)) {
      rec.push_back(static_cast<BYTE>(len & 0xFF));
      rec.push_back(static_cast<BYTE>(len >> 8));
    }
    rec.insert(rec.end(), src, src + len);
    DWORD at = 0, size = 0;
    if (FindRecord(b, kind, at, size)) {
      next.assign(b.data, b.data + at);
      next.insert(next.end(), rec.begin(), rec.end());
      next.insert(next.end(), b.data + at + size, b.data + b.len);
    } else {
      if (b.len) next.assign(b.data, b.data + b.len);
      next.insert(next.end(), rec.begin(), rec.end());
    }
  }
  if (next.size() > kMaxBlockBytes) {
    ShowSectionFull();
    return FALSE;
  }
  if (!WriteBlock(item, next)) return FALSE;
  if (kind == DK_COORD) {
    LONG units = static_cast<LONG>(tarn::get32(src));
    BOOL vertical = (ModelTypeFlagsA(ItemGetType(item)) & kTypeAVertical) != 0;
    WORD pixels = static_cast<WORD>(unitsToPixels(vertical, units));
    BYTE v[2];
    tarn::put16(v, pixels);
    return ItemSetAttr(item, kPropOwnType, DK_INT, v, 2);
  }
  return TRUE;
}

void ItemRemoveAttr(WORD outline, HITEM item, BYTE kind) {
  auto remove = [](HITEM h, BYTE k) {
    AttrBlock b;
    DWORD at = 0, size = 0;
    if (!LocateBlock(h, b) || !FindRecord(b, k, at, size)) return 0;
    std::vector<BYTE> rest(b.data, b.data + at);
    rest.insert(rest.end(), b.data + at + size, b.data + b.len);
    return static_cast<int>(ItemStoreAttr(h, 0, rest.data(), static_cast<WORD>(rest.size())));
  };
  if (kind == 0) return;
  if (outline == 0 || outline == OutlCurrentIndex()) remove(item, kind);
  else OutlCall(outline, +remove, item, kind);
}

BOOL ItemSetAttr(HITEM item, WORD propType, BYTE kind, LPCVOID data, WORD len) {
  WORD own = ItemGetType(item);
  if ((ModelTypeFlagsB(own) & kTypeBPropertyRecord) && propType != kPropOwnType && propType != own)
    return ItemSetField(item, propType, kind, data, len);
  return ItemStoreAttr(item, kind, data, len);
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
    if (len < size) std::memset(static_cast<BYTE*>(buffer) + len, 0, size - len);
    return len <= size;
  }
  HITEM child = item ? FindChildDeep(item, propType, 0) : 0;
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
  if (propType == kPropOwnType || propType == ItemGetType(item)) return ItemFindAttr(item, kind, len);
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
  return ItemSetAttr(item, kPropOwnType, DK_HWND, v, 2);
}

WORD OutlSegGetWord18(HITEM item) {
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
  int key = ReadCarriedInt(cls, itype::NextClassChildKey) + 1;
  BYTE v[2];
  tarn::put16(v, static_cast<WORD>(key));
  if (!SetCarried(cls, itype::NextClassChildKey, DK_INT, v, 2)) return 0;
  if (!SetCarried(item, itype::ClassChildKey, DK_INT, v, 2)) return 0;
  return key;
}

void ItemSetUnitsToPixels(ItemUnitsToPixelsFn fn) { unitsToPixels = fn ? fn : DefaultUnitsToPixels; }
