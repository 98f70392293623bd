/*
 * Translates a flat expression block into operations on scaled 64-bit values plus a description of
 * how the statement ends. FracBuild goes through the block once and keeps each value operation at
 * its old position, so operand indexes carry over unchanged. A closing store, Return or comparison
 * becomes fields of the result instead of an operation. Any early return leaves ok false, and the
 * partly filled result must then not be run. A completed store is finally offered to FuseStore,
 * which adds a one-step shape while the full operation list stays available.
 */
#include "engine/fraction_form.h"

#include "compiler/code_block.h"
#include "engine/opcode_table.h"

namespace {

constexpr BYTE kNoVar = 0xFF;

// The constant of operation j, negated for a difference: false when j is
// no constant of the form.
bool ConstOf(const FracCode& fc, BYTE j, bool negate, FracCode* out) {
  const FracOp& op = fc.ops[j];
  if (op.code != FR_CONST) return false;
  out->km = negate ? -op.m : op.m;
  out->ks = op.scale;
  return true;
}

// The fused shape of a store, when it is one: x + y × k, y × k + x,
// x - y × k, x + k, k + x, x - k (a product of y and k in either order).
void FuseStore(FracCode* fc) {
  const std::vector<FracOp>& ops = fc->ops;
  const FracOp& root = ops[fc->a];
  if (root.code != FR_ADD && root.code != FR_SUB) return;
  const bool sub = root.code == FR_SUB;
  // The first pass takes the left operand as x and the right as the term; the second swaps them,
  // which finds k + x and y × k + x.
  for (int swap = 0; swap < (sub ? 1 : 2); ++swap) {  // a difference does not commute
    const BYTE xj = swap ? root.b : root.a;
    const BYTE tj = swap ? root.a : root.b;
    if (ops[xj].code != FR_GET) continue;
    const FracOp& t = ops[tj];
    if (t.code == FR_CONST) {
      // A subtracted constant is stored negated so that one shape serves both signs: x - 2.5 with
      // k held as 25 at scale 1 gives km -25, ks 1.
      ConstOf(*fc, tj, sub, fc);
      fc->fx = ops[xj].var;
      fc->fused = FF_ADD;
      return;
    }
    if (t.code != FR_MUL) continue;
    for (int w = 0; w < 2; ++w) {
      const BYTE yj = w ? t.b : t.a;
      const BYTE kj = w ? t.a : t.b;
      // Tries the product in both orders. ConstOf writes km and ks only when it finds a constant,
      // so a failed order leaves them alone.
      if (ops[yj].code != FR_GET || !ConstOf(*fc, kj, sub, fc)) continue;
      fc->fx = ops[xj].var;
      fc->fy = ops[yj].var;
      fc->fused = FF_MUL_ADD;
      return;
    }
  }
}

}  // namespace

FracCode FracBuild(const FlatExpr& flat, const BYTE* block, const std::vector<BYTE>& var) {
  FracCode fc;
  const std::vector<FlatOp>& ops = flat.ops;
  if (ops.empty() || ops.size() > kFlatMaxOps) return fc;
  const size_t last = ops.size() - 1;
  for (size_t k = 0; k < ops.size(); ++k) {
    const FlatOp& op = ops[k];
    FracOp f{};
    f.a = static_cast<BYTE>(op.a);
    f.b = static_cast<BYTE>(op.b);
    switch (op.kind) {
      case FK_CONST: {
        const NUMBER* n = reinterpret_cast<const NUMBER*>(block + NodeResultOffset(op.node));
        f.code = FR_CONST;
        // A constant that does not fit the scaled form is kept whole in bytes, and m becomes its
        // index there: 0 for the first, 1 for the next.
        if (!NumScaledRead(n, &f.m, &f.scale)) {
          f.code = FR_BYTES;
          f.m = static_cast<int64_t>(fc.bytes.size());
          fc.bytes.push_back(*n);
        }
        break;
      }
      case FK_GETNUM:
        if (var[k] == kNoVar) return fc;
        f.code = FR_GET;
        f.var = var[k];
        break;
      case FK_PLUS: f.code = FR_ADD; break;
      case FK_SUBTRACT: f.code = FR_SUB; break;
      case FK_TIMES: f.code = FR_MUL; break;
      case FK_PUTNUM:
        // A store is accepted only as the last operation. The continue skips the push, so ops
        // holds values only.
        if (k != last || var[k] == kNoVar) return fc;
        fc.end = FE_STORE;
        fc.var = var[k];
        fc.a = f.a;
        continue;
      case FK_RETNUM:
        if (k != last) return fc;
        fc.end = FE_RETURN;
        fc.a = f.a;
        continue;
      case FK_COMPARE: {
        if (k != last) return fc;
        const OpcodeEntry& o = OpcodeTable[op.opcode];
        fc.end = FE_COMPARE;
        // Packs the opcode's three answers into one mask: less-or-equal gives 1 | 2 = 3.
        fc.order = static_cast<BYTE>((o.less ? 1 : 0) | (o.equal ? 2 : 0) | (o.greater ? 4 : 0));
        fc.a = f.a;
        fc.b = f.b;
        continue;
      }
      default: return fc;
    }
    // A block that ends in a plain value has no closing operation, so the truth of that value is
    // its result.
    if (k == last) {
      fc.end = FE_TRUTH;
      fc.a = static_cast<BYTE>(k);
    }
    fc.ops.push_back(f);
  }
  fc.ok = true;
  if (fc.end == FE_STORE) FuseStore(&fc);
  return fc;
}
