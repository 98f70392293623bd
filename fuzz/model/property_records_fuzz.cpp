// An item's attribute block as a file may hold it, for an item of any type:
// the data-record readers, the property-record fields, flag sets, copies,
// release and compaction must stay inside the block and the segment.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/data_records.h"
#include "model/grammar/data_kinds.h"
#include "model/item_heap.h"
#include "model/item_record.h"
#include "model/outline.h"
#include "model/property_records.h"
#include "model/segments.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/msgbox.h"

namespace {

void ReadAll(HITEM h) {
  BYTE buf[64];
  for (BYTE k = 0; k < kDataKindCount; ++k) ItemGetAttr(h, k, buf, sizeof buf);
  ItemGetInt(h);
  ItemWindow(h);
  WORD owner = 0, len = 0;
  BYTE* rec = ItemGetPropRecord(h, &owner, &len);
  if (rec) ItemFieldResourceOffset(rec, len, 0);
  for (WORD t = ItemTypeFindField(owner, 0); t; t = ItemTypeFindField(owner, t)) {
    for (const BYTE* k = ItemTypeDataKinds(t); *k; ++k) {
      WORD n = sizeof buf;
      ItemGetField(h, t, *k, buf, &n);
    }
    ItemTestInheritBit(h, t);
    ItemTestCopyBit(h, t);
  }
  ItemForEachFieldValue(
      h, [](HITEM, WORD, BYTE, const BYTE* data, WORD n, LPARAM, LPARAM) -> BOOL {
        volatile BYTE sink = 0;
        for (WORD i = 0; i < n; ++i) sink = static_cast<BYTE>(sink ^ data[i]);
        return TRUE;
      },
      0, 0);
  BYTE list[4 * 16];
  PropListFieldBlocks(h, list, 0, 0xFFFF);
  char text[16];
  ItemGetChildText(h, itype::WindowTitle, text, sizeof text);
  ItemResolveClassChain(h);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = [] {
    tarn::SetMessageBoxHandler([](HWND, const char*, const char*, UINT) { return IDOK; });
    return true;
  }();
  (void)quiet;
  if (size < 2 || size > 4000) return 0;
  if (!OutlCreate(0, TRUE, FALSE)) return 0;
  HITEM root = tarn::get32(OutlCurrentHeader());
  WORD type = static_cast<WORD>((data[0] | data[1] << 8) % 456);
  HITEM a = ItemAllocRecord(root);
  HITEM b = ItemAllocRecord(root);
  if (a && b) {
    // The damaged record is only read and copied from: the block numbers of
    // its slots are taken as they stand, so writes that free them belong to
    // records the model made itself.
    ItemSetType(a, type);
    ItemSetType(b, type);
    ItemStoreAttr(a, 0, data + 2, static_cast<WORD>(size - 2));
    ReadAll(a);
    if (ItemCreatePropertyRecord(b)) {
      for (WORD t = ItemTypeFindField(type, 0); t; t = ItemTypeFindField(type, t)) {
        ItemCopyField(t, a, b);
        ItemSetField(b, t, DK_TEXT, "title", 6);
        ItemSetInheritBit(b, t, TRUE);
      }
      ReadAll(b);
      ClsCopyClassRefData(b, a);  // b gets blocks of its own
      ReadAll(b);
      ItemResetPropertyRecord(b);
    }
    WORD desc = HITEM_SEG(root);
    if (BYTE* base = OutlSegSelector(desc)) ItemHeapCompact(base, desc);
    ReadAll(a);
    ReadAll(b);
    ItemReleasePropertyRecord(b);
    ItemRemoveAttr(OutlCurrentIndex(), a, DK_WINATTR);
    ReadAll(a);
  }
  OutlFreeAll();
  return 0;
}
