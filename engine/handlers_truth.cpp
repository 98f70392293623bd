// Truth of a value that is no Number, for conditions and Boolean targets:
// a string with at least one character, a handle that is not 0, a date
// that is not NULL.
#include "engine/number_fast.h"
#include "engine/opcode_table.h"
#include "engine/operand_values.h"
#include "engine/strings.h"
#include "engine/tools_library.h"

namespace {

constexpr BYTE kKindString = 2, kKindHandle = 3, kKindDate = 4;

void ToBoolean(const BYTE* node) {
  const BYTE* operand = CmpNodeOperand(node, 0);
  bool truth = false;
  switch (NodeFlags(node) & 0x0F) {
    case kKindString: {
      HSTRING h = tarn::get32(RunNodeValue(operand));
      truth = h != 0 && HstrGetLength(h) >= 2;  // the length counts the terminator
      RunClearTemp(operand);
      break;
    }
    case kKindHandle: truth = tarn::get16(RunNodeValue(operand)) != 0; break;
    case kKindDate: truth = !Tools().isNull(reinterpret_cast<const NUMBER*>(RunNodeValue(operand))); break;
    default: break;
  }
  NumFastWrite(ResultNumber(node), truth ? 1 : 0);
}

}  // namespace

void RunSetTruthHandlers() { RunSetOpcode(OP_CNVTOBOOLEAN, ToBoolean, 0, 0, 0, 0); }
