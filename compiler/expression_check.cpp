/*
 * Types a parse tree from the operands up. CmpCheckTree takes the root from the tree's header and
 * passes it to CmpCheckExpr, which chooses by node kind and is called again for the operands. A
 * check may put another node in place of the one it was given, so callers must store the returned
 * offset back into the parent. Operator codes start out untyped and are changed in place once the
 * operand kinds are known.
 */
#include "compiler/expression_check.h"

#include <cstring>

#include <utility>
#include <vector>

#include "compiler/call_check.h"
#include "compiler/code_emission.h"
#include "compiler/compile_errors.h"
#include "compiler/parse_tree.h"
#include "compiler/references.h"
#include "compiler/symbol_table.h"
#include "model/item_nav.h"
#include "platform/kernel/bytes.h"

BYTE cmpReturnKind = kValueNumber;

namespace {

constexpr UINT kNumericRequired = 3100;
constexpr UINT kBooleanExpected = 3101;
constexpr UINT kComparisonTypes = 3102;
constexpr UINT kConcatStrings = 3103;
constexpr UINT kNegationType = 3121;
constexpr UINT kReturnMismatch = 3127;
constexpr UINT kBadlyFormed = 3144;
constexpr UINT kConstantTypeMismatch = 3184;
constexpr BYTE kRefBoolean = 0x20;
constexpr WORD kCodeToBoolean = 242;

BYTE Kind(WORD node) { return CmpNodeByte(node, ptn::ValueKind); }
int Position(WORD node) { return CmpNodeWord(node, ptn::Position); }
WORD Operand(WORD node, int i) { return CmpNodeWord(node, ptn::Operands + 2 * i); }
void SetOperand(WORD node, int i, WORD v) { CmpSetNodeWord(node, ptn::Operands + 2 * i, v); }
void SetCode(WORD node, WORD code) { CmpSetNodeWord(node, ptn::Link1, code); }
WORD Code(WORD node) { return CmpNodeWord(node, ptn::Link1); }

// Picks the code from the operand kinds. With one date-time and one Number, code 1 becomes 2 in
// either order, and code 3 becomes 4 only when the date-time comes first. Two date-times under
// code 3 become 5 and give a Number. Two Numbers keep their code, and other mixes are an error.
void Arithmetic(WORD node) {
  BYTE l = Kind(Operand(node, 0)), r = Kind(Operand(node, 1));
  WORD c = Code(node);
  BYTE result = kValueNumber;
  if (l == kValueNumber && r == kValueDateTime && c == 1) {
    // The operands change places so that code 2 finds the date-time first, whichever way the
    // expression was written.
    WORD a = Operand(node, 0);
    SetOperand(node, 0, Operand(node, 1));
    SetOperand(node, 1, a);
    SetCode(node, 2);
    result = kValueDateTime;
  } else if (l == kValueDateTime && r == kValueNumber && (c == 1 || c == 3)) {
    SetCode(node, c == 1 ? 2 : 4);
    result = kValueDateTime;
  } else if (l == kValueDateTime && r == kValueDateTime && c == 3) {
    SetCode(node, 5);
  } else if (l != kValueNumber || r != kValueNumber) {
    CmpErrorAt(Position(node), kNumericRequired);
  }
  CmpSetValueKind(node, result);
}

// Both sides must be of one kind, which then selects the code: Numbers keep it, Strings add 6,
// date-times 12 and handles 18.
void Comparison(WORD node) {
  BYTE k = Kind(Operand(node, 0));
  if (k != Kind(Operand(node, 1))) CmpErrorAt(Position(node), kComparisonTypes);
  WORD c = Code(node);
  if (k == kValueString) c += 6;
  else if (k == kValueDateTime) c += 12;
  else if (k == kValueHandle) {
    c += 18;
    // The test is on the shifted code: handles may be compared only with the untyped codes 15 and
    // 18, which are 33 and 36 here.
    if (c != 33 && c != 36) CmpErrorAt(Position(node), kComparisonTypes);
  }
  SetCode(node, c);
  CmpSetValueKind(node, kValueNumber);
  // The result's kind is Number like that of a sum; this bit marks it as a truth value, and the
  // other reference flags are kept.
  CmpSetNodeByte(node, ptn::RefFlags, CmpNodeByte(node, ptn::RefFlags) | kRefBoolean);
}

void ReturnValue(WORD node) {
  BYTE k = Kind(Operand(node, 0));
  if (k != cmpReturnKind) CmpErrorAt(Position(node), kReturnMismatch);
  static const WORD kCodes[] = {0, 120, 121, 119, 118};
  // This must come before the table lookup. CmpErrorAt throws, so a kind beyond the table's last
  // entry never becomes an index.
  if (k > kValueDateTime) CmpErrorAt(Position(node), kReturnMismatch);
  SetCode(node, kCodes[k]);
  CmpSetValueKind(node, k);
}

void Operator(WORD node) {
  int n = CmpNodeByte(node, ptn::Count);
  // Operands go first because the rules below read their value kinds, which are settled only by
  // their own checks.
  for (int i = 0; i < n; ++i) {
    WORD o = Operand(node, i);
    CmpCheckExpr(&o, 0, FALSE);
    SetOperand(node, i, o);
  }
  switch (CmpNodeByte(node, ptn::RuleClass)) {
    case kClassArithmetic: Arithmetic(node); break;
    case kClassComparison: Comparison(node); break;
    case kClassConcat:
      if (Kind(Operand(node, 0)) != kValueString || Kind(Operand(node, 1)) != kValueString)
        CmpErrorAt(Position(node), kConcatStrings);
      CmpSetValueKind(node, kValueString);
      break;
    case kClassNegation:
      if (Kind(Operand(node, 0)) != kValueNumber) CmpErrorAt(Position(node), kNegationType);
      CmpSetValueKind(node, kValueNumber);
      break;
    case kClassReturn: ReturnValue(node); break;
    default: break;
  }
}

// Flattens a left-nested chain of the same operator into one node.
WORD LogicalChain(WORD node) {
  WORD code = Code(node);
  std::vector<WORD> operands;
  WORD at = node;
  std::vector<WORD> rights;
  // The chain is nested to the left, so a op b op c arrives as (a op b) op c. The walk collects c,
  // then b, and stops at a; reading the collected operands backwards restores the order a, b, c. A
  // link with a different code ends the chain and becomes an operand itself.
  while (CmpNodeByte(at, ptn::Kind) == kNodeLogical && Code(at) == code) {
    rights.push_back(Operand(at, 1));
    at = Operand(at, 0);
  }
  operands.push_back(at);
  for (auto r = rights.rbegin(); r != rights.rend(); ++r) operands.push_back(*r);
  WORD result = node;
  // A chain of two keeps its own node; a longer one needs a new node with room for all its
  // operands, placed at the position of the outermost operator.
  if (operands.size() > 2) {
    result = CmpNewOperator(static_cast<int>(operands.size()), kClassLogical, code);
    CmpSetNodeWord(result, ptn::Position, Position(node));
    for (size_t i = 0; i < operands.size(); ++i) SetOperand(result, static_cast<int>(i), operands[i]);
  }
  CmpSetNodeByte(result, ptn::Kind, kNodeOperator);
  for (size_t i = 0; i < operands.size(); ++i) {
    WORD o = operands[i];
    // Each operand is wanted as a truth value, so a String operand, for example, is stored back as
    // a conversion node wrapped around it.
    CmpCheckExpr(&o, kValueNumber, TRUE);
    SetOperand(result, static_cast<int>(i), o);
  }
  CmpSetValueKind(result, kValueNumber);
  return result;
}

}  // namespace

// A Number already serves as a truth value and is returned as it is. The other accepted kinds are
// wrapped in a conversion node, whose Mode byte records the kind being converted.
WORD CmpCheckBoolean(WORD node) {
  BYTE k = Kind(node);
  if (k == kValueNumber) return node;
  if (k != kValueString && k != kValueHandle && k != kValueDateTime) CmpErrorAt(0, kBooleanExpected);
  WORD c = CmpNewOperatorNoClass(1, kCodeToBoolean);
  CmpSetNodeWord(c, ptn::Position, Position(node));
  CmpSetNodeByte(c, ptn::Mode, k);
  SetOperand(c, 0, node);
  // The truth is a whole Number: a narrower slot would let it spill into
  // the results of the nodes after it.
  LPBYTE slot = CmpAllocTree(13);
  std::memset(slot, 0, 13);
  CmpSetNodeWord(c, ptn::ValueOffset, CmpTreeOffset(slot));
  CmpSetNodeByte(c, ptn::ValueSize, 13);
  CmpSetNodeByte(c, ptn::ValueKind, kValueNumber);
  return c;
}

void CmpCheckExpr(WORD* node, BYTE expected, BOOL wantBoolean) {
  WORD n = *node;
  switch (CmpNodeByte(n, ptn::Kind)) {
    case kNodeOperator: Operator(n); break;
    case kNodeLiteral: break;
    case kNodeName: n = CmpBuildReference(n, expected); break;
    case kNodeArrayElement: n = CmpCheckArrayElement(n, 0); break;
    case kNodeObjectArrayMember: n = CmpCheckObjectArrayMember(n, 0); break;
    case kNodeCall: n = CmpCheckCall(n); break;
    case kNodeSet: n = CmpCheckAssignment(n); break;
    case kNodeLogical: n = LogicalChain(n); break;
    case kNodeQualifier: {
      // A parenthesised reference stands alone; it takes no qualifier.
      if (CmpNodeWord(n, ptn::Link2)) CmpErrorAt(Position(n), kBadlyFormed);
      WORD inner = CmpNodeWord(n, ptn::Link1);
      CmpCheckExpr(&inner, expected, wantBoolean);
      n = inner;
      break;
    }
    // The operand is turned into a truth value first; the node itself then becomes an ordinary
    // operator with code 12.
    case kNodeNot: {
      WORD o = Operand(n, 0);
      CmpCheckExpr(&o, kValueNumber, TRUE);
      SetOperand(n, 0, o);
      CmpSetNodeByte(n, ptn::Kind, kNodeOperator);
      SetCode(n, 12);
      CmpSetValueKind(n, kValueNumber);
      break;
    }
    case kNodeConstant: {
      // The value must be of the kind the constant is declared with: a
      // String constant is never given a Number's bytes as its handle.
      HITEM item = tarn::get32(CmpNode(CmpNodeWord(n, ptn::Link1)) + ptn::DeclaringItem);
      BYTE kind = CmpValueKindOfType(ItemGetType(item));
      WORD value = CmpNodeWord(n, ptn::Link2);
      CmpCheckExpr(&value, kind, FALSE);
      if (Kind(value) != kind) CmpErrorAt(Position(value), kConstantTypeMismatch);
      n = value;
      break;
    }
    default: break;
  }
  // This has to follow the switch, since only then is the node's kind known. A parenthesised
  // expression was already converted by the inner call and is a Number by now, so it is not
  // wrapped twice.
  if (wantBoolean && Kind(n) != kValueNumber) n = CmpCheckBoolean(n);
  *node = n;
}

BYTE CmpCheckTree(BOOL wantBoolean) {
  LPBYTE base = CmpTreeBase();
  // New nodes go where the parse left off: the allocation offset is taken from byte 3 of the
  // header and stored back there after the check. The root at byte 1 is rewritten too, since a
  // String root with wantBoolean, for instance, ends up beneath a new conversion node.
  CmpSetAllocOffset(tarn::get16(base + 3));
  WORD root = tarn::get16(base + 1);
  CmpCheckExpr(&root, 0, wantBoolean);
  tarn::put16(base + 1, root);
  tarn::put16(base + 3, CmpAllocOffset());
  return Kind(root);
}
