/*
 * Turns the parse tree in the compile buffer into a code block in that same buffer, and evaluates
 * blocks that are constant. CmpEmitCode first copies the tree aside, then Emit walks the copy
 * recursively and writes code over the original. The tree copy, the memo and the count of
 * temporaries are shared by the whole emission, so one statement is emitted at a time.
 */
#include "compiler/code_emission.h"

#include <cstring>
#include <vector>

#include "compiler/compile_errors.h"
#include "compiler/node_codes.h"
#include "compiler/parse_tree.h"
#include "model/catch_frame.h"
#include "compiler/code_block.h"
#include "compiler/run_routines.h"
#include "model/string_handles.h"
#include "platform/kernel/bytes.h"

namespace {

std::vector<BYTE> treeCopy;
// Nodes and value areas are both looked up here by their tree offset; the added 1 keeps an emitted
// offset of 0 apart from "not yet emitted".
std::vector<WORD> memo;  // per tree byte: 0, or 1 + where it was emitted
WORD temporaries = 0;

BYTE SlotBytes(BYTE kind) {
  switch (kind) {
    case kValueNumber:
    case kValueDateTime: return 13;
    case kValueString:
    case kValueTemplate: return 4;
    case kValueHandle: return 2;
    case kValueObject: return 8;
    default: return 0;
  }
}

[[noreturn]] void TooComplex() { CmpErrorAt(0, kTooComplexToCompile); }

LPBYTE Alloc(WORD size) {
  // The sum is taken in 32 bits: 65530 + 13 would wrap to 7 in a WORD and pass the test.
  if (static_cast<DWORD>(CmpAllocOffset()) + size > kCompileBufferBytes) TooComplex();
  return CmpAllocTree(size);
}

WORD TreeWord(WORD node, int field) { return tarn::get16(treeCopy.data() + node + field); }

WORD Emit(WORD node) {
  if (memo[node]) return static_cast<WORD>(memo[node] - 1);
  const BYTE* t = treeCopy.data() + node;
  bool op = t[ptn::Kind] == kNodeOperator;
  int n = op ? t[ptn::Count] : 0;
  // An operator takes 5 fixed bytes and a word for each operand after the first: 3 operands give 9
  // bytes.
  WORD size = op ? static_cast<WORD>(n == 0 ? 5 : 3 + 2 * n) : 3;
  LPBYTE code = Alloc(size);
  std::memset(code, 0, size);
  WORD at = CmpTreeOffset(code);
  if (op) {
    BYTE opcode = 0, flags = 0;
    BOOL usesMode = TRUE;
    if (!CmpNodeOpcode(TreeWord(node, ptn::Link1), &opcode, &flags, &usesMode)) TooComplex();
    code[2] = opcode;
    // The flag byte is the tree node's addressing mode or the fixed flags of the opcode, as the
    // opcode lookup says.
    code[3] = usesMode ? t[ptn::Mode] : flags;
    code[4] = static_cast<BYTE>(n);
  }
  memo[node] = static_cast<WORD>(at + 1);
  WORD key = tarn::get16(t + ptn::ValueOffset);
  BYTE valueSize = t[ptn::ValueSize];
  WORD where;
  // An operator's result goes to the evaluation frame and a literal's value into the block behind
  // its leaf, unless the value area already has a place.
  if (key && memo[key]) {
    where = static_cast<WORD>(memo[key] - 1);
  } else if (op) {
    where = temporaries;
    // The total must stay below 1120: 1100 + 13 is accepted, 1107 + 13 is not.
    if (temporaries + valueSize >= kEvalFrameBytes) TooComplex();
    temporaries = static_cast<WORD>(temporaries + valueSize);
  } else {
    LPBYTE value = Alloc(valueSize);
    std::memcpy(value, treeCopy.data() + key, valueSize);
    where = CmpTreeOffset(value);
  }
  if (key) memo[key] = static_cast<WORD>(where + 1);
  tarn::put16(CmpNode(at), where);
  for (int i = 0; i < n; ++i) {
    WORD operand = TreeWord(node, ptn::Operands + 2 * i);
    if (!operand) continue;
    WORD emitted = Emit(operand);
    // Slot 0 has no word. It is emitted first, so a new node lands right behind this head, where
    // readers look for it.
    if (i > 0) tarn::put16(CmpNode(at) + 5 + 2 * (i - 1), emitted);
  }
  return at;
}

}  // namespace

void CmpSetValueKind(WORD node, BYTE kind) {
  BYTE size = SlotBytes(kind);
  LPBYTE slot = CmpAllocTree(size);
  std::memset(slot, 0, size);
  // The zeroed slot counts as a holder of string handle 0.
  if (kind == kValueString) HstrAddRef(0);
  CmpSetNodeWord(node, ptn::ValueOffset, CmpTreeOffset(slot));
  CmpSetNodeByte(node, ptn::ValueSize, size);
  CmpSetNodeByte(node, ptn::ValueKind, kind);
}

WORD CmpNewConstantBytes(const void* bytes, BYTE size, BYTE kind) {
  WORD node = CmpNewPlainNode();
  CmpSetNodeByte(node, ptn::Kind, kNodeLiteral);
  LPBYTE slot = CmpAllocTree(size);
  std::memcpy(slot, bytes, size);
  CmpSetNodeWord(node, ptn::ValueOffset, CmpTreeOffset(slot));
  CmpSetNodeByte(node, ptn::ValueSize, size);
  CmpSetNodeByte(node, ptn::ValueKind, kind);
  return node;
}

WORD CmpNewWordConstant(WORD value) {
  BYTE b[2];
  tarn::put16(b, value);
  return CmpNewConstantBytes(b, 2, 0);
}

// Both areas span the whole compile buffer, so a tree offset can index them directly.
BOOL CmpAllocEmitBuffers() {
  treeCopy.assign(kCompileBufferBytes, 0);
  memo.assign(kCompileBufferBytes, 0);
  return TRUE;
}

void CmpFreeEmitBuffers() {
  // Swapping with an empty vector gives the memory back, which clear() need not do; the next
  // CmpEmitCode allocates again.
  std::vector<BYTE>().swap(treeCopy);
  std::vector<WORD>().swap(memo);
}

HGLOBAL CmpEmitCode() {
  if (treeCopy.empty()) CmpAllocEmitBuffers();
  LPBYTE base = CmpTreeBase();
  WORD treeSize = tarn::get16(base + 3);
  WORD root = tarn::get16(base + 1);
  // The copy must be made before the allocation offset is reset, because Emit then overwrites the
  // tree.
  std::memcpy(treeCopy.data(), base, treeSize);
  std::memset(memo.data(), 0, sizeof(WORD) * treeSize);
  CmpSetAllocOffset(kTreeHeaderBytes);
  temporaries = 0;
  WORD rootCode = 0;
  // TooComplex ends up here from any depth of Emit; the buffer's tree may be partly overwritten by
  // then.
  if (RunGuarded([&] { rootCode = Emit(root); })) return 0;
  base[0] = 0;
  tarn::put16(base + 1, rootCode);
  tarn::put16(base + 3, CmpAllocOffset());
  tarn::put16(base + 5, temporaries);
  return CmpCompileBufferHandle();
}

namespace {

// The depth limit ends the recursion on deep or circular offsets. An empty operand slot makes the
// tree not constant.
bool IsConstant(const BYTE* block, DWORD length, WORD at, int depth) {
  if (depth > 200 || at + 3u > length) return false;
  const BYTE* node = block + at;
  if (NodeIsConstant(node)) return true;
  if (!CmpConstantAllowed(NodeOpcode(node))) return false;
  int n = NodeOperandCount(node);
  for (int i = 0; i < n; ++i) {
    // With 2 operands and the node at 7, slot 0 starts at 14 and slot 1's offset is read from the
    // word at 12.
    WORD operand = i == 0 ? static_cast<WORD>(at + NodeHeadBytes(n)) : NodeOperandWord(node, i);
    if (!operand || !IsConstant(block, length, operand, depth + 1)) return false;
  }
  return true;
}

}  // namespace

BOOL CmpEvalConstExpr(const BYTE* block, DWORD length, BYTE valueKind, LPVOID dest, WORD* size) {
  if (length < codeblk::kHeaderBytes) return FALSE;
  if (!IsConstant(block, length, tarn::get16(block + codeblk::Root), 0)) return FALSE;
  // The evaluation frame holds the block's whole temporaries area.
  if (!CmpRun().execCode(block, length, FALSE)) return FALSE;
  // For other kinds the caller must set *size beforehand, as it decides how many bytes are copied.
  if (valueKind == kValueNumber || valueKind == kValueDateTime) *size = 13;
  else if (valueKind == kValueString) *size = 4;
  std::memcpy(dest, CmpRun().rootValue(block), *size);
  return TRUE;
}
