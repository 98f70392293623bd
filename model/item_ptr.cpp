/*
 * Turns a segment and unit pair into a record address, answering null for unit 0, a segment not in
 * use or a record reaching past the allocated size.
 */
#include "model/heap_layout.h"
#include "model/item.h"
#include "model/item_record.h"
#include "model/outline_state.h"
#include "model/segments.h"
#include "model/unit_heap.h"

BYTE* ItemPtr(WORD desc, WORD unit) {
  if (!unit) return nullptr;
  outl::Outline* o = outl::Current();
  BYTE* d = outl::Descriptor(o, desc);
  if (!d || !(d[heap::segFlags] & heap::sfInUse)) return nullptr;
  if (heap::kUnit * unit + irec::kBytes > tarn::get32(d + heap::segAlloc)) return nullptr;
  BYTE* base = outl::LockedBase(o, desc);
  if (!base && !(base = OutlSegSelector(desc))) return nullptr;
  return base + heap::kUnit * unit;
}

WORD ItemGetType(HITEM h) {
  BYTE* rec = ItemPtr(h);
  return rec ? tarn::get16(rec) : 0;
}

BYTE* ItemDataAddr(HITEM h) {
  if (!ItemPtr(h)) return nullptr;
  // The ItemPtr call above must come first: it validates the handle and obtains the segment base
  // read here.
  BYTE* base = outl::LockedBase(outl::Current(), HITEM_SEG(h));
  return UnitHeapDataAddr(base, HITEM_UNIT(h));
}
