// The private copy of a custom control's data that its window receives at
// creation, through the item reference of its creation record.
#include <cstring>

#include "model/data_records.h"
#include "model/grammar/data_kinds.h"
#include "model/outline.h"
#include "platform/kernel/global_memory.h"
#include "windows/item_create.h"
#include "windows/prop_block.h"

namespace {
// What an empty copy asked for anyway holds.
constexpr DWORD kEmptyCopy = 10;
}  // namespace

BOOL WndLoadCustomData(WORD outline, HITEM item, WndCreateItemRef* ref, BOOL allocateAnyway) {
  if (!ref) return FALSE;
  *ref = WndCreateItemRef{0, 0, item, outline};
  return OutlCall(outline, [](HITEM item, WndCreateItemRef* ref, BOOL anyway) -> BOOL {
    WORD size = 0;
    if (!ItemGetAttr(item, DK_CCSIZE, &size, sizeof size)) size = 0;
    if (!size && !anyway) return TRUE;
    HGLOBAL copy = GlobalAlloc(GHND, size ? size : kEmptyCopy);
    if (!copy) return FALSE;
    if (size) {
      WORD length = 0;
      const BYTE* data = ItemFindAttr(item, DK_CCDATA, &length);
      BYTE* to = static_cast<BYTE*>(GlobalLock(copy));
      if (data && length) std::memcpy(to, data, length < size ? length : size);
      GlobalUnlock(copy);
    }
    ref->customSize = size;
    ref->customData = copy;
    return TRUE;
  }, item, ref, allocateAnyway);
}

void WndFreeCustomData(WndCreateItemRef* ref) {
  if (!ref) return;
  if (ref->customData) GlobalFree(ref->customData);
  ref->customData = 0;
  ref->customSize = 0;
}
