#include "model/outline_items.h"

#include <cstring>

#include "model/item_attr.h"
#include "model/item_nav.h"
#include "model/item_record.h"
#include "model/outline.h"

WORD OutlItemGetType(WORD o, HITEM h) { return OutlCall(o, ItemGetType, h); }
HITEM OutlItemParent(WORD o, HITEM h) { return OutlCall(o, ItemParent, h); }
HITEM OutlItemFirstChild(WORD o, HITEM h) { return OutlCall(o, ItemFirstChild, h); }
HITEM OutlItemFirstRealChild(WORD o, HITEM h) { return OutlCall(o, ItemFirstRealChild, h); }
HITEM OutlItemNextSibling(WORD o, HITEM h) { return OutlCall(o, ItemNextSibling, h); }
HITEM OutlItemNextRealSibling(WORD o, HITEM h) { return OutlCall(o, ItemNextRealSibling, h); }
HITEM OutlItemPrevSibling(WORD o, HITEM h) { return OutlCall(o, ItemPrevSibling, h); }
HITEM OutlItemLastChild(WORD o, HITEM h) { return OutlCall(o, ItemLastChild, h); }
BOOL OutlItemIsClassRef(WORD o, HITEM h) { return OutlCall(o, ItemIsClassRef, h); }
BOOL OutlItemIsClassChildRef(WORD o, HITEM h) { return OutlCall(o, ItemIsClassChildRef, h); }
BOOL OutlItemIsClassDerived(WORD o, HITEM h) { return OutlCall(o, ItemIsClassDerived, h); }
BOOL OutlItemIsFlag02(WORD o, HITEM h) { return OutlCall(o, ItemIsFlag02, h); }
BOOL OutlItemIsDescendant(WORD o, HITEM a, HITEM b) { return OutlCall(o, ItemIsDescendant, a, b); }

// Copies the record's data into the buffer (at most size bytes); TRUE when
// the whole data fitted.
BOOL OutlItemFindAttr(WORD o, HITEM h, BYTE kind, LPVOID buffer, WORD size) {
  return OutlCall(o, [](HITEM item, BYTE k, LPVOID buf, WORD n) -> BOOL {
    WORD len = 0;
    BYTE* data = ItemFindAttr(item, k, &len);
    std::memset(buf, 0, n);
    if (!data) return FALSE;
    std::memcpy(buf, data, len < n ? len : n);
    return len <= n;
  }, h, kind, buffer, size);
}

BOOL OutlItemStoreAttr(WORD o, HITEM h, BYTE kind, LPCVOID data, WORD len) {
  return OutlCall(o, ItemStoreAttr, h, kind, data, len);
}

BOOL OutlItemSetAttr(WORD o, HITEM h, WORD propType, BYTE kind, LPCVOID data, WORD len) {
  return OutlCall(o, ItemSetAttr, h, propType, kind, data, len);
}
