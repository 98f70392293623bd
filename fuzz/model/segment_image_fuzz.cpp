// A stored item heap segment, as an application file holds it, read back
// and worked on: loading must refuse what is not a heap, and navigation,
// data reads, record and block allocation and compaction must stay inside
// the segment whatever the image holds.
#include <cstddef>
#include <cstdint>

#include "model/heap_layout.h"
#include "model/item_attr.h"
#include "model/item_heap.h"
#include "model/item_nav.h"
#include "model/item_record.h"
#include "model/outline.h"
#include "model/outline_header.h"
#include "model/outline_state.h"
#include "model/segments.h"
#include "model/unit_heap.h"
#include "platform/kernel/file.h"
#include "platform/kernel/msgbox.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = [] {
    tarn::SetMessageBoxHandler([](HWND, const char*, const char*, UINT) { return IDOK; });
    return true;
  }();
  (void)quiet;
  if (!OutlCreate(0, FALSE, FALSE)) return 0;
  WORD desc = OutlAllocSegDescriptor(static_cast<DWORD>(size));
  BYTE* d = OutlCurrentHeader() + desc;
  d[heap::sdKind] |= heap::skItemHeap;
  HFILE f = tarn::OpenMemoryFile(data, size);
  tarn::put16(OutlCurrentHeader() + ohdr::FileHandle, static_cast<WORD>(f));
  if (BYTE* base = OutlSegSelector(desc)) {
    WORD records = heap::W(base, heap::hhRecordPtr);
    for (WORD u = UnitHeapNextRecord(base, heap::kSegHeaderUnit, heap::kSegHeaderBytes); u;
         u = UnitHeapNextRecord(OutlSegSelector(desc), u, irec::kBytes)) {
      HITEM h = MAKEHITEM(desc, u);
      ItemParent(h);
      ItemNextSibling(h);
      ItemPrevSibling(h);
      ItemFirstChild(h);
      ItemLastChild(h);
      WORD len = 0;
      ItemFindAttr(h, 1, &len);
      if (u > records) break;
    }
    HITEM h = MAKEHITEM(desc, heap::kFirstItemUnit);
    for (int i = 0; h && i < 2000; ++i) h = ItemNextInTree(h);
    base = OutlSegSelector(desc);
    ItemHeapCompact(base, desc);
    ItemAllocRecord(MAKEHITEM(desc, 40));
    base = OutlSegSelector(desc);
    UnitHeapAlloc(desc, 300, base);
  }
  OutlFreeAll();
  return 0;
}
