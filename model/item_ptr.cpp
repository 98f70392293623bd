#include "model/heap_layout.h"
#include "model/item.h"
#include "model/item_record.h"
#include "model/outline_header.h"
#include "model/outline_state.h"
#include "model/segments.h"
#include "model/unit_heap.h"

namespace ia = item_access;
static_assert(ia::kUnit == heap::kUnit && ia::kRecordBytes == irec::kBytes);
static_assert(ia::kFirstDescriptor == ohdr::FirstDescriptor && ia::kDescriptorEnd == ohdr::DescriptorEnd);
static_assert(ia::kDescriptorBytes == heap::kDescriptorBytes && ia::kSegAlloc == heap::segAlloc);
static_assert(ia::kSegFlags == heap::segFlags && ia::kInUse == heap::sfInUse);

BYTE* ItemPtrLoading(WORD desc, WORD unit) {
  BYTE* base = OutlSegSelector(desc);
  return base ? base + heap::kUnit * unit : nullptr;
}

BYTE* ItemDataAddr(HITEM h) {
  if (!ItemPtr(h)) return nullptr;
  // The ItemPtr call above must come first: it validates the handle and obtains the segment base
  // read here.
  BYTE* base = outl::LockedBase(outl::Current(), HITEM_SEG(h));
  return UnitHeapDataAddr(base, HITEM_UNIT(h));
}
