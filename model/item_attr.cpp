#include "model/item_attr.h"

#include "model/heap_layout.h"
#include "model/item_record.h"
#include "model/outline_state.h"
#include "model/type_info.h"
#include "model/unit_heap.h"

BYTE* ItemFindAttr(HITEM item, BYTE kind, WORD* len) {
  if (len) *len = 0;
  BYTE* rec = ItemPtr(item);
  if (!rec || kind == 0) return nullptr;
  BYTE* p;
  DWORD size;
  if (rec[irec::Flags1] & irec::f1Short) {
    p = rec + irec::Attr + 1;
    size = rec[irec::Attr] <= 3 ? rec[irec::Attr] : 0;
  } else {
    BYTE* base = outl::LockedBase(outl::Current(), HITEM_SEG(item));
    WORD block = tarn::get16(rec + irec::Attr);
    size = tarn::get16(rec + irec::AttrLength);
    DWORD limit = tarn::get32(outl::Descriptor(HITEM_SEG(item)) + heap::segAlloc) / heap::kUnit;
    if (block == 0 || block == heap::kEmptyBlock || block >= limit) return nullptr;
    if (size > UnitHeapBlockDataSize(base, block)) return nullptr;
    p = UnitHeapDataAddr(base, block);
  }
  BYTE* end = p + size;
  while (p < end) {
    BYTE k = p[0];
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
    if (p + headLen + dataLen > end) return nullptr;
    if (k == kind) {
      if (len) *len = static_cast<WORD>(dataLen);
      return p + headLen;
    }
    p += headLen + dataLen;
  }
  return nullptr;
}
