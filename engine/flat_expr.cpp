#include "engine/flat_expr.h"
#include "engine/flat_runner.h"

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

constexpr int kMaxOps = kFlatMaxOps;


class Builder {
 public:
  explicit Builder(const BYTE* block) : block_(block) {}

  bool Build(FlatExpr* out) {
    out_ = out;
    const BYTE* root = block_ + tarn::get16(block_ + codeblk::Root);
    if (NodeIsConstant(root)) return false;
    Emit(root);
    // A list made up only of trees and constants is refused too, as the tree evaluator would be
    // doing all its work.
    return ok_ && out_->fastAny;
  }

 private:
  const BYTE* Operand(const BYTE* node, int i) {
    // Operand 0 has no offset word and lies directly behind the node's head; the others are found
    // through a word relative to the block.
    return i == 0 ? node + NodeHeadBytes(NodeOperandCount(node)) : block_ + NodeOperandWord(node, i);
  }

  WORD Push(const FlatOp& op) {
    if (out_->ops.size() >= kMaxOps) ok_ = false;
    if (op.kind != FK_TREE && op.kind != FK_CONST) out_->fastAny = true;
    if (op.kind == FK_TREE || op.kind == FK_INTFUN) out_->clearFrame = true;
    if (op.kind == FK_GETNUM || op.kind == FK_PUTNUM || (op.kind == FK_ARRAY && op.mode)) {
      DWORD end = DWORD(op.offset) + (op.kind == FK_ARRAY ? 2 : NUMBER_SIZE);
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
    // A NOOP carries the result offset of the node it stands for, so equal offsets are the match.
    // A NOOP without one could read a frame slot that the flat form never filled.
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
    // One such NOOP refuses the whole flat form, not just this subtree.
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
    if (!AddressFromRegister(op->mode)) return false;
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
      case OP_GETARRAYNUM:
      case OP_PUTARRAYNUM: {
        // The array's id is a constant (its value) or a handle variable
        // (its mode and offset), read when the element is; the index and a
        // stored value are shown where the handler reads them.
        int operands = op.opcode == OP_PUTARRAYNUM ? 3 : 2;
        if (NodeOperandCount(node) != operands) return Tree(node);
        const BYTE* id = Operand(node, 0);
        if (NodeIsConstant(id)) {
          op.value = tarn::get16(block_ + NodeResultOffset(id));
        } else {
          FlatOp handle;
          if (NodeOpcode(id) != OP_GETVHAN || !Variable(id, 0, &handle)) return Tree(node);
          op.mode = handle.mode;
          op.offset = handle.offset;
        }
        op.a = Emit(Operand(node, 1));
        if (operands == 3) op.b = Emit(Operand(node, 2));
        op.kind = FK_ARRAY;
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
    // The count is odd because each argument comes with a write-back slot beside the descriptor:
    // two arguments make 5 operands.
    if (!(n & 1) || n / 2 > kFlatMaxBuiltinArgs || !NodeIsConstant(desc)) return Tree(node);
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
      // The conversion node gets no Emit of its own; the operation for its operand is wrapped in
      // FK_TAG13 instead.
      tag.a = Emit(Operand(cnv, 0));
      args.push_back(Push(tag));
    }
    FlatOp op;
    op.kind = FK_BUILTIN;
    op.node = node;
    // For this kind offset holds the built-in's number, not a place in memory.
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

// Whole Numbers last written or read at an address, with their bytes: a
// read that finds the same bytes there takes the value without decoding.
// The bytes are compared every time, so a store from anywhere else is
// seen.
struct Memo {
  const BYTE* at;
  // Two 8-byte loads cover all 13 bytes; bytes 5 to 7 are simply in both.
  uint64_t low, high;  // bytes 0..7 and 5..12
  int64_t v;
};
constexpr int kMemoSlots = 64;
Memo memo[kMemoSlots];

// The shift keeps the top 6 bits, giving 0 to 63, so it must change together with kMemoSlots.
// Addresses that share a slot just replace each other.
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
  if (!FlatExact(p, out)) return false;
  m = Memo{p, low, high, *out};
  return true;
}

void WriteVariable(BYTE* p, int64_t v) {
  Memo& m = MemoOf(p);
  // The stored bytes already encode v, so they are written again without encoding. Memory is
  // written even so, since it may have changed since then.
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

// Variables read and written in place, through the table of last values.
class MemoVars {
 public:
  bool Get(WORD k, const FlatOp& op, int64_t* out) {
    const BYTE* p = Address(k, op);
    return p && ReadVariable(p, out);
  }
  // A variable's bytes, its block resolved once while nothing but the
  // flat form runs.
  BYTE* Address(WORD, const FlatOp& op) { return blocks_.At(op.mode, op.offset, NUMBER_SIZE); }
  void Put(WORD, const FlatOp&, BYTE* at, int64_t v) { WriteVariable(at, v); }
  void PutBytes(WORD, const FlatOp&, BYTE* at, const BYTE* bytes) { std::memmove(at, bytes, NUMBER_SIZE); }
  void BeforeForeign() {}
  void AfterForeign() { blocks_.Forget(); }
  void AfterBuiltin() { blocks_.Forget(); }
  bool Return(bool, int64_t) { return false; }
  bool ShowRoot() { return true; }
  template <class R>
  bool Call(R&, WORD, const FlatOp&) { return false; }

  explicit MemoVars(const FlatExpr& x) : blocks_(x.span) {}

 private:
  FlatModeBlocks blocks_;
};

}  // namespace

const FlatExpr* RunFlatExprOf(FlatExprSlot* slot, const BYTE* block) {
  // Set before building, so a block without a flat form is examined once and answers null from
  // then on. The operations point into the block, which must stay in place as long as the slot is
  // used.
  if (!slot->tried) {
    slot->tried = true;
    auto x = std::make_unique<FlatExpr>();
    if (Builder(block).Build(x.get())) slot->expr = std::move(x);
  }
  return slot->expr.get();
}

int RunFlatEval(const FlatExpr& expr) {
  // Made anew for each run, so no resolved address is carried from one evaluation to the next.
  MemoVars vars(expr);
  return FlatRunner<MemoVars>(expr, vars).Run();
}
