/*
 * Number arrays are reduced to one value, and String elements are replaced with their reference
 * counts kept right. The aggregates first get the bounds through NumberCount, which gives 0 for an
 * unused id or another element type, then walk the elements with ReadNumber and do the arithmetic
 * through the tools library. Results are copied as raw Number bytes into the caller's buffer,
 * which must hold NUMBER_SIZE bytes.
 */
#include "builtins/dyn_arrays.h"

#include <cstring>

#include "builtins/string_buffers.h"
#include "engine/arrays.h"
#include "engine/tools_library.h"
#include "platform/kernel/bytes.h"

namespace {

WORD IdOf(LONG id) { return static_cast<WORD>(id); }

bool InUse(LONG id) {
  BYTE type = 0;
  WORD size = 0;
  LONG lower = 0, upper = 0;
  ArrGetInfo(IdOf(id), &type, &size, &lower, &upper);
  // The test on the full LONG guards the cut made by IdOf: 65537 would become 1 and pass for that
  // array. Type 0 means that no array has the id.
  return id > 0 && id <= 0xFFFF && type != 0;
}

// The element count of a Number array, 0 for any other.
LONG NumberCount(LONG id, LONG* lower, LONG* upper) {
  if (!InUse(id)) return 0;
  BYTE type = 0;
  LONG count = ArrGetInfo(IdOf(id), &type, nullptr, lower, upper);
  return type == ARR_NUMBER ? count : 0;
}

bool ReadNumber(LONG id, LONG index, NUMBER* n) {
  WORD got = NUMBER_SIZE;
  if (!ArrGetElement(&got, n->b, index, IdOf(id))) return false;
  // An element can be shorter than a full Number; the tail is cleared so that no leftover stack
  // bytes enter the arithmetic.
  if (got < NUMBER_SIZE) std::memset(n->b + got, 0, NUMBER_SIZE - got);
  return true;
}

BYTE* Put(BYTE* result, const NUMBER& n) {
  std::memcpy(result, n.b, NUMBER_SIZE);
  return result;
}

BYTE* Zero(BYTE* result) {
  NUMBER zero;
  Tools().fromShort(&zero, 0);
  return Put(result, zero);
}

// The sum and the element count it was taken over.
NUMBER Sum(LONG id, LONG* count) {
  LONG lower = 0, upper = 0;
  *count = NumberCount(id, &lower, &upper);
  NUMBER sum;
  Tools().fromShort(&sum, 0);
  // The test of count matters when the array is refused: the bounds are then still 0 and 0, and
  // the loop would try to read element 0.
  for (LONG i = lower; *count > 0 && i <= upper; ++i) {
    NUMBER n;
    if (!ReadNumber(id, i, &n)) break;
    Tools().add(&sum, &sum, &n);
  }
  return sum;
}

// The element that every later one must exceed (sign 1) or undercut (-1).
BYTE* Extreme(LONG id, int sign, BYTE* result) {
  LONG lower = 0, upper = 0;
  if (NumberCount(id, &lower, &upper) <= 0) return Zero(result);
  NUMBER best;
  if (!ReadNumber(id, lower, &best)) return Zero(result);
  for (LONG i = lower + 1; i <= upper; ++i) {
    NUMBER n;
    if (!ReadNumber(id, i, &n)) break;
    // For 3, 7, 5 and sign 1, best goes from 3 to 7 and stays there, since 5 compares as -1. An
    // equal element does not replace best.
    if (Tools().compare(&n, &best) == sign) best = n;
  }
  return Put(result, best);
}

}  // namespace

BYTE* TevArraySum(LONG id, BYTE* result) {
  LONG count = 0;
  return Put(result, Sum(id, &count));
}

BYTE* TevArrayAvg(LONG id, BYTE* result) {
  LONG count = 0;
  NUMBER sum = Sum(id, &count);
  if (count == 0) return Put(result, sum);
  NUMBER divisor, average;
  Tools().fromLong(&divisor, count);
  // When the division fails, the undivided sum is the answer.
  if (Tools().divide(&average, &sum, &divisor) != NUM_OK) return Put(result, sum);
  return Put(result, average);
}

BYTE* TevArrayMax(LONG id, BYTE* result) { return Extreme(id, 1, result); }
BYTE* TevArrayMin(LONG id, BYTE* result) { return Extreme(id, -1, result); }

LONG LibDynArrayCreate(LONG type) {
  switch (type) {
    // Number and Date/Time elements take 13 bytes each; a String element takes 4, the size of its
    // handle.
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
  // The old handle is read before the store overwrites it, as it must be released afterwards.
  WORD got = 4;
  BYTE old[4] = {};
  if (!ArrGetElement(&got, old, index, IdOf(id))) return FALSE;  // outside a fixed array
  HSTRING h = LibStrFromText(text ? text : "", length);
  if (!h) return FALSE;
  // This reference belongs to the element; if the store fails it is given back, which leaves the
  // old element untouched.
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
