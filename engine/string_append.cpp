#include "engine/string_append.h"

#include <cstring>
#include <string>

#include "engine/evaluator.h"
#include "compiler/opcodes.h"
#include "engine/operand_values.h"
#include "engine/strings.h"
#include "platform/kernel/far_address.h"

namespace {

// The read names the store's variable: the same addressing and the same
// constant operands (modes whose base is computed are left to the
// ordinary path).
bool SameVariable(const BYTE* store, const BYTE* read) {
  if (NodeOpcode(read) != OP_GETVSTR || NodeFlags(read) != NodeFlags(store)) return false;
  int n = NodeOperandCount(read);
  if (n != NodeOperandCount(store) - 1) return false;
  for (int i = 0; i < n; ++i) {
    const BYTE* a = CmpNodeOperand(store, i);
    const BYTE* b = CmpNodeOperand(read, i);
    if (!NodeIsConstant(a) || !NodeIsConstant(b) || OperandWord(store, i) != OperandWord(read, i)) return false;
  }
  return true;
}

}  // namespace

void RunAppendOrJoin(BYTE* slot, HSTRING h, bool alone, const char* x, DWORD n) {
  if (alone && HstrAppendText(h, x, n)) return;
  RunLockedString a(h);
  DWORD total = a.length() + n;
  HSTRING joined = total ? HstrCreate(total + 1) : 0;
  DWORD len = 0;
  if (LPSTR out = joined ? HstrLock(joined, &len) : nullptr) {
    std::memmove(out, a.text(), a.length());
    std::memmove(out + a.length(), x, n);
    out[total] = 0;
    HstrUnlock(joined);
  }
  a.unlock();
  HstrAddRef(joined);
  if (slot) {
    HstrRelease(tarn::get32(slot));
    tarn::put32(slot, joined);
  } else {
    HstrRelease(joined);  // the variable is gone: the join has no holder
  }
}

BOOL RunAppendInPlace(const BYTE* store) {
  const BYTE* concat = CmpNodeOperand(store, NodeOperandCount(store) - 1);
  if (NodeOpcode(concat) != OP_CONCAT || NodeOperandCount(concat) != 2) return FALSE;
  const BYTE* read = CmpNodeOperand(concat, 0);
  if (!SameVariable(store, read)) return FALSE;
  BYTE* slot = static_cast<BYTE*>(FarResolve(RunOperandAddress(store), 4));
  if (!slot) return FALSE;
  HSTRING h = tarn::get32(slot);
  if (!h || HstrIsConstant(h) || HSGetRef(h) != 1) return FALSE;
  const BYTE* tail = CmpNodeOperand(concat, 1);
  if (NodeIsConstant(tail)) {
    // Nothing runs before the append: the variable alone holds its string.
    RunLockedString t(tarn::get32(RunNodeValue(tail)));
    if (HstrAppendText(h, t.text(), t.length())) return TRUE;
  }
  // Held in the read's own slot, as the read would hold it, while x is
  // evaluated (a throw there releases it with the frame): x may change the
  // variable or take its string, and then the ordinary concatenation of
  // the text read first follows.
  RunHstrAssign(RunNodeResult(read), h);
  if (!NodeIsConstant(tail)) RunEvalNode(tail);
  slot = static_cast<BYTE*>(FarResolve(RunOperandAddress(store), 4));
  // Held by the variable, by this append and by x itself when x is the
  // variable's own string read again: nothing else sees the growth.
  LONG ours = 2 + (!NodeIsConstant(tail) && tarn::get32(RunNodeValue(tail)) == h);
  bool alone = slot && tarn::get32(slot) == h && HSGetRef(h) == ours;
  // x's text may be the variable's own: copied before the block moves.
  std::string x;
  {
    RunLockedString t(tarn::get32(RunNodeValue(tail)));
    x.assign(t.text(), t.length());
  }
  RunAppendOrJoin(slot, h, alone, x.data(), static_cast<DWORD>(x.size()));
  RunClearTemp(read);
  RunClearTemp(tail);
  return TRUE;
}
