/*
 * Translates a statement's planned operations into slot-addressed ones in a single forward pass.
 * Reads and constants add no operation: they only resolve to a slot, which later operations look
 * up by the index of the operation that made the operand. A store or Return must come last and
 * closes the form; otherwise the last value becomes the statement's truth. The constant pool
 * belongs to the caller and only grows here, so slots handed out earlier keep their meaning.
 */
#include "engine/register_form.h"

namespace {

// Equal constants share one slot. With 5 and 7 in the pool, another 7 gets slot 32 + 1 = 33 and a
// new 9 is appended as slot 34. False means all 96 places are taken; the pool is then unchanged.
bool ConstSlot(int64_t v, std::vector<int64_t>* consts, BYTE* slot) {
  for (size_t i = 0; i < consts->size(); ++i)
    if ((*consts)[i] == v) {
      *slot = static_cast<BYTE>(kRegVars + i);
      return true;
    }
  if (consts->size() >= size_t(kRegConsts)) return false;
  consts->push_back(v);
  *slot = static_cast<BYTE>(kRegVars + consts->size() - 1);
  return true;
}

}  // namespace

// An operand must stand before its user in ops, since slot[k] is filled only when the pass reaches
// k. A refusal returns a fresh RegCode, but constants already added stay in the pool.
RegCode RegBuild(const std::vector<WholeOp>& ops, const std::vector<BYTE>& wholeArgs,
                 std::vector<int64_t>* consts, std::vector<BYTE>* slotOf) {
  RegCode rc;
  if (ops.empty()) return rc;
  std::vector<BYTE>& slot = *slotOf;
  slot.assign(ops.size(), 0);
  int temp = kRegFirstTemp;
  for (size_t k = 0; k < ops.size(); ++k) {
    const WholeOp& w = ops[k];
    const bool last = k + 1 == ops.size();
    switch (w.kind) {
      case FK_CONST:
        if (!ConstSlot(w.value, consts, &slot[k])) return RegCode{};
        continue;
      case FK_GETNUM:
        if (w.var >= kRegVars) return RegCode{};
        slot[k] = w.var;
        rc.reads |= 1u << w.var;
        continue;
      case FK_PUTNUM:
        if (!last || w.var >= kRegVars) return RegCode{};
        rc.end = RE_STORE;
        rc.var = w.var;
        rc.a = slot[w.a];
        rc.writes |= 1u << w.var;
        // The last operation can write the variable itself: nothing after
        // it can give up.
        if (!rc.ops.empty() && rc.ops.back().dst == rc.a && rc.a >= kRegFirstTemp && rc.ops.back().code != RO_CALL) {
          // For a sum of variables 0 and 1 stored in variable 2, the addition first got slot 128;
          // now it writes slot 2 directly.
          rc.ops.back().dst = w.var;
          rc.a = w.var;
        }
        rc.ok = true;
        // The shift binds before the or: reading variables 0 and 1 and storing 2 gives
        // 0x0000000400000003.
        rc.need = rc.reads | uint64_t{rc.writes | rc.handles} << 32;
        return rc;
      case FK_RETNUM:
        if (!last) return RegCode{};
        rc.end = RE_RETURN;
        rc.a = slot[w.a];
        rc.ok = true;
        rc.need = rc.reads | uint64_t{rc.writes | rc.handles} << 32;
        return rc;
      case FK_ARRAY:
        if (w.var != kRegNoVar) {
          if (w.var >= kRegVars) return RegCode{};
          rc.handles |= 1u << w.var;
        }
        if (!w.store) break;
        if (!last) return RegCode{};
        rc.end = RE_ELEMENT;
        // Operation b made the value and operation a the index, so the two cross over here.
        rc.a = slot[w.b];
        rc.b = slot[w.a];
        rc.var = w.var;
        rc.array = w.array;
        rc.ok = true;
        rc.need = rc.reads | uint64_t{rc.writes | rc.handles} << 32;
        return rc;
      default: break;
    }
    RegOp op{};
    switch (w.kind) {
      case FK_PLUS: op.code = RO_ADD; break;
      case FK_SUBTRACT: op.code = RO_SUB; break;
      case FK_TIMES: op.code = RO_MUL; break;
      case FK_COMPARE:
        op.code = RO_CMP;
        op.order = w.order;
        break;
      case FK_BUILTIN:
        op.code = RO_BUILTIN;
        op.fn = RunGetWholeBuiltin(w.number);
        if (!op.fn || w.argCount > kFlatMaxBuiltinArgs) return RegCode{};
        op.argCount = w.argCount;
        for (BYTE i = 0; i < w.argCount; ++i) op.arg[i] = slot[wholeArgs[w.argBegin + i]];
        if (w.argCount == 2) {
          op.code = RO_BUILTIN2;
          op.a = op.arg[0];
          op.b = op.arg[1];
        }
        break;
      case FK_INTFUN:
        op.code = RO_CALL;
        op.call = w.number;
        if (w.argCount > kFlatMaxBuiltinArgs) return RegCode{};
        op.argCount = w.argCount;
        for (BYTE i = 0; i < w.argCount; ++i) op.arg[i] = slot[wholeArgs[w.argBegin + i]];
        rc.calls = true;
        break;
      case FK_ARRAY:
        op.code = RO_ELEMENT;
        op.a = slot[w.a];
        op.idVar = w.var;
        op.array = w.array;
        break;
      default: return RegCode{};
    }
    op.flat = w.flat;
    if (op.code == RO_ADD || op.code == RO_SUB || op.code == RO_MUL || op.code == RO_CMP) {
      op.a = slot[w.a];
      op.b = slot[w.b];
    }
    if (temp >= kRegSlots) return RegCode{};
    op.dst = static_cast<BYTE>(temp++);
    slot[k] = op.dst;
    rc.ops.push_back(op);
  }
  // The value of the last operation is the statement's truth; a comparison
  // there decides it directly.
  const BYTE root = slot[ops.size() - 1];
  // The closing comparison leaves ops, so its two slots are compared at the end without a 0 or 1
  // passing through a temporary.
  if (!rc.ops.empty() && rc.ops.back().code == RO_CMP && rc.ops.back().dst == root) {
    rc.end = RE_COMPARE;
    rc.a = rc.ops.back().a;
    rc.b = rc.ops.back().b;
    rc.order = rc.ops.back().order;
    rc.ops.pop_back();
  } else {
    rc.end = RE_TRUTH;
    rc.a = root;
  }
  rc.ok = true;
  rc.need = rc.reads | uint64_t{rc.handles} << 32;
  return rc;
}
