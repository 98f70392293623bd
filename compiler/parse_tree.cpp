/*
 * Hands out and accesses parse-tree records in one locked memory block. Nodes are named by offsets
 * to which the accessors add the shared base, so the buffer must be allocated before a node is
 * touched. Allocation moves one shared offset upward and frees nothing singly; a parse starts over
 * by setting that offset back. The node makers build on each other: a zeroed record first, then
 * operator or literal fields.
 */
#include "compiler/parse_tree.h"

#include <cstring>

#include "compiler/compile_errors.h"
#include "compiler/tokenizer.h"
#include "model/string_handles.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/global_memory.h"

namespace {

HGLOBAL bufferHandle = 0;
LPBYTE base = nullptr;
WORD allocOffset = kTreeHeaderBytes;

constexpr UINT kTooComplex = 3019;
constexpr UINT kNoStringSpace = 3021;

// The operator node that each operator token starts as; the checker
// refines the node code by operand type.
struct OperatorStart {
  WORD token;
  BYTE ruleClass;
  WORD nodeCode;
};
constexpr OperatorStart kOperatorStarts[] = {
    {PLUS, kClassArithmetic, 1},    {MINUS, kClassArithmetic, 3},      {TIMES, kClassArithmetic, 6},
    {DIVIDE, kClassArithmetic, 7},  {OR, kClassLogical, 10},            {AND, kClassLogical, 11},
    {LESS, kClassComparison, 13},   {GREATER, kClassComparison, 14},    {EQUAL, kClassComparison, 15},
    {LESSEQ, kClassComparison, 16}, {GREATEREQ, kClassComparison, 17}, {NOTEQ, kClassComparison, 18},
    {CONCAT, kClassConcat, 37},     {AMPERSAND, kClassArithmetic, 38}, {BAR, kClassArithmetic, 39},
};

}  // namespace

BOOL CmpAllocCompileBuffer() {
  if (base) return TRUE;
  bufferHandle = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kCompileBufferBytes);
  if (!bufferHandle) return FALSE;
  base = static_cast<LPBYTE>(GlobalLock(bufferHandle));
  return base != nullptr;
}

void CmpFreeCompileBuffer() {
  if (!bufferHandle) return;
  GlobalUnlock(bufferHandle);
  GlobalFree(bufferHandle);
  // Clearing both lets a second call return at once and a later CmpAllocCompileBuffer allocate
  // anew.
  bufferHandle = 0;
  base = nullptr;
}

HGLOBAL CmpCompileBufferHandle() { return bufferHandle; }
LPBYTE CmpTreeBase() { return base; }
WORD CmpAllocOffset() { return allocOffset; }
void CmpSetAllocOffset(WORD offset) { allocOffset = offset; }

LPBYTE CmpAllocTree(WORD size) {
  // The sum is formed in 32 bits and tested before the offset moves. At offset 31990 a 42-byte
  // call node would end at 32032, past 32000, and raises 3019.
  if (!base || static_cast<DWORD>(allocOffset) + size > kCompileBufferBytes) CmpError(kTooComplex);
  LPBYTE p = base + allocOffset;
  allocOffset = static_cast<WORD>(allocOffset + size);
  return p;
}

WORD CmpTreeOffset(const BYTE* pointer) { return static_cast<WORD>(pointer - base); }
LPBYTE CmpNode(WORD offset) { return base + offset; }

// Word fields also fall on odd offsets, such as 1 and 25, so they go through get16 and put16 and
// not through a WORD pointer.
WORD CmpNodeWord(WORD node, int field) { return tarn::get16(base + node + field); }
void CmpSetNodeWord(WORD node, int field, WORD value) { tarn::put16(base + node + field, value); }
BYTE CmpNodeByte(WORD node, int field) { return base[node + field]; }
void CmpSetNodeByte(WORD node, int field, BYTE value) { base[node + field] = value; }

WORD CmpNewNode(WORD size, BYTE kind) {
  LPBYTE p = CmpAllocTree(size);
  // The buffer is zeroed just once, when it is allocated, so a record may lie over the remains of
  // an earlier parse. Unset links must read 0, because 0 ends a chain.
  std::memset(p, 0, size);
  p[ptn::Kind] = kind;
  tarn::put16(p + ptn::Position, static_cast<WORD>(CmpSourcePosition()));
  return CmpTreeOffset(p);
}

WORD CmpNewOperator(int operands, BYTE ruleClass, WORD nodeCode) {
  WORD node = CmpNewOperatorNoClass(operands, nodeCode);
  CmpSetNodeByte(node, ptn::RuleClass, ruleClass);
  return node;
}

// The rule class byte stays 0 here, and so do the operand words until the caller fills them. One
// operand makes a 32-byte node, two make 34 bytes.
WORD CmpNewOperatorNoClass(int operands, WORD nodeCode) {
  WORD node = CmpNewNode(OperatorNodeBytes(operands), kNodeOperator);
  CmpSetNodeWord(node, ptn::Link1, nodeCode);
  CmpSetNodeByte(node, ptn::Count, static_cast<BYTE>(operands));
  return node;
}

WORD CmpNewPlainNode() { return CmpNewNode(kPlainNodeBytes, kNodePlain); }

// Looks the token up in kOperatorStarts; a token without a row keeps the arithmetic class and node
// code 0. For MINUS the node gets the arithmetic class and code 3, with its operands at bytes 30
// and 32.
WORD CmpNewBinary(WORD left, WORD operatorToken, WORD right) {
  BYTE ruleClass = kClassArithmetic;
  WORD nodeCode = 0;
  for (const OperatorStart& s : kOperatorStarts)
    if (s.token == operatorToken) {
      ruleClass = s.ruleClass;
      nodeCode = s.nodeCode;
    }
  WORD node = CmpNewOperator(2, ruleClass, nodeCode);
  // AND and OR keep the operator layout but get a kind of their own.
  if (operatorToken == AND || operatorToken == OR) CmpSetNodeByte(node, ptn::Kind, kNodeLogical);
  CmpSetNodeWord(node, ptn::Operands, left);
  CmpSetNodeWord(node, ptn::Operands + 2, right);
  return node;
}

WORD CmpNewLiteral(WORD token, const CmpValue& value) {
  // A literal starts as a plain node and becomes a constant leaf.
  WORD node = CmpNewPlainNode();
  CmpSetNodeByte(node, ptn::Kind, kNodeLiteral);
  BYTE kind = token == STRING ? kValueString : token == DATETIME ? kValueDateTime : kValueNumber;
  // A string's value is its 4-byte handle, not its characters; the other kinds store NUMBER_SIZE
  // bytes.
  BYTE size = kind == kValueString ? 4 : NUMBER_SIZE;
  BYTE bytes[NUMBER_SIZE] = {};
  if (kind == kValueString) {
    // The length counts the terminator: 4 for "abc".
    DWORD length = static_cast<DWORD>(std::strlen(value.text)) + 1;
    HSTRING h = HstrCreate(length);
    if (!h || !HstrAssign(h, value.text, length)) CmpError(kNoStringSpace);
    tarn::put32(bytes, h);
  } else {
    std::memcpy(bytes, value.bytes, NUMBER_SIZE);
  }
  // The value bytes are a separate allocation behind the node, reached through ValueOffset.
  LPBYTE slot = CmpAllocTree(size);
  std::memcpy(slot, bytes, size);
  CmpSetNodeWord(node, ptn::ValueOffset, CmpTreeOffset(slot));
  CmpSetNodeByte(node, ptn::ValueSize, size);
  CmpSetNodeByte(node, ptn::ValueKind, kind);
  return node;
}
