// Number and Date/Time values as the built-ins receive and answer them: the
// 13 bytes by address, a result written into the caller's result buffer.
#pragma once

#include <cstring>

#include "platform/numlib/number.h"

inline NUMBER LibNumberAt(const BYTE* bytes) {
  NUMBER n{};
  if (bytes) std::memcpy(n.b, bytes, NUMBER_SIZE);
  return n;
}

// Writes the value into the result buffer and answers the buffer.
inline BYTE* LibNumberResult(BYTE* result, const NUMBER& n) {
  if (result) std::memcpy(result, n.b, NUMBER_SIZE);
  return result;
}

inline BYTE* LibNullResult(BYTE* result) {
  NUMBER n;
  NumSetNull(&n);
  return LibNumberResult(result, n);
}

inline BYTE* LibLongResult(BYTE* result, int32_t v) {
  NUMBER n;
  NumFromLong(&n, v);
  return LibNumberResult(result, n);
}

// The whole part of a Number argument; FALSE for NULL or a value beyond 32
// bits.
inline BOOL LibNumberToLong(const BYTE* bytes, LONG* out) {
  NUMBER n = LibNumberAt(bytes);
  int32_t v = 0;
  if (NumIsNull(&n) || NumToLong(&n, &v) != NUM_OK) return FALSE;
  *out = v;
  return TRUE;
}
