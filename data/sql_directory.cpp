// Database directories into a String array: the names the client lists,
// elements 0 .. n-1, the array grown as they come.
#include <cstring>

#include "data/client_api.h"
#include "data/sql_builtins.h"
#include "engine/arrays.h"
#include "model/string_handles.h"
#include "platform/kernel/bytes.h"

namespace {

constexpr WORD kListBytes = 500;

// The list is a run of zero-terminated names closed by an empty one: "A", "BC", "" fills elements
// 0 and 1.
BOOL FillArray(const char* list, WORD id) {
  LONG lower = 0, upper = 0;
  // A fixed array is first cut to the single element 0; a dynamic one keeps its bounds and is not
  // resized in the loop.
  if (ArrGetInfo(id, nullptr, nullptr, &lower, &upper) && upper != kArrDynamic) ArrSetBounds(id, 0, 0);
  ArrGetInfo(id, nullptr, nullptr, &lower, &upper);
  LONG index = 0;
  for (const char* name = list; *name && name < list + kListBytes; name += std::strlen(name) + 1, ++index) {
    // Grows in steps: at index 1 with upper 0 the new upper bound is 11, so the next growth comes
    // at index 12.
    if (upper != kArrDynamic && index > upper) {
      upper = index + 10;
      if (!ArrSetBounds(id, lower, upper)) return FALSE;
    }
    DWORD n = static_cast<DWORD>(std::strlen(name) + 1);
    HSTRING s = HstrCreate(n);
    if (!s || !HstrAssign(s, name, n)) return FALSE;
    // This reference belongs to the array element; it is given back if the element cannot be
    // stored.
    HstrAddRef(s);
    BYTE old[4] = {};
    WORD length = 4;
    if (ArrGetElement(&length, old, index, id) && length == 4)
      if (HSTRING previous = tarn::get32(old)) HstrRelease(previous);
    BYTE slot[4];
    tarn::put32(slot, s);
    if (!ArrPutElement(4, slot, index, id)) {
      HstrRelease(s);
      return FALSE;
    }
  }
  // Trims the spare elements: three names end with bounds 0 to 2.
  return ArrSetBounds(id, 0, index - 1);
}

}  // namespace

BOOL SqlXDirectory(LONG number, LONG array) {
  // The extra byte stays zero, so the last name ends even if the client fills all 500.
  char list[kListBytes + 1] = {};
  if (DbApi().ListDatabases(static_cast<WORD>(number), list, kListBytes)) return FALSE;
  return FillArray(list, static_cast<WORD>(array));
}

BOOL SqlDirectoryByName(LPCSTR server, LONG array) {
  char list[kListBytes + 1] = {};
  if (DbApi().ListDatabasesOn(server ? server : "", list, kListBytes)) return FALSE;
  return FillArray(list, static_cast<WORD>(array));
}
