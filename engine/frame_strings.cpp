// String temporaries that a block leaves in its frame when a throw ends it
// before their consumers ran: released with the frame, so that an error
// inside an expression does not keep the strings it had computed.
#include "engine/frame_strings.h"

#include "engine/code_check.h"
#include "engine/evaluator.h"
#include "model/string_handles.h"

namespace {

void Release(const BYTE* node, int depth) {
  if (NodeIsConstant(node) || depth > kMaxNodeNesting) return;
  if (RunNodeLeavesString(node)) {
    BYTE* slot = RunNodeResult(node);
    // A slot never written holds 0, as does one whose consumer released it.
    if (HSTRING h = tarn::get32(slot)) {
      tarn::put32(slot, 0);
      HstrRelease(h);
    }
  }
  int n = NodeOperandCount(node);
  for (int i = 0; i < n; ++i)
    if (const BYTE* operand = CmpNodeOperandOrNull(node, i)) Release(operand, depth + 1);
}

}  // namespace

void RunReleaseFrameStrings(const BYTE* block) {
  Release(block + tarn::get16(block + codeblk::Root), 0);
}

HSTRING RunTakeRootString(const BYTE* block) {
  const BYTE* root = block + tarn::get16(block + codeblk::Root);
  BYTE* slot = const_cast<BYTE*>(RunRootValue(block));
  HSTRING h = tarn::get32(slot);
  if (NodeIsConstant(root)) HstrAddRef(h);
  else tarn::put32(slot, 0);
  return h;
}
