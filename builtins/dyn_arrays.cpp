#include "builtins/dyn_arrays.h"

#include "builtins/string_buffers.h"
#include "engine/arrays.h"
#include "platform/kernel/bytes.h"

namespace {

WORD IdOf(LONG id) { return static_cast<WORD>(id); }

bool InUse(LONG id) {
  BYTE type = 0;
  WORD size = 0;
  LONG lower = 0, upper = 0;
  ArrGetInfo(IdOf(id), &type, &size, &lower, &upper);
  return id > 0 && id <= 0xFFFF && type != 0;
}

}  // namespace

LONG LibDynArrayCreate(LONG type) {
  switch (type) {
    case kDtNumber: return ArrCreate(13, 0, kArrDynamic, ARR_NUMBER, 0);
    case kDtDateTime: return ArrCreate(13, 0, kArrDynamic, ARR_DATE, 0);
    case kDtString:
    case kDtLongString: return ArrCreate(4, 0, kArrDynamic, ARR_STRING, 0);
    default: return 0;
  }
}

BOOL LibDynArrayFree(LONG id) { return InUse(id) ? ArrFree(IdOf(id)) : FALSE; }

BOOL LibArrayPutText(LONG id, LONG index, LPCSTR text, DWORD length) {
  if (!InUse(id) || ArrGetType(IdOf(id)) != ARR_STRING) return FALSE;
  WORD got = 4;
  BYTE old[4] = {};
  if (!ArrGetElement(&got, old, index, IdOf(id))) return FALSE;  // outside a fixed array
  HSTRING h = LibStrFromText(text ? text : "", length);
  if (!h) return FALSE;
  HstrAddRef(h);
  BYTE slot[4];
  tarn::put32(slot, h);
  if (!ArrPutElement(4, slot, index, IdOf(id))) {
    HstrRelease(h);
    return FALSE;
  }
  // The element's old string loses the reference the element held.
  if (got == 4)
    if (HSTRING prev = tarn::get32(old)) HstrRelease(prev);
  return TRUE;
}
