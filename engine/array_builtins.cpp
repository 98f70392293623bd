#include "engine/array_builtins.h"

#include "engine/arrays.h"

LONG TevQueryArrayBounds(WORD array, LONG* lower, LONG* upper) {
  BYTE type = 0;
  WORD size = 0;
  LONG lo = 0, hi = 0;
  LONG count = ArrGetInfo(array, &type, &size, &lo, &hi);
  if (lower) *lower = lo;
  if (upper) *upper = hi;
  return count;
}

BOOL TevSetArrayBounds(WORD array, LONG lower, LONG upper) {
  return ArrGetType(array) != 0 && ArrSetBounds(array, lower, upper);
}

const LibBuiltin* RunArrayBuiltinTable() {
  static const LibBuiltin kTable[] = {
      {365, "TevQueryArrayBounds", reinterpret_cast<LIBPROC>(TevQueryArrayBounds)},
      {379, "TevSetArrayBounds", reinterpret_cast<LIBPROC>(TevSetArrayBounds)},
      {0, nullptr, nullptr},
  };
  return kTable;
}
