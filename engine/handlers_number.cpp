// Number arithmetic and truth: whole values of up to 15 digits whose
// result fits 64 bits take the fast path, values of few decimal places the
// scaled one, the rest goes through the tools library.
#include <cstdint>
#include "engine/evaluator.h"
#include "engine/fatal_error.h"
#include "engine/number_fast.h"
#include "engine/opcode_table.h"
#include "engine/tools_library.h"

namespace {

const NUMBER* Num(const BYTE* node, int slot) {
  return reinterpret_cast<const NUMBER*>(RunNodeValue(CmpNodeOperand(node, slot)));
}
NUMBER* Result(const BYTE* node) { return reinterpret_cast<NUMBER*>(RunNodeResult(node)); }

void SetTruth(const BYTE* node, bool truth) { NumFastWrite(Result(node), truth ? 1 : 0); }

template <class Fast, class Scaled, class Slow>
void Arithmetic(const BYTE* node, Fast fast, Scaled scaled, Slow slow) {
  const NUMBER* a = Num(node, 0);
  const NUMBER* b = Num(node, 1);
  int64_t x, y;
  int64_t r64;
  if (NumFastRead(a, &x) && NumFastRead(b, &y) && fast(x, y, &r64)) {
    NumFastWrite(Result(node), r64);
    return;
  }
  NUMBER r;
  if (!scaled(&r, a, b)) slow(&r, a, b);
  *Result(node) = r;
}

void Plus(const BYTE* node) {
  Arithmetic(
      node, [](int64_t x, int64_t y, int64_t* r) { return !__builtin_add_overflow(x, y, r); }, NumScaledAdd,
      Tools().add);
}
void Subtract(const BYTE* node) {
  Arithmetic(
      node, [](int64_t x, int64_t y, int64_t* r) { return !__builtin_sub_overflow(x, y, r); }, NumScaledSubtract,
      Tools().subtract);
}
void Times(const BYTE* node) {
  Arithmetic(
      node, [](int64_t x, int64_t y, int64_t* r) { return !__builtin_mul_overflow(x, y, r); }, NumScaledMultiply,
      Tools().multiply);
}

void Divide(const BYTE* node) {
  const NUMBER* a = Num(node, 0);
  const NUMBER* b = Num(node, 1);
  NUMBER r;
  if (Tools().isNull(b) || Tools().isZero(b)) {
    Tools().setNull(Result(node));  // the harmless result, whatever the answer
    RunFatalError(kErrDivisionByZero, FALSE);
    return;
  }
  int64_t x, y;
  // The fast path only where the machine's division is defined: a value
  // that isZero does not see as 0 may still read as 0, and the smallest
  // integer by -1 overflows.
  if (NumFastRead(a, &x) && NumFastRead(b, &y) && y != 0 && !(y == -1 && x == INT64_MIN) && x % y == 0) {
    NumFastWrite(Result(node), x / y);
    return;
  }
  Tools().divide(&r, a, b);
  *Result(node) = r;
}

void Negate(const BYTE* node) {
  NUMBER r = *Num(node, 0);
  Tools().negate(&r);
  *Result(node) = r;
}

void Not(const BYTE* node) { SetTruth(node, RunIsFalse(CmpNodeOperand(node, 0))); }

// The evaluator stopped at the first operand that decides, so the scan
// stops there too and never reads a slot that was not evaluated.
void Or(const BYTE* node) {
  int n = NodeOperandCount(node);
  bool truth = false;
  for (int i = 0; i < n && !truth; ++i) truth = !RunIsFalse(CmpNodeOperand(node, i));
  SetTruth(node, truth);
}
void And(const BYTE* node) {
  int n = NodeOperandCount(node);
  bool truth = n > 0;
  for (int i = 0; i < n && truth; ++i) truth = !RunIsFalse(CmpNodeOperand(node, i));
  SetTruth(node, truth);
}

// Bitwise on the values as unsigned 32-bit integers; a value that is no
// such integer (NULL, negative, too large) counts as 0.
template <class Op>
void Bitwise(const BYTE* node, Op op) {
  uint32_t x = 0, y = 0;
  if (Tools().toULong(Num(node, 0), &x) != NUM_OK) x = 0;
  if (Tools().toULong(Num(node, 1), &y) != NUM_OK) y = 0;
  Tools().fromULong(Result(node), op(x, y));
}
void LogicalAnd(const BYTE* node) { Bitwise(node, [](uint32_t x, uint32_t y) { return x & y; }); }
void LogicalOr(const BYTE* node) { Bitwise(node, [](uint32_t x, uint32_t y) { return x | y; }); }

}  // namespace

void RunSetNumberHandlers() {
  RunSetOpcode(OP_PLUS, Plus, 0, 0, 0, 0);
  RunSetOpcode(OP_SUBTRACT, Subtract, 0, 0, 0, 0);
  RunSetOpcode(OP_TIMES, Times, 0, 0, 0, 0);
  RunSetOpcode(OP_DIVIDE, Divide, 0, 0, 0, 0);
  RunSetOpcode(OP_NEGATE, Negate, 0, 0, 0, 0);
  RunSetOpcode(OP_NOT, Not, 0, 0, 0, 0);
  RunSetOpcode(OP_OR, Or, 0, 0, 0, 0);
  RunSetOpcode(OP_AND, And, 0, 0, 0, 0);
  RunSetOpcode(OP_LOGICALAND, LogicalAnd, 0, 0, 0, 0);
  RunSetOpcode(OP_LOGICALOR, LogicalOr, 0, 0, 0, 0);
}
