/*
 * Makes room for records in a segment by working on the record pointer in its heap header.
 * HeapSegGrowKeep and HeapSegReserve both run inside InOutline, so the wanted outline is current
 * during the allocation. Growth may move the segment, so they go on with the updated base.
 */
#include "model/heap_seg_access.h"

#include <algorithm>

#include "model/heap_layout.h"
#include "model/outline.h"
#include "model/unit_heap.h"

namespace {

constexpr DWORD kReserveStep = 16384;

template <class F>
BOOL InOutline(WORD outline, F f) {
  WORD saved = OutlCurrentIndex();
  if (outline && outline != saved && !OutlMakeCurrent(outline)) return FALSE;
  BOOL r = f();
  if (OutlCurrentIndex() != saved) OutlRestoreCurrent(saved);
  return r;
}

}  // namespace

BOOL HeapSegGrowKeep(BYTE*& base, WORD descriptor, WORD bytes, WORD outline) {
  if (!base) return FALSE;
  return InOutline(outline, [&]() -> BOOL {
    WORD keep = heap::W(base, heap::hhRecordPtr);
    // The allocation advances the record pointer, so the value read before it is put back into the
    // possibly moved base.
    if (!UnitHeapAllocRecord(descriptor, bytes, base)) return FALSE;
    heap::PutW(base, heap::hhRecordPtr, keep);
    return TRUE;
  });
}

BOOL HeapSegReserve(BYTE*& base, WORD descriptor, WORD unit, DWORD bytes, WORD outline) {
  if (!base) return FALSE;
  DWORD d = unit + (bytes + heap::kUnit - 1) / heap::kUnit;
  if (d > 0xFFFF) return FALSE;
  return InOutline(outline, [&]() -> BOOL {
    // With unit 10 and 10 bytes, d is 10 + 3 = 13. The pointer is reread after each step.
    for (DWORD rp = heap::W(base, heap::hhRecordPtr); rp < d; rp = heap::W(base, heap::hhRecordPtr)) {
      DWORD chunk = std::min<DWORD>((d - rp) * heap::kUnit, kReserveStep);
      if (!UnitHeapAllocRecord(descriptor, static_cast<WORD>(chunk), base)) return FALSE;
    }
    heap::PutW(base, heap::hhRecordPtr, static_cast<WORD>(d));
    return TRUE;
  });
}

HITEM ItemHandleFromAddress(WORD descriptor, const BYTE* base, const BYTE* address) {
  if (!base || address < base) return 0;
  DWORD unit = static_cast<DWORD>(address - base) / heap::kUnit;
  if (unit == 0 || unit > 0xFFFF) return 0;
  return MAKEHITEM(descriptor, static_cast<WORD>(unit));
}
