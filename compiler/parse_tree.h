// Parse-tree nodes: fixed-layout records in the compile buffer, linked by
// 16-bit offsets from the buffer's start so that a tree moves as a block.
// Nodes are zero-filled when made; fields are little-endian.
#pragma once

#include "platform/kernel/wintypes.h"

constexpr WORD kCompileBufferBytes = 32000;
constexpr WORD kTreeHeaderBytes = 7;  // byte 0, root, bytes used, temporaries

// Node fields (byte offsets).
namespace ptn {
constexpr int Kind = 0;           // byte
constexpr int Position = 1;       // word: where errors about the node are reported
constexpr int ValueOffset = 3;    // word: literal value bytes or result slot
constexpr int ValueSize = 5;      // byte
constexpr int DeclaringItem = 6;  // dword
constexpr int ItemType = 10;      // word
constexpr int OwnerItem = 12;     // dword
constexpr int ValueKind = 16;     // byte
constexpr int SymbolClass = 17;   // byte
constexpr int DataOffset = 18;    // word
constexpr int RefFlags = 21;      // byte
constexpr int Flags2 = 22;        // byte
constexpr int SymbolFlags = 23;   // word: the symbol's flags (names)
constexpr int Link1 = 25;         // word: operators' node code, names' text
constexpr int Link2 = 27;         // word; operators: byte rule class, byte mode
constexpr int RuleClass = 27;
constexpr int Mode = 28;
constexpr int Count = 29;         // byte: operators' operand count
constexpr int Operands = 30;      // words
// Name nodes (and parenthesised qualifiers).
constexpr int WindowQualifier = 29;
constexpr int FoundThrough = 35;  // dword
constexpr int LateBound = 39;     // word
constexpr int Resolution = 41;    // byte
constexpr int ColumnMark = 43;    // word
constexpr int SymbolNumber = 31;  // word: the symbol's number in the packed table
// Resolution flags.
constexpr BYTE fWindowOperand = 0x01;
constexpr BYTE fHandleInChain = 0x02;
constexpr BYTE fSemiQualified = 0x04;
constexpr BYTE fResolved = 0x80;
// Function-call nodes.
constexpr int StatementFlags = 40;  // byte: the call flags
constexpr BYTE fCallInternal = 0x01;
constexpr BYTE fCallBuiltin = 0x02;
constexpr BYTE fCallStatement = 0x04;
constexpr BYTE fCallSignatureIndex = 0x08;
// Filled by the call-name resolution (the function item is the declaring
// item, its number or ordinal the data offset).
constexpr int CallReturnCType = 31;  // byte
constexpr int CallSymbolValue = 32;  // dword
constexpr int CallResultKind = 36;   // byte
// List elements: link 1 the expression, link 2 the next element.
constexpr int FirstElement = 29;  // word
// An array read (operator node): the value kind of the array's elements.
constexpr int ElementKind = 10;  // byte
}  // namespace ptn

enum ParseNodeKind : BYTE {
  kNodePlain = 1,
  kNodeOperator = 2,
  kNodeLiteral = 3,
  kNodeName = 4,
  kNodeArrayElement = 5,
  kNodeIndexElement = 6,
  kNodeCall = 7,
  kNodeArgumentElement = 8,
  kNodeSet = 9,
  kNodeConstant = 10,
  kNodeLogical = 11,
  kNodeQualifier = 12,
  kNodeObjectArrayMember = 13,  // a[i].member, made by the reference checker
  kNodeNot = 14,
};

constexpr WORD kPlainNodeBytes = 25;
constexpr WORD kLinkedNodeBytes = 29;
constexpr WORD kListNodeBytes = 31;
constexpr WORD kCallNodeBytes = 42;
constexpr WORD kNameNodeBytes = 47;
constexpr WORD OperatorNodeBytes(int operands) { return static_cast<WORD>(30 + 2 * operands); }

// Rule classes of operator nodes.
enum OperatorClass : BYTE {
  kClassLogical = 1,
  kClassArithmetic = 2,
  kClassComparison = 3,
  kClassConcat = 4,
  kClassNegation = 5,
  kClassReturn = 6,
};

// Value kinds.
enum ValueKind : BYTE {
  kValueNumber = 1,
  kValueString = 2,
  kValueHandle = 3,
  kValueDateTime = 4,
  kValueTemplate = 5,
  kValueObject = 7,
};

// The compile buffer: allocated with the compiler's buffers, locked while
// they live. A parse starts allocating at offset 7.
BOOL CmpAllocCompileBuffer();
void CmpFreeCompileBuffer();
HGLOBAL CmpCompileBufferHandle();
LPBYTE CmpTreeBase();
WORD CmpAllocOffset();
void CmpSetAllocOffset(WORD offset);

// Bump allocation without initialisation; 3019 when the buffer is full.
LPBYTE CmpAllocTree(WORD size);
WORD CmpTreeOffset(const BYTE* pointer);
LPBYTE CmpNode(WORD offset);
// A zeroed node of the kind at the tokenizer's position (its offset).
WORD CmpNewNode(WORD size, BYTE kind);
WORD CmpNewOperator(int operands, BYTE ruleClass, WORD nodeCode);
WORD CmpNewOperatorNoClass(int operands, WORD nodeCode);
WORD CmpNewPlainNode();
// An operator node for the operator token over two operands.
WORD CmpNewBinary(WORD left, WORD operatorToken, WORD right);
// A literal node of a STRING, NUMBER or DATETIME token's value.
WORD CmpNewLiteral(WORD token, const union CmpValue& value);

WORD CmpNodeWord(WORD node, int field);
void CmpSetNodeWord(WORD node, int field, WORD value);
BYTE CmpNodeByte(WORD node, int field);
void CmpSetNodeByte(WORD node, int field, BYTE value);
