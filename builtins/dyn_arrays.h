// The built-ins that reach the array store directly: dynamic arrays made
// and freed by number, texts stored as String elements, and the sum,
// average, maximum and minimum of a Number array.
#pragma once

#include "platform/kernel/wintypes.h"

// The language's DT_ constants of the element kinds.
constexpr LONG kDtDateTime = 2, kDtNumber = 3, kDtString = 5, kDtLongString = 7;

// A dynamic array (lower bound 0, no upper bound) of Numbers, Date/Time
// values or Strings; 0 for any other type or when it cannot be made.
LONG LibDynArrayCreate(LONG type);
BOOL LibDynArrayFree(LONG id);
// Stores a new string holding length bytes of text as the element,
// releasing the element's old string. FALSE for an array of another kind.
BOOL LibArrayPutText(LONG id, LONG index, LPCSTR text, DWORD length);

// Over the elements from the lower to the upper bound, stopping at the
// first that cannot be read; the answer is written into result. The sum
// of an empty array or of one that holds no Numbers is 0, and so are the
// maximum and minimum; the average of no elements is the sum.
BYTE* TevArraySum(LONG id, BYTE* result);
BYTE* TevArrayAvg(LONG id, BYTE* result);
BYTE* TevArrayMax(LONG id, BYTE* result);
BYTE* TevArrayMin(LONG id, BYTE* result);
