// The return opcodes and the slots they fill.
#include "engine/return_slots.h"

#include <cstring>

#include "engine/call_services.h"
#include "engine/evaluator.h"
#include "engine/number_fast.h"
#include "engine/opcode_table.h"
#include "engine/strings.h"
#include "engine/tools_library.h"

ReturnSlotSet ReturnSlots[kReturnLevels];

ReturnSlotSet& RunCurrentReturnSlots() {
  return ReturnSlots[RunMessageDepth < kReturnLevels ? RunMessageDepth : kReturnLevels - 1];
}

void RunResetReturnLevel(WORD level) {
  if (level >= kReturnLevels) return;
  static const ReturnSlotSet fresh = [] {
    ReturnSlotSet s;
    std::memset(&s, 0, sizeof s);
    NumFastWrite(reinterpret_cast<NUMBER*>(s.number), 0);  // the library's zero
    return s;
  }();
  ReturnSlots[level] = fresh;
}

LONG RunReturnSlotAsLong() {
  int32_t v = 0;
  if (Tools().toLong(reinterpret_cast<const NUMBER*>(RunCurrentReturnSlots().number), &v) != NUM_OK) return 0;
  return v;
}

namespace {


void PutNumber(const BYTE* node) { std::memmove(RunCurrentReturnSlots().number, RunNodeValue(CmpNodeOperand(node, 0)), 13); }
void PutDate(const BYTE* node) { std::memmove(RunCurrentReturnSlots().dateTime, RunNodeValue(CmpNodeOperand(node, 0)), 13); }
void PutHandle(const BYTE* node) { std::memmove(RunCurrentReturnSlots().handle, RunNodeValue(CmpNodeOperand(node, 0)), 2); }

// The value's reference moves to the slot. A literal holds none, so the
// slot takes one of its own: the caller's result then owns one reference
// like any computed string.
void PutString(const BYTE* node) {
  const BYTE* value = CmpNodeOperand(node, 0);
  HSTRING h = tarn::get32(RunNodeValue(value));
  if (NodeIsConstant(value)) HstrAddRef(h);
  else tarn::put32(RunNodeResult(value), 0);
  ReturnSlotSet& s = RunCurrentReturnSlots();
  // A second Return at the same level gives back what the first one left.
  if (HSTRING old = tarn::get32(s.string)) HstrRelease(old);
  tarn::put32(s.string, h);
}

}  // namespace

void RunSetReturnHandlers() {
  RunSetOpcode(OP_PUTRETURNNUM, PutNumber, 0, 0, 0, 0);
  RunSetOpcode(OP_PUTRETURNDAT, PutDate, 0, 0, 0, 0);
  RunSetOpcode(OP_PUTRETURNHAN, PutHandle, 0, 0, 0, 0);
  RunSetOpcode(OP_PUTRETURNSTR, PutString, 0, 0, 0, 0);
}
