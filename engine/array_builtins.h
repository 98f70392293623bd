// The built-ins of the array store: TevQueryArrayBounds and
// TevSetArrayBounds, a family of the built-in registry.
#pragma once

#include "engine/builtin_family.h"

// The bounds of an array and its element count (0 for a dynamic array
// that holds nothing, and for an id not in use, whose bounds read 0).
LONG TevQueryArrayBounds(WORD array, LONG* lower, LONG* upper);
// Resizes an array (upper -1 empties a dynamic one).
BOOL TevSetArrayBounds(WORD array, LONG lower, LONG upper);

const LibBuiltin* RunArrayBuiltinTable();
