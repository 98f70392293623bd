// The small-integer fast path of Number arithmetic: a Number that is a
// whole value of at most 15 digits is read and written directly, giving the
// same bytes as the number library; everything else goes to the library.
#pragma once

#include <cstdint>

#include "platform/numlib/number.h"

// The value when n is a canonical whole Number of at most 15 digits.
bool NumFastRead(const NUMBER* n, int64_t* out);
// Writes v (any value but INT64_MIN) in the library's one encoding.
void NumFastWrite(NUMBER* n, int64_t v);
