// Comparisons: one handler per operand kind; the opcode's less, equal and
// greater flags give the result for the order of operand 0 to operand 1.
#include <cstring>

#include "engine/evaluator.h"
#include "engine/fatal_error.h"
#include "engine/number_fast.h"
#include "engine/opcode_table.h"
#include "engine/strings.h"
#include "engine/tools_library.h"

namespace {

void SetFlag(const BYTE* node, int order) {
  const OpcodeEntry& e = OpcodeTable[NodeOpcode(node)];
  BYTE flag = order < 0 ? e.less : order == 0 ? e.equal : e.greater;
  NumFastWrite(reinterpret_cast<NUMBER*>(RunNodeResult(node)), flag ? 1 : 0);
}

void CompareNumbers(const BYTE* node) {
  const auto* a = reinterpret_cast<const NUMBER*>(RunNodeValue(CmpNodeOperand(node, 0)));
  const auto* b = reinterpret_cast<const NUMBER*>(RunNodeValue(CmpNodeOperand(node, 1)));
  int64_t x, y;
  if (NumFastRead(a, &x) && NumFastRead(b, &y)) return SetFlag(node, x < y ? -1 : x > y ? 1 : 0);
  SetFlag(node, Tools().compare(a, b));
}

void CompareHandles(const BYTE* node) {
  WORD a = tarn::get16(RunNodeValue(CmpNodeOperand(node, 0)));
  WORD b = tarn::get16(RunNodeValue(CmpNodeOperand(node, 1)));
  SetFlag(node, a < b ? -1 : a > b ? 1 : 0);
}

// Unsigned bytes from the first up to operand 1's terminator: the first
// that differs decides, so a shorter text orders below a longer one that
// it begins (its terminator is the lower byte). Case counts. The
// operands' temporaries are released.
void CompareStrings(const BYTE* node) {
  const BYTE* x = CmpNodeOperand(node, 0);
  const BYTE* y = CmpNodeOperand(node, 1);
  RunLockedString a(tarn::get32(RunNodeValue(x)));
  RunLockedString b(tarn::get32(RunNodeValue(y)));
  int order = 0;
  {  // a string that cannot be read compares as the empty one
    const auto* p = reinterpret_cast<const unsigned char*>(a.text());
    const auto* q = reinterpret_cast<const unsigned char*>(b.text());
    DWORD la = a.length(), lb = b.length();
    for (DWORD i = 0; i <= lb; ++i) {
      unsigned pa = i < la ? p[i] : 0;  // 0: a's terminator
      unsigned qb = i < lb ? q[i] : 0;
      if (pa != qb) {
        order = pa < qb ? -1 : 1;
        break;
      }
      if (i >= la) {  // a ended, equal up to its terminator
        order = la < lb ? -1 : 0;
        break;
      }
    }
  }
  a.unlock();
  b.unlock();
  RunClearTemp(x);
  RunClearTemp(y);
  SetFlag(node, order);
}

struct Flags {
  BYTE less, equal, greater;
};
// LESS, GREATER, EQ, LESSEQ, GREATEREQ, NOTEQ in opcode order.
const Flags kOrder[6] = {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}, {1, 1, 0}, {0, 1, 1}, {1, 0, 1}};

}  // namespace

void RunSetCompareHandlers() {
  const struct {
    BYTE first;
    RunHandler handler;
  } kFamilies[] = {{OP_LESSN, CompareNumbers}, {OP_LESSS, CompareStrings}, {OP_LESSD, CompareNumbers},
                   {OP_LESSH, CompareHandles}};
  for (const auto& f : kFamilies)
    for (int i = 0; i < 6; ++i)
      RunSetOpcode(static_cast<BYTE>(f.first + i), f.handler, kOrder[i].less, kOrder[i].equal, kOrder[i].greater, 0);
}
