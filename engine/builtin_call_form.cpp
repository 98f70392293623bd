#include "engine/builtin_call_form.h"

#include <algorithm>
#include <cstring>

#include "compiler/code_block.h"
#include "compiler/opcodes.h"
#include "engine/external_call.h"
#include "engine/fatal_error.h"
#include "engine/flat_runner.h"
#include "engine/tools_library.h"
#include "platform/kernel/far_address.h"

namespace {

const BYTE* Operand(const BYTE* block, const BYTE* node, int i) {
  return i == 0 ? node + NodeHeadBytes(NodeOperandCount(node)) : block + NodeOperandWord(node, i);
}

// A variable node of the given opcode with a register base and a constant
// offset, `extra` operands after it.
bool Variable(const BYTE* block, const BYTE* node, BYTE opcode, int extra, BuiltinCallForm::Arg* a) {
  if (NodeIsConstant(node) || NodeOpcode(node) != opcode) return false;
  BYTE flags = NodeFlags(node);
  a->mode = flags & kModeMask;
  a->offset = 0;
  if (!AddressFromRegister(a->mode)) return false;
  bool hasOffset = (flags & kHasOffset) != 0;
  if (NodeOperandCount(node) != (hasOffset ? 1 : 0) + extra) return false;
  if (hasOffset) {
    const BYTE* c = Operand(block, node, 0);
    if (!NodeIsConstant(c)) return false;
    a->offset = tarn::get16(block + NodeResultOffset(c));
  }
  return true;
}

// Argument slot `at` of the call and its write-back slot.
bool Argument(const BYTE* block, const BYTE* call, int at, BuiltinCallForm::Arg* a) {
  const BYTE* cnv = Operand(block, call, at);
  WORD back = NodeOperandWord(call, at + 1);
  if (NodeIsConstant(cnv) || NodeOperandCount(cnv) != 1) return false;
  const BYTE* read = Operand(block, cnv, 0);
  switch (NodeOpcode(cnv)) {
    case OP_CNVHANHAN:
      a->kind = BuiltinCallForm::kHandle;
      return back == 0 && Variable(block, read, OP_GETVHAN, 0, a);
    case OP_CNVNUMLONG:
      a->kind = BuiltinCallForm::kLong;
      return back == 0 && Variable(block, read, OP_GETVNUM, 0, a);
    case OP_CNVRNUMLPLONG: {
      a->kind = BuiltinCallForm::kReceiveLong;
      if (back == 0 || !Variable(block, read, OP_GETVNUM, 0, a)) return false;
      // The write-back stores the integer the callee left in the read's
      // temporary into the same variable.
      BuiltinCallForm::Arg to{};
      const BYTE* store = block + back;
      if (!Variable(block, store, OP_PUTVNUM, 1, &to) || to.mode != a->mode || to.offset != a->offset) return false;
      const BYTE* conv = Operand(block, store, NodeOperandCount(store) - 1);
      if (NodeIsConstant(conv) || NodeOpcode(conv) != OP_CNVLPLONGRNUM ||
          NodeOperandCount(conv) != 1)
        return false;
      const BYTE* temp = Operand(block, conv, 0);
      return !NodeIsConstant(temp) && NodeOpcode(temp) == OP_NOOP && NodeOperandCount(temp) == 0 &&
             NodeResultOffset(temp) == NodeResultOffset(read);
    }
    default: return false;
  }
}

DWORD Width(const BuiltinCallForm::Arg& a) { return a.kind == BuiltinCallForm::kHandle ? 2 : NUMBER_SIZE; }

// Variables' bytes, each mode's block resolved once for all its variables
// while nothing else runs (a call may move memory: a new one after it).
class Blocks {
 public:
  explicit Blocks(const BuiltinCallForm& f) : blocks_(f.span) {}
  BYTE* Of(const BuiltinCallForm::Arg& a) { return blocks_.At(a.mode, a.offset, Width(a)); }

 private:
  FlatModeBlocks blocks_;
};

}  // namespace

BuiltinCallForm RunBuiltinCallFormOf(const BYTE* block, BOOL wantTruth) {
  BuiltinCallForm f;
  const BYTE* root = block + tarn::get16(block + codeblk::Root);
  const BYTE* call = root;
  if (!NodeIsConstant(root) && (NodeOpcode(root) == OP_CNVINTNUM || NodeOpcode(root) == OP_CNVLONGNUM)) {
    if (NodeOperandCount(root) != 1) return f;
    f.resultBits = NodeOpcode(root) == OP_CNVINTNUM ? 16 : 32;
    call = Operand(block, root, 0);
  }
  if (NodeIsConstant(call) || NodeOpcode(call) != OP_EXTFUN || (wantTruth && !f.resultBits)) return f;
  const int n = NodeOperandCount(call);
  const BYTE* desc = Operand(block, call, 0);
  if (!(n & 1) || !NodeIsConstant(desc)) return f;
  DWORD at = NodeResultOffset(desc);
  if (at + extdesc::kBytes > tarn::get16(block + codeblk::Size) || !RunIsPlainBuiltin(block + at, n / 2)) return f;
  // The root reads the result at the width the call leaves.
  const BYTE bytes = RunCResultBytes(block[at + extdesc::ReturnType]);
  if (f.resultBits && bytes * 8 != f.resultBits) return f;
  for (int i = 1; i < n; i += 2) {
    BuiltinCallForm::Arg a{};
    if (!NodeOperandWord(call, i) || !Argument(block, call, i, &a)) return f;
    f.args.push_back(a);
    f.span[a.mode] = std::max(f.span[a.mode], DWORD(a.offset) + Width(a));
  }
  if (!wantTruth) f.resultBits = 0;
  f.number = tarn::get16(block + at + extdesc::Number);
  f.ok = true;
  return f;
}

int RunBuiltinCall(const BuiltinCallForm& f) {
  const int n = static_cast<int>(f.args.size());
  intptr_t c[12] = {};
  // Received integers, each where the tree walk keeps its temporary.
  int32_t longs[12];
  Blocks before(f);
  for (int k = 0; k < n; ++k) {
    const BuiltinCallForm::Arg& a = f.args[k];
    const BYTE* p = before.Of(a);
    if (!p) return -1;
    if (a.kind == BuiltinCallForm::kHandle) {
      c[k] = tarn::get16(p);
      continue;
    }
    int32_t v = 0;
    Tools().toLong(reinterpret_cast<const NUMBER*>(p), &v);
    if (a.kind == BuiltinCallForm::kLong) {
      c[k] = v;
    } else {
      longs[k] = v;
      c[k] = reinterpret_cast<intptr_t>(&longs[k]);
    }
  }
  intptr_t result = 0;
  if (!RunCallPlainBuiltin(f.number, c, n, &result)) return f.resultBits ? FALSE : TRUE;
  Blocks after(f);
  for (int k = 0; k < n; ++k) {
    const BuiltinCallForm::Arg& a = f.args[k];
    if (a.kind != BuiltinCallForm::kReceiveLong) continue;
    BYTE back[NUMBER_SIZE];
    Tools().fromLong(reinterpret_cast<NUMBER*>(back), longs[k]);
    if (BYTE* p = after.Of(a)) std::memmove(p, back, NUMBER_SIZE);
    else RunFatalError(kErrCodeExecution, FALSE);
  }
  if (f.resultBits == 16) return static_cast<int16_t>(result) != 0;
  if (f.resultBits == 32) return static_cast<int32_t>(result) != 0;
  return TRUE;
}
