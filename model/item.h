// Item handles and the addresses they resolve to in the current outline.
#pragma once

#include "model/outline_current.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/wintypes.h"

// High word: byte offset of the segment descriptor in the outline header;
// low word: unit number of the item record in that segment.
typedef DWORD HITEM;

constexpr HITEM MAKEHITEM(WORD descriptor, WORD unit) { return (static_cast<DWORD>(descriptor) << 16) | unit; }
constexpr WORD HITEM_SEG(HITEM h) { return static_cast<WORD>(h >> 16); }
constexpr WORD HITEM_UNIT(HITEM h) { return static_cast<WORD>(h & 0xFFFF); }

// The record's address when its segment is not resident: loads it.
BYTE* ItemPtrLoading(WORD descriptor, WORD unit);

// The header and descriptor layout the inline access reads (item_ptr.cpp
// checks them against the layouts).
namespace item_access {
constexpr DWORD kUnit = 4;
constexpr DWORD kRecordBytes = 19;
constexpr WORD kFirstDescriptor = 398;
constexpr int kDescriptorEnd = 94;
constexpr DWORD kDescriptorBytes = 20;
constexpr int kSegAlloc = 4;
constexpr int kSegFlags = 12;
constexpr BYTE kInUse = 0x01;
}  // namespace item_access

// Address of the record, loading the segment when needed; null for a
// handle that names no record of the current outline. Every item access
// comes here, so the resident case is inline.
inline BYTE* ItemPtr(WORD descriptor, WORD unit) {
  using namespace item_access;
  outl::Outline* o = outl::Current();
  if (!unit || !o || descriptor < kFirstDescriptor) return nullptr;
  DWORD offset = DWORD{descriptor} - kFirstDescriptor;
  DWORD slot = offset / kDescriptorBytes;
  if (slot * kDescriptorBytes != offset) return nullptr;
  if (DWORD{descriptor} + kDescriptorBytes > tarn::get16(o->header + kDescriptorEnd)) return nullptr;
  const BYTE* d = o->header + descriptor;
  // The whole record lies in the segment's block.
  if (!(d[kSegFlags] & kInUse) || kUnit * unit + kRecordBytes > tarn::get32(d + kSegAlloc)) return nullptr;
  BYTE* base = slot < o->segBase.size() ? o->segBase[slot] : nullptr;
  return base ? base + kUnit * unit : ItemPtrLoading(descriptor, unit);
}
inline BYTE* ItemPtr(HITEM h) { return ItemPtr(HITEM_SEG(h), HITEM_UNIT(h)); }
inline WORD ItemGetType(HITEM h) {
  BYTE* rec = ItemPtr(h);
  return rec ? tarn::get16(rec) : 0;
}
// The payload of a unit: the record itself below the block start, else the
// block's data.
BYTE* ItemDataAddr(HITEM h);
