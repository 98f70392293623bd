#include "model/class_model.h"

#include <cstring>

#include "model/class_names.h"
#include "model/item_attr.h"
#include "model/item_nav.h"
#include "model/item_record.h"
#include "model/type_info.h"
#include "model/window_maps.h"
#include "platform/kernel/bytes.h"

namespace {

struct MessageCache {
  HWND window = 0;
  WORD length = 0;
  BYTE table[kClsMsgCacheBytes] = {};
} cache;

constexpr WORD kWmNcCreate = 0x81;
constexpr WORD kWmGetMinMaxInfo = 0x24;

// The item whose message table answers for an item: a class child
// reference answers itself, a class reference its class.
HITEM TableOwner(HITEM item) {
  if (!item) return 0;
  if (ItemIsClassChildRef(item)) return item;
  if (ItemIsClassRef(item)) {
    HITEM cls = ClsClassOf(item, FALSE);
    return cls ? cls : ClsClassOf(item, TRUE);
  }
  return 0;
}

struct Search {
  ClsClassTest test;
  LPVOID data;
  ClsDuplicateReport report;
  BOOL byName;
  ClsDerivationPath path;

  BOOL Run(HITEM cls, BOOL testSelf) {
    if (testSelf && test(cls, data)) return TRUE;
    if (!ClsPathEnter(&path, cls)) return FALSE;
    HITEM first = 0;
    BOOL result = FALSE;
    for (HITEM ref = ClsFirstBaseRef(cls); ref; ref = ItemNextRealSibling(ref)) {
      HITEM base = ClsBaseOf(ref, byName);
      if (!base || !ItemTypeIsClassDef(ItemGetType(base))) {
        result = FALSE;
        first = 0;
        break;
      }
      if (!Run(base, TRUE)) continue;
      if (!report) {
        result = TRUE;
        break;
      }
      if (first) {
        report(cls, first, base, data);
        result = FALSE;
        first = 0;
        break;
      }
      first = base;
      result = TRUE;
    }
    ClsPathLeave(&path, cls);
    return result;
  }
};

}  // namespace

BOOL ClsMsgTableFind(const BYTE* table, WORD length, WORD message, DWORD* action, WORD* offset, WORD* flags) {
  if (!table || length < 2) return FALSE;
  WORD count = tarn::get16(table);
  WORD whole = static_cast<WORD>((length - 2) / kClsMsgEntryBytes);
  if (count > whole) count = whole;
  for (WORD i = 0; i < count; ++i) {
    const BYTE* e = table + 2 + i * kClsMsgEntryBytes;
    if (tarn::get16(e) != message) continue;
    if (action) *action = tarn::get32(e + 4);
    if (offset) *offset = tarn::get16(e + 2);
    if (flags) *flags = e[8] & 1;
    return TRUE;
  }
  return FALSE;
}

BOOL ClsLookupMessageAction(HITEM item, WORD message, DWORD* action, WORD* offset, WORD* flags) {
  HITEM owner = ItemIsClassChildRef(item) || ItemIsClassRef(item) ? TableOwner(item) : item;
  WORD len = 0;
  BYTE* table = owner ? ItemFindAttr(owner, DK_CLASS_MSGS, &len) : nullptr;
  return ClsMsgTableFind(table, len, message, action, offset, flags);
}

BOOL ClsLookupMessageCached(HWND window, WORD message, DWORD* action, WORD* offset, WORD* flags) {
  if (window != cache.window || message == kWmNcCreate || message == kWmGetMinMaxInfo) {
    cache.window = 0;
    cache.length = 0;
    HITEM owner = TableOwner(ItemOfWindow(window));
    if (!owner) return FALSE;
    WORD len = 0;
    BYTE* table = ItemFindAttr(owner, DK_CLASS_MSGS, &len);
    if (!table) return FALSE;
    if (len > kClsMsgCacheBytes) return ClsMsgTableFind(table, len, message, action, offset, flags);
    std::memcpy(cache.table, table, len);
    cache.length = len;
    cache.window = window;
  }
  return ClsMsgTableFind(cache.table, cache.length, message, action, offset, flags);
}

void ClsFlushMessageCache() { cache = MessageCache{}; }

BOOL ClsFindInBases(HITEM item, ClsClassTest test, LPVOID data, ClsDuplicateReport report, BOOL byName) {
  if (!item || !test) return FALSE;
  Search s{test, data, report, byName, {}};
  if (ItemIsClassRef(item)) {
    HITEM cls = ClsClassOf(item, byName);
    return cls ? s.Run(cls, TRUE) : FALSE;
  }
  return s.Run(item, FALSE);
}
