// Named properties of a window's item: set in design mode, read in either.
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "builtins/props_builtins.h"
#include "builtins/str_result.h"
#include "model/run_state.h"
#include "model/change_notify.h"
#include "model/data_records.h"
#include "model/grammar/data_kinds.h"
#include "model/outline.h"
#include "model/window_maps.h"
#include "windows/window_identity.h"

namespace {

HITEM ItemOf(HWND window) { return window && IsWindow(window) ? ItemOfWindow(window) : 0; }

bool ValidName(LPCSTR name) {
  if (!name || !*name) return false;
  // The scan stops one character past the limit, which is enough to tell a name that is too long
  // without reading on.
  size_t n = strnlen(name, kPropNameMax + 1);
  return n <= kPropNameMax && !std::memchr(name, ':', n);
}

// The record as its size record counts it, never past the stored bytes;
// false when the item has none.
bool ReadRecord(HITEM item, std::vector<BYTE>* bytes) {
  WORD size = 0;
  // A missing size record and a size of 0 both mean that the item has no properties.
  if (!ItemGetAttrDefault(item, kOwnTypeProperty, DK_CLASSPROPSSIZE, &size) || size == 0) return false;
  WORD stored = 0;
  const BYTE* data = ItemFindAttr(item, DK_CLASSPROPS, &stored);
  // One zero byte is added after the record, and callers take it off again with size() - 1 when
  // they parse.
  bytes->assign(static_cast<size_t>(size) + 1, 0);
  // Copies the smaller of the two sizes. With a size of 10 and 6 stored bytes, the last 4 stay
  // zero and are parsed as empty entries, which are skipped.
  if (data) std::memcpy(bytes->data(), data, stored < size ? stored : size);
  return true;
}

BOOL StoreRecord(HITEM item, const WndPropNode* list) {
  DWORD size = WndPropListSize(list);
  // The size record is a WORD, so a list of 65536 bytes or more is refused before anything is
  // stored.
  if (size > 0xFFFF) return FALSE;
  // At least one byte is allocated, so block.data() points at real storage even for an empty list.
  std::vector<BYTE> block(size ? size : 1, 0);
  WndPropListWrite(list, block.data());
  WORD size16 = static_cast<WORD>(size);
  if (!ItemStoreAttr(item, DK_CLASSPROPS, block.data(), size16)) return FALSE;
  if (!ItemSetAttr(item, kOwnTypeProperty, DK_CLASSPROPSSIZE, &size16, sizeof size16)) return FALSE;
  // The change is announced only after both the data and its size have been stored.
  ItemNotifyChanged(0, item, kOwnTypeProperty, FALSE);
  return TRUE;
}

// Parses the record, changes or adds one entry and writes the whole list back. An item without a
// record starts from an empty list.
BOOL SetIn(HITEM item, LPCSTR name, LPCSTR value) {
  std::vector<BYTE> bytes;
  WndPropNode* list = nullptr;
  if (ReadRecord(item, &bytes)) {
    bool failed = false;
    list = WndPropListParse(bytes.data(), static_cast<WORD>(bytes.size() - 1), &failed);
    if (failed) return FALSE;
  }
  WndPropNode* node = WndPropListFind(list, name);
  if (!node) {
    node = new (std::nothrow) WndPropNode;
    if (!node) {
      WndPropListFree(list);
      return FALSE;
    }
    node->name = name;
    // A new entry goes to the front of the list and so becomes the first in the stored record.
    node->next = list;
    list = node;
  }
  // An existing entry keeps the spelling of its name; only the value is replaced. An empty value
  // stays as an entry and doesn't remove the property.
  node->value = value;
  BOOL stored = StoreRecord(item, list);
  WndPropListFree(list);
  return stored;
}

BOOL GetIn(HITEM item, LPCSTR name, HSTRING* out) {
  std::vector<BYTE> bytes;
  if (!ReadRecord(item, &bytes)) {
    // With no record the caller still receives an empty string, along with FALSE.
    LibStrGive(out, std::string(), 0);
    return FALSE;
  }
  bool failed = false;
  WndPropNode* list = WndPropListParse(bytes.data(), static_cast<WORD>(bytes.size() - 1), &failed);
  if (failed) return FALSE;
  WndPropNode* node = WndPropListFind(list, name);
  // The value is copied before the list that owns it is freed.
  std::string value = node ? node->value : std::string();
  WndPropListFree(list);
  LibStrGive(out, value, 0);
  // The result tells a property with an empty value (TRUE) from one that doesn't exist (FALSE),
  // since both give an empty string.
  return node ? TRUE : FALSE;
}

}  // namespace

BOOL WndPropListSet(HWND window, LPCSTR name, LPCSTR value) {
  // Refuses windows in run mode. A null window fails in either case, because ItemOf gives 0 for
  // it.
  if (!window ? RunState.running : WndIsRunMode(window)) return FALSE;
  HITEM item = ItemOf(window);
  if (!item || !ValidName(name)) return FALSE;
  if (!value) value = "";
  // The length is measured only up to one past the limit, so 32000 characters pass and 32001 are
  // refused.
  if (strnlen(value, kPropValueMax + 1) > kPropValueMax) return FALSE;
  return OutlCall(OutlOfWindow(window), SetIn, item, name, value);
}

BOOL WndPropListGet(HWND window, LPCSTR name, HSTRING* out) {
  HITEM item = ItemOf(window);
  // Returns without touching *out. The name isn't validated as it is when setting: one with a
  // colon simply matches nothing, because parsed names end at the first colon.
  if (!item || !out || !name) return FALSE;
  return OutlCall(OutlOfWindow(window), GetIn, item, name, out);
}

BOOL TevWindowSetProperty(HWND window, LPCSTR name, LPCSTR value) { return WndPropListSet(window, name, value); }
BOOL TevWindowGetProperty(HWND window, LPCSTR name, HSTRING* out) { return WndPropListGet(window, name, out); }
