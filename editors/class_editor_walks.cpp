// Outline walk callbacks of the class dialogs: counting the items of a
// type that have a value, and collecting the class child references of a
// class made from an object while its own objects get their keys.
#include "editors/class_editor.h"

#include "model/data_records.h"
#include "model/grammar/item_type_grammar.h"
#include "model/item_record.h"
#include "model/memory.h"
#include "model/value_text.h"
#include "platform/kernel/bytes.h"

namespace {

constexpr DWORD kEntryBytes = 4;
constexpr DWORD kFirstBytes = 8;

// Room for one more entry: the first block, or one entry more when full.
bool make_room(OedClassChildList* list) {
  DWORD need = (list->count + 1u) * kEntryBytes;
  if (!list->array) {
    list->array = static_cast<LPBYTE>(MemAllocFar(kFirstBytes));
    return list->array != nullptr;
  }
  if (MemFarSize(list->array) >= need) return true;
  LPVOID grown = MemFarReAlloc(list->array, need);
  if (!grown) return false;
  list->array = static_cast<LPBYTE>(grown);
  return true;
}

}  // namespace

BOOL OedCountValuedItems(HITEM item, LPVOID data) {
  auto* record = static_cast<OedValuedItemCount*>(data);
  if (!record) return FALSE;
  if (item && ItemGetType(item) == record->type) {
    int len = 0, lines = 0;
    LPCSTR text = ItemGetValueText(item, kOwnTypeProperty, FALSE, &len, &lines);
    if (text && len > 0) {
      ++record->count;
      record->found = TRUE;
    }
  }
  return record->found;
}

BOOL OedCollectClassChildren(HITEM item, LPVOID data) {
  auto* list = static_cast<OedClassChildList*>(data);
  if (!list || !item) return TRUE;
  if (!ItemIsClassChildRef(item)) {
    ClsAssignChildKey(item);
    return TRUE;
  }
  // A reference left out would stay in the class: stop the walk instead.
  if (!make_room(list)) return FALSE;
  tarn::put32(list->array + list->count * kEntryBytes, item);
  ++list->count;
  return TRUE;
}

HITEM OedClassChildAt(const OedClassChildList* list, int index) {
  if (!list || !list->array || index < 0 || index >= list->count) return 0;
  return tarn::get32(list->array + index * kEntryBytes);
}

void OedFreeClassChildren(OedClassChildList* list) {
  if (!list) return;
  if (list->array) MemFarFree(list->array);
  list->array = nullptr;
  list->count = 0;
}
