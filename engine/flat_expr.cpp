#include "engine/flat_expr.h"

#include <cstring>

#include "engine/evaluator.h"
#include "engine/fatal_error.h"
#include "engine/external_call.h"
#include "engine/internal_call.h"
#include "engine/number_fast.h"
#include "engine/opcode_table.h"
#include "engine/return_slots.h"
#include "engine/tools_library.h"
#include "platform/kernel/far_address.h"

namespace {

enum FlatKind : BYTE {
  FK_TREE,     // the node and its subtree through the tree walk
  FK_CONST,    // a constant leaf
  FK_GETNUM,   // GETVNUM of a register-based variable
  FK_PUTNUM,   // PUTVNUM of one
  FK_PLUS,
  FK_SUBTRACT,
  FK_TIMES,
  FK_COMPARE,  // LESSN .. NOTEQN
  FK_RETNUM,   // PUTRETURNNUM
  FK_INTFUN,   // a call whose arguments the flat form evaluates
  FK_BUILTIN,  // a built-in of Numbers (EXTFUN)
  FK_TAG13,    // CNVNUMNUMBER: a Number argument with its tag
  FK_BACK13,   // CNVNUMBERNUM: a Number result
};

constexpr int kMaxOps = 96;
constexpr int kMaxBuiltinArgs = 11;
// The largest magnitude the 13-byte fast read takes (15 digits): a fast
// value beyond it goes the library's way, as its bytes would.
constexpr int64_t kFastLimit = 999999999999999;

// Register-based addressing: the base is a register, the offset a constant.
bool RegisterMode(BYTE mode) {
  switch (mode) {
    case AM_LOCALS:
    case AM_PARAMS:
    case AM_CALLER_PARAMS:
    case AM_FORM:
    case AM_GLOBALS:
    case AM_BINDING:
    case AM_INSTANCE1:
    case AM_INSTANCE2: return true;
    default: return false;
  }
}

class Builder {
 public:
  explicit Builder(const BYTE* block) : block_(block) {}

  bool Build(FlatExpr* out) {
    out_ = out;
    const BYTE* root = block_ + tarn::get16(block_ + codeblk::Root);
    if (NodeIsConstant(root)) return false;
    Emit(root);
    return ok_ && out_->fastAny;
  }

 private:
  const BYTE* Operand(const BYTE* node, int i) {
    return i == 0 ? node + NodeHeadBytes(NodeOperandCount(node)) : block_ + NodeOperandWord(node, i);
  }

  WORD Push(const FlatOp& op) {
    if (out_->ops.size() >= kMaxOps) ok_ = false;
    if (op.kind != FK_TREE && op.kind != FK_CONST) out_->fastAny = true;
    if (op.kind == FK_TREE || op.kind == FK_INTFUN) out_->clearFrame = true;
    if (op.kind == FK_GETNUM || op.kind == FK_PUTNUM) {
      DWORD end = DWORD(op.offset) + NUMBER_SIZE;
      if (end > out_->span[op.mode]) out_->span[op.mode] = end;
    }
    out_->ops.push_back(op);
    return static_cast<WORD>(out_->ops.size() - 1);
  }

  // Every NOOP in the subtree stands for a value of a node inside it or
  // of one of `shown` (values the flat form writes out before the subtree
  // runs): the others are held in the fast form only.
  bool NoopsInside(const BYTE* root, const std::vector<WORD>& shown) {
    std::vector<WORD> noops, made = shown;
    Collect(root, &noops, &made, 0);
    for (WORD at : noops) {
      bool found = false;
      for (WORD m : made) found = found || m == at;
      if (!found) return false;
    }
    return true;
  }
  void Collect(const BYTE* node, std::vector<WORD>* noops, std::vector<WORD>* made, int depth) {
    if (NodeIsConstant(node) || depth > 512) return;
    (NodeOpcode(node) == OP_NOOP ? noops : made)->push_back(NodeResultOffset(node));
    for (int i = 0; i < NodeOperandCount(node); ++i)
      if (i == 0 || NodeOperandWord(node, i)) Collect(Operand(node, i), noops, made, depth + 1);
  }

  WORD Tree(const BYTE* node) {
    if (!NoopsInside(node, {})) ok_ = false;
    FlatOp op;
    op.kind = FK_TREE;
    op.node = node;
    return Push(op);
  }

  // A variable's addressing, when its base is a register and its offset a
  // constant; `extra` operands follow (a store's value).
  bool Variable(const BYTE* node, int extra, FlatOp* op) {
    BYTE flags = NodeFlags(node);
    op->mode = flags & kModeMask;
    if (!RegisterMode(op->mode)) return false;
    bool hasOffset = (flags & kHasOffset) != 0;
    if (NodeOperandCount(node) != (hasOffset ? 1 : 0) + extra) return false;
    if (hasOffset) {
      const BYTE* c = Operand(node, 0);
      if (!NodeIsConstant(c)) return false;
      op->offset = tarn::get16(block_ + NodeResultOffset(c));
    }
    return true;
  }

  WORD Emit(const BYTE* node) {
    FlatOp op;
    op.node = node;
    op.opcode = NodeOpcode(node);
    if (NodeIsConstant(node)) {
      op.kind = FK_CONST;
      int64_t v = 0;
      if (NumFastRead(reinterpret_cast<const NUMBER*>(block_ + NodeResultOffset(node)), &v)) {
        op.fastConst = 1;
        op.value = v;
      }
      return Push(op);
    }
    switch (op.opcode) {
      case OP_GETVNUM:
        if (!Variable(node, 0, &op)) return Tree(node);
        op.kind = FK_GETNUM;
        return Push(op);
      case OP_PUTVNUM: {
        if (!Variable(node, 1, &op)) return Tree(node);
        op.a = Emit(Operand(node, NodeOperandCount(node) - 1));
        op.kind = FK_PUTNUM;
        return Push(op);
      }
      case OP_PLUS:
      case OP_SUBTRACT:
      case OP_TIMES:
      case OP_LESSN:
      case OP_GREATERN:
      case OP_EQN:
      case OP_LESSEQN:
      case OP_GREATEREQN:
      case OP_NOTEQN:
        if (NodeOperandCount(node) != 2) return Tree(node);
        op.a = Emit(Operand(node, 0));
        op.b = Emit(Operand(node, 1));
        op.kind = op.opcode == OP_PLUS ? FK_PLUS : op.opcode == OP_SUBTRACT ? FK_SUBTRACT
                  : op.opcode == OP_TIMES ? FK_TIMES : FK_COMPARE;
        return Push(op);
      case OP_PUTRETURNNUM:
        if (NodeOperandCount(node) != 1) return Tree(node);
        op.a = Emit(Operand(node, 0));
        op.kind = FK_RETNUM;
        return Push(op);
      case OP_INTFUN: {
        int n = NodeOperandCount(node);
        for (int i = 1; i < n; i += 2)
          if (NodeOperandWord(node, i) == 0) return Tree(node);
        std::vector<WORD> args, shown;
        for (int i = 1; i < n; i += 2) {
          args.push_back(Emit(Operand(node, i)));
          shown.push_back(NodeResultOffset(Operand(node, i)));
        }
        for (int i = 0; i < n; i += 2)
          if ((i == 0 || NodeOperandWord(node, i)) && !NoopsInside(Operand(node, i), shown)) ok_ = false;
        op.argBegin = static_cast<WORD>(out_->args.size());
        op.argCount = static_cast<WORD>(args.size());
        out_->args.insert(out_->args.end(), args.begin(), args.end());
        op.kind = FK_INTFUN;
        return Push(op);
      }
      case OP_EXTFUN: return Builtin(node);
      case OP_CNVNUMBERNUM:
        if (NodeOperandCount(node) != 1) return Tree(node);
        op.a = Emit(Operand(node, 0));
        op.kind = FK_BACK13;
        return Push(op);
      default: return Tree(node);
    }
  }

  // A built-in of Numbers whose arguments are all converted Numbers and
  // which writes none back.
  WORD Builtin(const BYTE* node) {
    int n = NodeOperandCount(node);
    const BYTE* desc = Operand(node, 0);
    if (!(n & 1) || n / 2 > kMaxBuiltinArgs || !NodeIsConstant(desc)) return Tree(node);
    DWORD at = NodeResultOffset(desc);
    if (at + extdesc::kBytes > tarn::get16(block_ + codeblk::Size) || !RunIsNumberBuiltin(block_ + at)) return Tree(node);
    for (int i = 1; i < n; ++i) {
      WORD w = NodeOperandWord(node, i);
      if (i % 2 == 0 ? w != 0 : w == 0) return Tree(node);
      if (i % 2 && (NodeOpcode(Operand(node, i)) != OP_CNVNUMNUMBER || NodeOperandCount(Operand(node, i)) != 1))
        return Tree(node);
    }
    std::vector<WORD> args;
    for (int i = 1; i < n; i += 2) {
      const BYTE* cnv = Operand(node, i);
      FlatOp tag;
      tag.kind = FK_TAG13;
      tag.node = cnv;
      tag.a = Emit(Operand(cnv, 0));
      args.push_back(Push(tag));
    }
    FlatOp op;
    op.kind = FK_BUILTIN;
    op.node = node;
    op.offset = tarn::get16(block_ + at + extdesc::Number);
    op.argBegin = static_cast<WORD>(out_->args.size());
    op.argCount = static_cast<WORD>(args.size());
    out_->args.insert(out_->args.end(), args.begin(), args.end());
    return Push(op);
  }

  const BYTE* block_;
  FlatExpr* out_ = nullptr;
  bool ok_ = true;
};

// A copied value is held in the fast form only when writing it back gives
// its very bytes: the fast read passes over the high bits of the first
// byte, which mark dates and times.
bool Exact(const BYTE* v, int64_t* out) {
  return (v[0] & 0xF0) == 0 && NumFastRead(reinterpret_cast<const NUMBER*>(v), out);
}

struct Cell {
  int64_t v;
  bool fast;  // v holds the value; else its 13 bytes are where the node's value lies
};

FARADDR Base(BYTE mode) {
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

// Whole Numbers last written or read at an address, with their bytes: a
// read that finds the same bytes there takes the value without decoding.
// The bytes are compared every time, so a store from anywhere else is
// seen.
struct Memo {
  const BYTE* at;
  uint64_t low, high;  // bytes 0..7 and 5..12
  int64_t v;
};
constexpr int kMemoSlots = 64;
Memo memo[kMemoSlots];

Memo& MemoOf(const BYTE* p) { return memo[(reinterpret_cast<uintptr_t>(p) * 0x9E3779B97F4A7C15ULL) >> 58]; }
void Bytes(const BYTE* p, uint64_t* low, uint64_t* high) {
  std::memcpy(low, p, 8);
  std::memcpy(high, p + 5, 8);
}

bool ReadVariable(const BYTE* p, int64_t* out) {
  Memo& m = MemoOf(p);
  uint64_t low, high;
  Bytes(p, &low, &high);
  if (m.at == p && m.low == low && m.high == high) {
    *out = m.v;
    return true;
  }
  if (!Exact(p, out)) return false;
  m = Memo{p, low, high, *out};
  return true;
}

void WriteVariable(BYTE* p, int64_t v) {
  Memo& m = MemoOf(p);
  if (m.at == p && m.v == v) {
    std::memcpy(p, &m.low, 8);
    std::memcpy(p + 5, &m.high, 8);
    return;
  }
  NumFastWrite(reinterpret_cast<NUMBER*>(p), v);
  m.at = p;
  m.v = v;
  Bytes(p, &m.low, &m.high);
}

class Runner {
 public:
  explicit Runner(const FlatExpr& x) : x_(x) {}

  int Run() {
    const size_t n = x_.ops.size();
    for (size_t k = 0; k < n; ++k) Step(x_.ops[k], cells_[k]);
    const WORD root = static_cast<WORD>(n - 1);
    if (cells_[root].fast && x_.ops[root].kind != FK_CONST) {
      Show(root);
      return cells_[root].v != 0;
    }
    return -1;
  }

 private:
  // A variable's bytes: its block's span resolved once while nothing but
  // the flat form runs (anything else may change the registers or the
  // blocks).
  BYTE* Variable(const FlatOp& op) {
    FARADDR base = Base(op.mode);
    if (op.mode != mode_ || base != base_) {
      mode_ = op.mode;
      base_ = base;
      p_ = static_cast<BYTE*>(FarResolve(base, x_.span[op.mode]));
    }
    if (p_) return p_ + op.offset;
    return static_cast<BYTE*>(FarResolve(op.offset ? FarAdd(base, op.offset) : base, NUMBER_SIZE));
  }
  void Forget() { mode_ = 0; }

  // The operation's value in its 13-byte form, where a handler reads it.
  const NUMBER* Show(WORD k) {
    const FlatOp& op = x_.ops[k];
    if (op.kind != FK_CONST && cells_[k].fast) NumFastWrite(reinterpret_cast<NUMBER*>(RunNodeResult(op.node)), cells_[k].v);
    return reinterpret_cast<const NUMBER*>(RunNodeValue(op.node));
  }

  // The value as the fast read of its bytes would give it.
  bool Whole(WORD k, int64_t* out) {
    const Cell& c = cells_[k];
    if (c.fast) {
      *out = c.v;
      return c.v >= -kFastLimit && c.v <= kFastLimit;
    }
    return NumFastRead(reinterpret_cast<const NUMBER*>(RunNodeValue(x_.ops[k].node)), out);
  }

  template <class Fast, class Slow>
  void Arithmetic(const FlatOp& op, Cell& c, Fast fast, Slow slow) {
    int64_t x, y;
    if (Whole(op.a, &x) && Whole(op.b, &y) && fast(x, y, &c.v)) {
      c.fast = true;
      return;
    }
    NUMBER r;
    slow(&r, Show(op.a), Show(op.b));
    *reinterpret_cast<NUMBER*>(RunNodeResult(op.node)) = r;
    c.fast = false;
  }

  void Step(const FlatOp& op, Cell& c) {
    c.fast = false;
    switch (op.kind) {
      case FK_TREE:
        RunEvalNode(op.node);
        Forget();
        return;
      case FK_CONST:
        c.fast = op.fastConst != 0;
        c.v = op.value;
        return;
      case FK_GETNUM: {
        const BYTE* v = Variable(op);
        if (!v) {
          RunFatalError(kErrCodeExecution, FALSE);
          Forget();
          std::memset(RunNodeResult(op.node), 0, NUMBER_SIZE);
          return;
        }
        if (ReadVariable(v, &c.v)) c.fast = true;
        else std::memmove(RunNodeResult(op.node), v, NUMBER_SIZE);
        return;
      }
      case FK_PUTNUM: {
        BYTE* v = Variable(op);
        if (!v) {
          RunFatalError(kErrCodeExecution, FALSE);
          Forget();
          return;
        }
        if (cells_[op.a].fast && x_.ops[op.a].kind != FK_CONST) WriteVariable(v, cells_[op.a].v);
        else std::memmove(v, RunNodeValue(x_.ops[op.a].node), NUMBER_SIZE);
        return;
      }
      case FK_PLUS:
        return Arithmetic(op, c, [](int64_t x, int64_t y, int64_t* r) { return !__builtin_add_overflow(x, y, r); },
                          Tools().add);
      case FK_SUBTRACT:
        return Arithmetic(op, c, [](int64_t x, int64_t y, int64_t* r) { return !__builtin_sub_overflow(x, y, r); },
                          Tools().subtract);
      case FK_TIMES:
        return Arithmetic(op, c, [](int64_t x, int64_t y, int64_t* r) { return !__builtin_mul_overflow(x, y, r); },
                          Tools().multiply);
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
        BYTE* slot = RunCurrentReturnSlots().number;
        if (cells_[op.a].fast && x_.ops[op.a].kind != FK_CONST) NumFastWrite(reinterpret_cast<NUMBER*>(slot), cells_[op.a].v);
        else std::memmove(slot, RunNodeValue(x_.ops[op.a].node), NUMBER_SIZE);
        return;
      }
      case FK_INTFUN:
        for (WORD i = 0; i < op.argCount; ++i) Show(x_.args[op.argBegin + i]);
        RunCallPrepared(op.node);
        Forget();
        return;
      case FK_TAG13: {
        BYTE* out = RunNodeResult(op.node);
        out[0] = NUMBER_SIZE;
        std::memmove(out + 1, Show(op.a), NUMBER_SIZE);
        return;
      }
      case FK_BUILTIN: {
        const BYTE* args[kMaxBuiltinArgs];
        for (WORD i = 0; i < op.argCount; ++i) args[i] = RunNodeResult(x_.ops[x_.args[op.argBegin + i]].node) + 1;
        RunCallNumberBuiltin(op.offset, args, op.argCount, RunNodeResult(op.node));
        Forget();
        return;
      }
      case FK_BACK13: {
        const Cell& from = cells_[op.a];
        if (from.fast && x_.ops[op.a].kind != FK_CONST) {
          c = from;
          return;
        }
        const BYTE* v = RunNodeValue(x_.ops[op.a].node);
        if (!Exact(v, &c.v)) std::memmove(RunNodeResult(op.node), v, NUMBER_SIZE);
        else c.fast = true;
        return;
      }
      default: return;
    }
  }

  const FlatExpr& x_;
  // The last block resolved (mode 0: none).
  BYTE mode_ = 0;
  FARADDR base_ = 0;
  BYTE* p_ = nullptr;
  Cell cells_[kMaxOps];
};

}  // namespace

const FlatExpr* RunFlatExprOf(FlatExprSlot* slot, const BYTE* block) {
  if (!slot->tried) {
    slot->tried = true;
    auto x = std::make_unique<FlatExpr>();
    if (Builder(block).Build(x.get())) slot->expr = std::move(x);
  }
  return slot->expr.get();
}

int RunFlatEval(const FlatExpr& expr) { return Runner(expr).Run(); }
