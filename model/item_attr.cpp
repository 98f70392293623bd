#include "model/item_attr.h"

#include <cstring>
#include <vector>

#include "model/error_box.h"
#include "model/outline.h"
#include "model/property_records.h"

#include "model/heap_layout.h"
#include "model/item_record.h"
#include "model/outline_state.h"
#include "model/type_info.h"
#include "model/unit_heap.h"

namespace {

// Whether the data at `block` (a block, or data kept in the record area)
// hold `size` bytes inside the segment.
bool BlockHolds(WORD desc, const BYTE* base, WORD block, DWORD size) {
  // The unit must leave room for 4 bytes inside the segment, and the data start 2 bytes into it.
  // In an 80-byte segment, block 12 starts at byte 48, so at most 80 - 50 = 30 data bytes pass.
  DWORD segment = tarn::get32(outl::Descriptor(desc) + heap::segAlloc);
  if (block == 0 || block == heap::kEmptyBlock || heap::kUnit * block + 4 > segment) return false;
  return size <= UnitHeapDataRoom(base, block) && heap::kUnit * block + 2 + size <= segment;
}

}  // namespace

BYTE* ItemFindAttr(HITEM item, BYTE kind, WORD* len) {
  if (len) *len = 0;
  BYTE* rec = ItemPtr(item);
  if (!rec || kind == 0) return nullptr;
  BYTE* p;
  DWORD size;
  if (rec[irec::Flags1] & irec::f1Short) {
    p = rec + irec::Attr + 1;
    // The inline form is a count byte followed by the data. A count above 3 is treated as an empty
    // block.
    size = rec[irec::Attr] <= 3 ? rec[irec::Attr] : 0;
  } else {
    BYTE* base = outl::LockedBase(outl::Current(), HITEM_SEG(item));
    WORD block = tarn::get16(rec + irec::Attr);
    size = tarn::get16(rec + irec::AttrLength);
    if (!BlockHolds(HITEM_SEG(item), base, block, size)) return nullptr;
    p = UnitHeapDataAddr(base, block);
  }
  BYTE* end = p + size;
  while (p < end) {
    BYTE k = p[0];
    // A fixed-size kind has no length word: its record is the kind byte plus the data. Other kinds
    // carry a 16-bit length behind the kind, so 5 data bytes make an 8-byte record.
    BYTE fixed = ModelDataKindFixedSize(k);
    DWORD dataLen, headLen;
    if (fixed) {
      dataLen = fixed;
      headLen = 1;
    } else {
      if (p + 3 > end) return nullptr;
      dataLen = tarn::get16(p + 1);
      headLen = 3;
    }
    // A record that runs past the end of the block ends the search with null, so no pointer beyond
    // the block is returned.
    if (p + headLen + dataLen > end) return nullptr;
    if (k == kind) {
      if (len) *len = static_cast<WORD>(dataLen);
      return p + headLen;
    }
    p += headLen + dataLen;
  }
  return nullptr;
}

namespace {

constexpr UINT kErrSectionFull = 2112;

// Where the item's whole attribute block lies: inline in the record or in
// its segment; empty when the record names no block it holds.
struct BlockView {
  BYTE* data = nullptr;
  size_t size = 0;
  bool inBlock = false;  // a heap block of its own, not the record area
};

BlockView ViewOf(BYTE* rec, WORD desc) {
  if (rec[irec::Flags1] & irec::f1Short) {
    BYTE n = rec[irec::Attr] <= 3 ? rec[irec::Attr] : 0;
    return BlockView{rec + irec::Attr + 1, n, false};
  }
  BYTE* base = outl::LockedBase(outl::Current(), desc);
  WORD block = tarn::get16(rec + irec::Attr);
  WORD size = tarn::get16(rec + irec::AttrLength);
  if (!BlockHolds(desc, base, block, size)) return {};
  return BlockView{UnitHeapDataAddr(base, block), size, block >= heap::W(base, heap::hhBlockStart)};
}

// The item's whole attribute block, copied out.
std::vector<BYTE> BlockOf(BYTE* rec, WORD desc) {
  BlockView v = ViewOf(rec, desc);
  return std::vector<BYTE>(v.data, v.data + v.size);
}

// Offset and full length of the record of a kind in a block, or false.
bool FindRecord(const BYTE* b, size_t size, BYTE kind, size_t& at, size_t& len) {
  for (size_t p = 0; p < size;) {
    BYTE fixed = ModelDataKindFixedSize(b[p]);
    size_t n = fixed ? fixed + 1u : (p + 3 <= size ? tarn::get16(&b[p + 1]) + 3u : size + 1);
    if (p + n > size) return false;
    if (b[p] == kind) {
      at = p;
      len = n;
      return true;
    }
    p += n;
  }
  return false;
}

bool FindRecord(const std::vector<BYTE>& b, BYTE kind, size_t& at, size_t& len) {
  return FindRecord(b.data(), b.size(), kind, at, len);
}

// Writes a whole new block for the item: inline up to 3 bytes, else in a
// heap block of the item's segment.
BOOL WriteBlock(HITEM item, const BYTE* nb, size_t n) {
  WORD desc = HITEM_SEG(item);
  BYTE* rec = ItemPtr(item);
  bool isShort = rec[irec::Flags1] & irec::f1Short;
  WORD oldBlock = isShort ? 0 : tarn::get16(rec + irec::Attr);
  if (n <= 3) {
    if (!isShort) UnitHeapFree(outl::LockedBase(outl::Current(), desc), oldBlock);
    rec[irec::Flags1] |= irec::f1Short;
    std::memset(rec + irec::Attr, 0, 4);
    rec[irec::Attr] = static_cast<BYTE>(n);
    if (n) std::memcpy(rec + irec::Attr + 1, nb, n);
    return TRUE;
  }
  BYTE* base = outl::LockedBase(outl::Current(), desc);
  WORD size = static_cast<WORD>(n);
  WORD block = isShort ? UnitHeapAlloc(desc, size, base) : UnitHeapRealloc(desc, size, oldBlock, base);
  if (!block || block == heap::kEmptyBlock || UnitHeapBlockDataSize(base, block) < size) {
    ErrBox(0, kErrSectionFull);
    return FALSE;
  }
  rec = ItemPtr(item);
  rec[irec::Flags1] &= static_cast<BYTE>(~irec::f1Short);
  tarn::put16(rec + irec::Attr, block);
  tarn::put16(rec + irec::AttrLength, size);
  std::memcpy(UnitHeapDataAddr(base, block), nb, n);
  return TRUE;
}

BOOL WriteBlock(HITEM item, const std::vector<BYTE>& nb) { return WriteBlock(item, nb.data(), nb.size()); }

}  // namespace

BOOL ItemStoreAttr(HITEM item, BYTE kind, LPCVOID data, WORD len) {
  BYTE* rec = ItemPtr(item);
  if (!rec) return FALSE;
  BYTE fixed = ModelDataKindFixedSize(kind);
  if (kind && fixed && len != fixed) return FALSE;
  const BYTE* src = static_cast<const BYTE*>(data);
  if (kind == 0) return WriteBlock(item, std::vector<BYTE>(src, src + len));
  BlockView old = ViewOf(rec, HITEM_SEG(item));
  size_t head = fixed ? 1 : 3;
  size_t at = old.size, oldLen = 0;
  bool found = FindRecord(old.data, old.size, kind, at, oldLen);
  // A record of the same length in a block of its own is overwritten
  // where it stands: the new block would be the same bytes in the same
  // block.
  if (found && old.inBlock && old.size > 3 && oldLen == head + len) {
    if (len) std::memmove(old.data + at + head, src, len);
    return TRUE;
  }
  // The new block is built apart, so that data taken from the old one
  // stay whole.
  size_t n = old.size - oldLen + head + len;
  if (n > 0xFFFF) return FALSE;
  std::vector<BYTE> nb(n);
  auto copy = [](BYTE* to, const BYTE* from, size_t bytes) {
    if (bytes) std::memcpy(to, from, bytes);  // an empty block has no address
  };
  copy(nb.data(), old.data, at);
  BYTE* r = nb.data() + at;
  r[0] = kind;
  if (!fixed) tarn::put16(r + 1, len);
  copy(r + head, src, len);
  copy(r + head + len, old.data + at + oldLen, old.size - at - oldLen);
  return WriteBlock(item, nb);
}

BOOL ItemSetAttr(HITEM item, WORD propType, BYTE kind, LPCVOID data, WORD len) {
  WORD type = ItemGetType(item);
  // A property that belongs to the item's own type stays in its own records even when that type
  // has a property record.
  bool ownType = propType == kOwnTypeProperty || propType == type;
  if (!ownType && ItemTypeIsValid(type) && ItemTypeHasPropertyRecord(type))
    return ItemSetField(item, propType, kind, data, len);
  return ItemStoreAttr(item, kind, data, len);
}

void ItemRemoveAttr(WORD outline, HITEM item, BYTE kind) {
  OutlCall(outline, [](HITEM h, BYTE k) {
    BYTE* rec = ItemPtr(h);
    if (!rec || !k) return;
    std::vector<BYTE> b = BlockOf(rec, HITEM_SEG(h));
    size_t at = 0, len = 0;
    if (!FindRecord(b, k, at, len)) return;
    // The shortened block goes through WriteBlock, so it can turn inline: a 10-byte block that
    // loses an 8-byte record keeps 2 bytes and gives up its heap block.
    b.erase(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + len));
    WriteBlock(h, b);
  }, item, kind);
}
