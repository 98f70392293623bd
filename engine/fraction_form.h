// The register form of a statement of Numbers with decimal places: every
// value m × 10^-scale in 64 bits (engine/number_fast.h), so sums,
// differences and products are exact and equal the library's results. An
// operation whose result does not fit, or an operand not of the form, gives
// up having changed nothing, and the statement runs the ordinary way. The
// list keeps such values of its variables in this form between statements,
// as it keeps whole ones.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/flat_expr.h"
#include "engine/number_fast.h"

enum FracOpCode : BYTE { FR_GET, FR_CONST, FR_ADD, FR_SUB, FR_MUL };

struct FracOp {
  BYTE code;
  BYTE a, b;  // operand operations
  BYTE var;   // FR_GET's variable
  int scale;  // FR_CONST's value, m × 10^-scale
  int64_t m;
};

// How the statement ends: a store, a Return, a comparison, or the truth of
// its last operation.
enum FracEnd : BYTE { FE_STORE, FE_RETURN, FE_COMPARE, FE_TRUTH };

struct FracCode {
  bool ok = false;
  std::vector<FracOp> ops;
  BYTE end = FE_TRUTH;
  BYTE a = 0, b = 0;  // the end's operand operations
  BYTE order = 0;     // FE_COMPARE's answers: 1 less, 2 equal, 4 greater
  BYTE var = 0;       // FE_STORE's variable
};

// The form of a flat block whose operations are all variable reads,
// constants, sums, differences and products, ending in one store, Return
// or comparison; var names each operation's variable of the list (0xFF
// none). ok stays false for any other block.
FracCode FracBuild(const FlatExpr& flat, const BYTE* block, const std::vector<BYTE>& var);

// The value in the form with no trailing zeros after the point, as its
// 13-byte form has them.
inline void FracTrim(int64_t* m, int* scale) {
  if (*m == 0) {
    *scale = 0;
    return;
  }
  while (*scale > 0 && *m % 10 == 0) {
    *m /= 10;
    --*scale;
  }
}

// Compares by the order mask; false in *known when the values cannot be
// brought to one scale in 64 bits.
inline bool FracOrder(BYTE order, int64_t x, int sx, int64_t y, int sy, bool* known) {
  *known = numfast::Align(&x, &sx, &y, &sy);
  return (order & (x < y ? 1 : x == y ? 2 : 4)) != 0;
}
