// Concatenation of two strings into a new temporary.
#include <cstring>

#include "engine/evaluator.h"
#include "engine/opcode_table.h"
#include "engine/strings.h"

namespace {

// Copies both texts into one fresh handle, releases the operands' temporaries once the locks have
// ended, and only then assigns the node's result; two empty strings give handle 0.
void Concat(const BYTE* node) {
  const BYTE* x = CmpNodeOperand(node, 0);
  const BYTE* y = CmpNodeOperand(node, 1);
  HSTRING joined = 0;
  {
    RunLockedString a(tarn::get32(RunNodeValue(x)));
    RunLockedString b(tarn::get32(RunNodeValue(y)));
    // Terminators are not counted: "ab" and "cde" total 5, so 6 bytes are created.
    DWORD total = a.length() + b.length();
    if (total > 0 && (joined = HstrCreate(total + 1))) {  // an unreadable operand counts as empty
      DWORD len = 0;
      if (LPSTR out = HstrLock(joined, &len)) {
        std::memmove(out, a.text(), a.length());
        std::memmove(out + a.length(), b.text(), b.length());
        out[total] = 0;
        HstrUnlock(joined);
      }
    }
  }
  RunClearTemp(x);
  RunClearTemp(y);
  RunHstrAssign(RunNodeResult(node), joined);
}

}  // namespace

void RunSetStringHandlers() { RunSetOpcode(OP_CONCAT, Concat, 0, 0, 0, 0); }
