// The register form of a statement of Numbers with decimal places: every
// value m × 10^-scale in 64 bits (engine/number_fast.h), so sums,
// differences and products are exact and equal the library's results. A
// value not of the form (22 digits, NULL, a date) or a result that does not
// fit is carried in its 13-byte form instead, and the library computes
// with it, as the flat form would. The list keeps values of the form of its
// variables so between statements, as it keeps whole ones.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/flat_expr.h"
#include "engine/number_fast.h"

// FR_BYTES: a constant not of the form, as its bytes.
enum FracOpCode : BYTE { FR_GET, FR_CONST, FR_BYTES, FR_ADD, FR_SUB, FR_MUL };

struct FracOp {
  BYTE code;
  BYTE a, b;  // operand operations
  BYTE var;   // FR_GET's variable
  int scale;  // FR_CONST's value, m × 10^-scale; FR_BYTES': m indexes bytes
  int64_t m;
};

// How the statement ends: a store, a Return, a comparison, or the truth of
// its last operation.
enum FracEnd : BYTE { FE_STORE, FE_RETURN, FE_COMPARE, FE_TRUTH };

// Stores of the common shapes, run as one step from the held values:
// v = x + y × k and v = x + k (a difference of k as the sum of -k, exact
// alike), the constant k of the form.
enum FracFusedShape : BYTE { FF_NONE, FF_MUL_ADD, FF_ADD };

struct FracCode {
  bool ok = false;
  std::vector<FracOp> ops;
  std::vector<NUMBER> bytes;  // the constants not of the form
  BYTE end = FE_TRUTH;
  BYTE a = 0, b = 0;  // the end's operand operations
  BYTE order = 0;     // FE_COMPARE's answers: 1 less, 2 equal, 4 greater
  BYTE var = 0;       // FE_STORE's variable
  BYTE fused = FF_NONE;
  BYTE fx = 0, fy = 0;  // the fused shape's variables
  int ks = 0;           // its constant, km × 10^-ks
  int64_t km = 0;
};

// The form of a flat block whose operations are all variable reads,
// constants, sums, differences and products, ending in one store, Return
// or comparison (tried when the register form of whole Numbers gives up
// or does not apply); var names each operation's variable of the list
// (0xFF none). ok stays false for any other block.
FracCode FracBuild(const FlatExpr& flat, const BYTE* block, const std::vector<BYTE>& var);

// x + y × k of the form, as the product then the sum give it; false when
// either does not fit.
inline bool FracMulAdd(int64_t x, int sx, int64_t y, int sy, int64_t k, int sk, int64_t* z, int* sz) {
  int64_t p;
  int sp;
  return NumScaledProduct(y, sy, k, sk, &p, &sp) && NumScaledSum(x, sx, p, sp, z, sz);
}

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
