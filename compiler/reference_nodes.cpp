/*
 * Builds the small tree nodes the reference checkers need. Each builder returns the node as a
 * WORD, which callers place in another node's operand slot or use as the new root of a reference.
 */
#include "compiler/reference_nodes.h"

#include <cstring>

#include "compiler/code_emission.h"
#include "compiler/parse_tree.h"
#include "platform/kernel/bytes.h"

WORD CmpNewRefOp(WORD nodeCode, BYTE kind, std::initializer_list<WORD> operands) {
  WORD node = CmpNewOperatorNoClass(static_cast<int>(operands.size()), nodeCode);
  int i = 0;
  for (WORD o : operands) CmpSetNodeWord(node, ptn::Operands + 2 * i++, o);
  CmpSetValueKind(node, kind);
  return node;
}

WORD CmpNewSizedOp(WORD nodeCode, int operands, BYTE kind, BYTE slotBytes) {
  WORD node = CmpNewOperatorNoClass(operands, nodeCode);
  // The slot is recorded as a tree offset, not a pointer, and starts out zeroed.
  LPBYTE slot = CmpAllocTree(slotBytes);
  std::memset(slot, 0, slotBytes);
  CmpSetNodeWord(node, ptn::ValueOffset, CmpTreeOffset(slot));
  CmpSetNodeByte(node, ptn::ValueSize, slotBytes);
  CmpSetNodeByte(node, ptn::ValueKind, kind);
  return node;
}

WORD CmpNewItemConstant(HITEM item) { return CmpNewLongConstant(item); }

WORD CmpNewLongConstant(DWORD value) {
  BYTE b[4];
  tarn::put32(b, value);
  return CmpNewConstantBytes(b, 4, 0);
}
