// The loop that runs a flat code block's operations, shared by the block
// run alone and the compiled statements of an action list. Where variables
// live is the Vars policy's: it answers a variable's value in the fast form
// when it knows one, its bytes otherwise, and is told when anything outside
// the flat form runs (a tree-walked node, a call, a built-in).
#pragma once

#include <cstdint>
#include <cstring>

#include "engine/array_table.h"
#include "engine/builtin_table.h"
#include "engine/evaluator.h"
#include "engine/external_call.h"
#include "engine/fatal_error.h"
#include "engine/flat_expr.h"
#include "engine/internal_call.h"
#include "engine/number_fast.h"
#include "engine/opcode_table.h"
#include "engine/return_slots.h"
#include "engine/tools_library.h"
#include "platform/kernel/far_address.h"

// The largest magnitude the 13-byte fast read takes (15 digits): a fast
// value beyond it goes the library's way, as its bytes would.
constexpr int64_t kFlatFastLimit = 999999999999999;

// A copied value is held in the fast form only when writing it back gives
// its very bytes: the fast read passes over the high bits of the first
// byte, which mark dates and times.
inline bool FlatExact(const BYTE* v, int64_t* out) {
  return (v[0] & 0xF0) == 0 && NumFastRead(reinterpret_cast<const NUMBER*>(v), out);
}

// The base register of a register-based addressing mode.
inline FARADDR FlatModeBase(BYTE mode) {
  switch (mode) {
    case AM_LOCALS: return RunRegs.locals;
    case AM_PARAMS: return RunRegs.params;
    case AM_CALLER_PARAMS: return RunRegs.callerParams;
    case AM_FORM: return RunRegs.formData;
    case AM_GLOBALS: return RunRegs.globals;
    case AM_BINDING: return RunRegs.binding;
    case AM_INSTANCE1: return RunRegs.instance1;
    default: return RunRegs.instance2;
  }
}

// Variables' bytes by addressing mode: the last mode's block resolved once
// over the span its variables reach, while nothing else runs (anything
// else may change the registers or move the blocks: Forget then).
class FlatModeBlocks {
 public:
  explicit FlatModeBlocks(const DWORD* span) : span_(span) {}
  BYTE* At(BYTE mode, WORD offset, DWORD width) {
    FARADDR base = FlatModeBase(mode);
    if (mode != mode_ || base != base_) {
      mode_ = mode;
      base_ = base;
      p_ = static_cast<BYTE*>(FarResolve(base, span_[mode]));
    }
    if (p_) return p_ + offset;
    return static_cast<BYTE*>(FarResolve(offset ? FarAdd(base, offset) : base, width));
  }
  void Forget() { mode_ = 0; }

 private:
  const DWORD* span_;
  BYTE mode_ = 0;  // none yet: no register-based mode is 0
  FARADDR base_ = 0;
  BYTE* p_ = nullptr;
};

// Cells are set by the step that makes them (no initial values: a runner
// is made for every evaluation).
struct FlatCell {
  int64_t v;
  bool fast;  // v holds the value; else its 13 bytes are where the node's value lies
  // A result of few decimal places, as m × 10^-places beside its bytes
  // (-1: none), so that the next operation need not read them again.
  int8_t places;
  int64_t m;
};

// Vars has:
//   bool Get(WORD k, const FlatOp&, int64_t*)     the value when known fast
//   BYTE* Address(WORD k, const FlatOp&)          the bytes, null when outside
//   void Put(WORD k, const FlatOp&, BYTE* at, int64_t)  a fast store
//   void PutBytes(WORD k, const FlatOp&, BYTE* at, const BYTE*)
//   void BeforeForeign(), AfterForeign()          around what runs outside
//   bool Call(FlatRunner&, WORD k, const FlatOp&) a call made by the policy
//   void AfterBuiltin()
template <class Vars>
class FlatRunner {
 public:
  FlatRunner(const FlatExpr& x, Vars& vars) : x_(x), vars_(vars) {}

  // Answers the root's truth when its value was a whole Number, else -1.
  // From a later operation, the cells before it are preset.
  int Run(size_t from = 0) {
    const size_t n = x_.ops.size();
    for (size_t k = from; k < n; ++k) Step(static_cast<WORD>(k), x_.ops[k], cells_[k]);
    const WORD root = static_cast<WORD>(n - 1);
    if (cells_[root].fast && x_.ops[root].kind != FK_CONST) {
      if (vars_.ShowRoot()) Show(root);
      return cells_[root].v != 0;
    }
    return -1;
  }

  // The operation's value in its 13-byte form, where a handler reads it.
  const NUMBER* Show(WORD k) {
    const FlatOp& op = x_.ops[k];
    if (op.kind != FK_CONST && cells_[k].fast) NumFastWrite(reinterpret_cast<NUMBER*>(RunNodeResult(op.node)), cells_[k].v);
    return reinterpret_cast<const NUMBER*>(RunNodeValue(op.node));
  }

  // The value as the fast read of its bytes would give it.
  bool Whole(WORD k, int64_t* out) {
    const FlatCell& c = cells_[k];
    if (c.fast) {
      *out = c.v;
      return c.v >= -kFlatFastLimit && c.v <= kFlatFastLimit;
    }
    return NumFastRead(reinterpret_cast<const NUMBER*>(RunNodeValue(x_.ops[k].node)), out);
  }

  // An operation's value, made before the loop takes over.
  void Preset(WORD k, int64_t v) { cells_[k] = FlatCell{v, true, -1, 0}; }

  const FlatExpr& expr() const { return x_; }
  FlatCell& cell(WORD k) { return cells_[k]; }
  // The cell of a value that is not a constant and is held fast.
  bool HeldFast(WORD k) const { return cells_[k].fast && x_.ops[k].kind != FK_CONST; }

 private:
  // The operand as m × 10^-places: a whole cell, the scaled copy of an
  // earlier result, or its bytes read.
  bool ScaledOf(WORD k, int64_t* m, int* places) {
    const FlatCell& c = cells_[k];
    if (c.fast) {
      if (c.v < -kNumScaledLimit || c.v > kNumScaledLimit) return false;
      *m = c.v;
      *places = 0;
      return true;
    }
    if (c.places >= 0) {
      *m = c.m;
      *places = c.places;
      return true;
    }
    return NumScaledRead(reinterpret_cast<const NUMBER*>(RunNodeValue(x_.ops[k].node)), m, places);
  }

  // Whole values in the cells; few decimal places on the scaled form,
  // written as the library would write them; the library for the rest.
  template <class Fast, class Scaled, class Slow>
  void Arithmetic(const FlatOp& op, FlatCell& c, Fast fast, Scaled scaled, Slow slow) {
    int64_t x, y;
    if (Whole(op.a, &x) && Whole(op.b, &y) && fast(x, y, &c.v)) {
      c.fast = true;
      return;
    }
    c.fast = false;
    NUMBER* out = reinterpret_cast<NUMBER*>(RunNodeResult(op.node));
    int sx, sy, places;
    if (ScaledOf(op.a, &x, &sx) && ScaledOf(op.b, &y, &sy) && scaled(x, sx, y, sy, &c.m, &places)) {
      NumScaledWrite(out, c.m, places);
      c.places = static_cast<int8_t>(places);
      return;
    }
    NUMBER r;
    slow(&r, Show(op.a), Show(op.b));
    *out = r;
  }

  // A Number argument with its tag, where the built-in reads it.
  void Tag(const FlatOp& op) {
    BYTE* out = RunNodeResult(op.node);
    out[0] = NUMBER_SIZE;
    std::memmove(out + 1, Show(op.a), NUMBER_SIZE);
  }

  void Fault() {
    RunFatalError(kErrCodeExecution, FALSE);
    vars_.AfterForeign();
  }

  void Step(WORD k, const FlatOp& op, FlatCell& c) {
    c.fast = false;
    c.places = -1;
    switch (op.kind) {
      case FK_TREE:
        vars_.BeforeForeign();
        RunEvalNode(op.node);
        vars_.AfterForeign();
        return;
      case FK_CONST:
        c.fast = op.fastConst != 0;
        c.v = op.value;
        return;
      case FK_GETNUM: {
        if (vars_.Get(k, op, &c.v)) {
          c.fast = true;
          return;
        }
        const BYTE* v = vars_.Address(k, op);
        if (!v) {
          Fault();
          std::memset(RunNodeResult(op.node), 0, NUMBER_SIZE);
          return;
        }
        std::memmove(RunNodeResult(op.node), v, NUMBER_SIZE);
        return;
      }
      case FK_PUTNUM: {
        BYTE* v = vars_.Address(k, op);
        if (!v) return Fault();
        if (HeldFast(op.a)) vars_.Put(k, op, v, cells_[op.a].v);
        else vars_.PutBytes(k, op, v, RunNodeValue(x_.ops[op.a].node));
        return;
      }
      case FK_PLUS:
        return Arithmetic(op, c, [](int64_t x, int64_t y, int64_t* r) { return !__builtin_add_overflow(x, y, r); },
                          NumScaledSum, Tools().add);
      case FK_SUBTRACT:
        return Arithmetic(op, c, [](int64_t x, int64_t y, int64_t* r) { return !__builtin_sub_overflow(x, y, r); },
                          NumScaledDifference, Tools().subtract);
      case FK_TIMES:
        return Arithmetic(op, c, [](int64_t x, int64_t y, int64_t* r) { return !__builtin_mul_overflow(x, y, r); },
                          NumScaledProduct, Tools().multiply);
      case FK_COMPARE: {
        int64_t x, y;
        int order;
        if (Whole(op.a, &x) && Whole(op.b, &y)) order = x < y ? -1 : x > y ? 1 : 0;
        else order = Tools().compare(Show(op.a), Show(op.b));
        const OpcodeEntry& e = OpcodeTable[op.opcode];
        c.v = (order < 0 ? e.less : order == 0 ? e.equal : e.greater) ? 1 : 0;
        c.fast = true;
        return;
      }
      case FK_RETNUM: {
        if (vars_.Return(HeldFast(op.a), cells_[op.a].v)) return;
        BYTE* slot = RunCurrentReturnSlots().number;
        if (HeldFast(op.a)) NumFastWrite(reinterpret_cast<NUMBER*>(slot), cells_[op.a].v);
        else std::memmove(slot, RunNodeValue(x_.ops[op.a].node), NUMBER_SIZE);
        return;
      }
      case FK_INTFUN:
        if (vars_.Call(*this, k, op)) return;
        vars_.BeforeForeign();
        for (WORD i = 0; i < op.argCount; ++i) Show(x_.args[op.argBegin + i]);
        RunCallPrepared(op.node);
        vars_.AfterForeign();
        return;
      case FK_TAG13: {
        // A whole value stays fast for a built-in's whole form; any other
        // is tagged now, while its operand's bytes are current.
        if (HeldFast(op.a) || (x_.ops[op.a].kind == FK_CONST && x_.ops[op.a].fastConst)) {
          c = cells_[op.a];
          c.fast = true;
          return;
        }
        Tag(op);
        return;
      }
      case FK_BUILTIN: {
        const WORD* argOps = &x_.args[op.argBegin];
        if (RunWholeBuiltin whole = RunGetWholeBuiltin(op.offset)) {
          int64_t in[kFlatMaxBuiltinArgs];
          bool all = true;
          for (WORD i = 0; i < op.argCount && all; ++i) all = cells_[argOps[i]].fast && Whole(argOps[i], &in[i]);
          if (all && whole(in, op.argCount, &c.v)) {
            c.fast = true;
            return;
          }
        }
        const BYTE* args[kFlatMaxBuiltinArgs];
        for (WORD i = 0; i < op.argCount; ++i) {
          const FlatOp& tag = x_.ops[argOps[i]];
          if (cells_[argOps[i]].fast) Tag(tag);
          args[i] = RunNodeResult(tag.node) + 1;
        }
        RunCallNumberBuiltin(op.offset, args, op.argCount, RunNodeResult(op.node));
        vars_.AfterBuiltin();
        return;
      }
      case FK_ARRAY: {
        const bool put = op.opcode == OP_PUTARRAYNUM;
        WORD array = static_cast<WORD>(op.value);
        if (op.mode) {
          if (const BYTE* h = vars_.Address(k, op)) {
            array = tarn::get16(h);
          } else {
            const BYTE* id = CmpNodeOperand(op.node, 0);  // as the tree walk has it: its fault box
            RunEvalNode(id);
            array = tarn::get16(RunNodeValue(id));
          }
        }
        int64_t index;
        if (Whole(op.a, &index) && index >= INT32_MIN && index <= INT32_MAX) {
          // A Number element already there is read or written in place.
          if (BYTE* slot = ArrNumberSlot(array, static_cast<LONG>(index))) {
            if (put) {
              tarn::put16(slot, NUMBER_SIZE);
              if (HeldFast(op.b)) NumFastWrite(reinterpret_cast<NUMBER*>(slot + 2), cells_[op.b].v);
              else std::memmove(slot + 2, RunNodeValue(x_.ops[op.b].node), NUMBER_SIZE);
              return;
            }
            if (tarn::get16(slot) == NUMBER_SIZE) {
              if (FlatExact(slot + 2, &c.v)) c.fast = true;
              else std::memcpy(RunNodeResult(op.node), slot + 2, NUMBER_SIZE);
              return;
            }
          }
          if (put) {
            const BYTE type = ArrGetType(array);
            if (type && type != ARR_STRING && type != ARR_OBJECT &&
                ArrPutElement(NUMBER_SIZE, Show(op.b), static_cast<LONG>(index), array))
              return;
          } else {
            WORD length = NUMBER_SIZE;
            BYTE* out = RunNodeResult(op.node);
            BYTE value[NUMBER_SIZE] = {};
            if (ArrGetElement(&length, value, static_cast<LONG>(index), array)) {
              std::memcpy(out, value, NUMBER_SIZE);
              if (FlatExact(out, &c.v)) c.fast = true;
              return;
            }
          }
        }
        // Anything else as the handler has it, with its checks and its box,
        // which may run anything: the variables are where others see them.
        if (op.mode) tarn::put16(RunNodeResult(CmpNodeOperand(op.node, 0)), array);
        Show(op.a);
        if (put) Show(op.b);
        vars_.BeforeForeign();
        OpcodeTable[op.opcode].handler(op.node);
        vars_.AfterForeign();
        if (!put && FlatExact(RunNodeResult(op.node), &c.v)) c.fast = true;
        return;
      }
      case FK_BACK13: {
        const FlatCell& from = cells_[op.a];
        if (from.fast && x_.ops[op.a].kind != FK_CONST) {
          c = from;
          return;
        }
        const BYTE* v = RunNodeValue(x_.ops[op.a].node);
        if (!FlatExact(v, &c.v)) std::memmove(RunNodeResult(op.node), v, NUMBER_SIZE);
        else c.fast = true;
        return;
      }
      default: return;
    }
  }

  const FlatExpr& x_;
  Vars& vars_;
  FlatCell cells_[kFlatMaxOps];
};
