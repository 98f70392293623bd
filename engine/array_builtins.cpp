/*
 * Gives the built-in registry access to array bounds through a table that ends with a zero entry.
 */
#include "engine/array_builtins.h"

#include "engine/arrays.h"

#include <cstring>

LONG TevQueryArrayBounds(WORD array, LONG* lower, LONG* upper) {
  BYTE type = 0;
  WORD size = 0;
  // ArrGetInfo writes nothing for an id not in use, so these zeros reach the caller.
  LONG lo = 0, hi = 0;
  LONG count = ArrGetInfo(array, &type, &size, &lo, &hi);
  // The receive temporaries lie at any offset of the evaluation frame.
  if (lower) std::memcpy(lower, &lo, sizeof lo);
  if (upper) std::memcpy(upper, &hi, sizeof hi);
  return count;
}

// Type 0 means an id not in use, which is refused before any resize.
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
