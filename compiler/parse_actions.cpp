// The semantic actions of the statement grammar, by rule number
// (compiler/statement_grammar.txt): each builds its parse-tree node or
// raises the message of its error production.
#include <cstring>

#include "compiler/compile_errors.h"
#include "model/catch_frame.h"
#include "compiler/parse_tree.h"
#include "compiler/parser.h"
#include "platform/kernel/bytes.h"

namespace {

constexpr UINT kInvalidConstant = 3002;
constexpr UINT kCommaExpected = 3005;
constexpr UINT kEqualExpected = 3006;
constexpr UINT kEndExpected = 3007;
constexpr UINT kRightBracketExpected = 3011;
constexpr UINT kIndexExpected = 3106;
constexpr UINT kInvalidExpression = 3157;

// The size must be at least kLinkedNodeBytes, since Link2 takes bytes 27 and 28. Links are buffer
// offsets, with 0 for none.
WORD NewLinked(WORD size, BYTE kind, WORD link1, WORD link2) {
  WORD node = CmpNewNode(size, kind);
  CmpSetNodeWord(node, ptn::Link1, link1);
  CmpSetNodeWord(node, ptn::Link2, link2);
  return node;
}

WORD NewUnary(BYTE ruleClass, WORD nodeCode, WORD operand) {
  WORD node = CmpNewOperator(1, ruleClass, nodeCode);
  CmpSetNodeWord(node, ptn::Operands, operand);
  return node;
}

// A list's first element, which every element names.
WORD NewFirstElement(BYTE kind, WORD expression) {
  // The first element names itself, so the list's head can be read from an element without a
  // special case for the first.
  WORD node = NewLinked(kListNodeBytes, kind, expression, 0);
  CmpSetNodeWord(node, ptn::FirstElement, node);
  return node;
}

// Here first must be the list's head, because the new element records it as such. The walk to the
// end stops at a 0 link, which cannot be a node, as a parse allocates from offset 7.
void AppendElement(BYTE kind, WORD first, WORD expression) {
  WORD node = NewLinked(kListNodeBytes, kind, expression, 0);
  CmpSetNodeWord(node, ptn::FirstElement, first);
  WORD last = first;
  while (WORD next = CmpNodeWord(last, ptn::Link2)) last = next;
  CmpSetNodeWord(last, ptn::Link2, node);
}

WORD NewName(LPCSTR text) {
  WORD node = CmpNewNode(kNameNodeBytes, kNodeName);
  // The terminating zero is counted, so "abc" takes 4 bytes. The copy lies in the tree's buffer,
  // and Link1 holds its offset, so the name moves with the tree.
  WORD length = static_cast<WORD>(std::strlen(text) + 1);
  LPBYTE copy = CmpAllocTree(length);
  std::memcpy(copy, text, length);
  CmpSetNodeWord(node, ptn::Link1, CmpTreeOffset(copy));
  return node;
}

}  // namespace

// Rules without a case, and cases that do not assign it, leave *result as the caller passed it. In
// a four-symbol rule such as 22, the first symbol is top[-3] and the third top[-1].
void CmpReduceAction(int rule, const CmpValue* top, CmpValue* result) {
  // Symbol k of an n-symbol rule is top[k - n].
  switch (rule) {
    case 3: result->node = NewLinked(kLinkedNodeBytes, kNodeSet, top[-2].node, top[0].node); break;
    case 4:
      // Stores the first symbol's value in the name's node before the constant node links to it.
      tarn::put32(CmpNode(top[-2].node) + ptn::DeclaringItem, top[-3].value);
      result->node = NewLinked(kLinkedNodeBytes, kNodeConstant, top[-2].node, top[0].node);
      break;
    case 5:
      // The flag is added to those already set. The node must be a call: in a name node, byte 40
      // is the upper half of LateBound.
      CmpSetNodeByte(top[0].node, ptn::StatementFlags,
                     CmpNodeByte(top[0].node, ptn::StatementFlags) | ptn::fCallStatement);
      result->node = top[0].node;
      break;
    case 6: result->node = NewUnary(kClassReturn, 120, top[0].node); break;
    case 7: result->node = top[0].node; break;
    case 9: result->node = CmpNewBinary(top[-2].node, OR, top[0].node); break;
    case 10: result->node = CmpNewBinary(top[-2].node, AND, top[0].node); break;
    case 11:
      result->node = NewUnary(kClassLogical, 12, top[0].node);
      // The node keeps the operator layout, with its operand at ptn::Operands; just the kind
      // changes, so that a NOT can be told from other operators.
      CmpSetNodeByte(result->node, ptn::Kind, kNodeNot);
      break;
    case 12:
    case 13:
    case 42: result->node = CmpNewBinary(top[-2].node, top[-1].token, top[0].node); break;
    case 15: result->node = NewFirstElement(kNodeIndexElement, top[0].node); break;
    // Adds to the list headed by top[-2] and does not assign *result; rule 18 does the same for
    // arguments.
    case 16: AppendElement(kNodeIndexElement, top[-2].node, top[0].node); break;
    case 17: result->node = NewFirstElement(kNodeArgumentElement, top[0].node); break;
    case 18: AppendElement(kNodeArgumentElement, top[-2].node, top[0].node); break;
    // The error cases have no break and rely on CmpError not returning; otherwise control would
    // run on into rule 21 and build a call node.
    case 19: CmpError(kCommaExpected);
    case 20: CmpError(kInvalidExpression);
    // An empty argument list is a Link2 of 0; in rule 22 it is the first argument element.
    case 21: result->node = NewLinked(kCallNodeBytes, kNodeCall, top[-2].node, 0); break;
    case 22: result->node = NewLinked(kCallNodeBytes, kNodeCall, top[-3].node, top[-1].node); break;
    case 23: CmpError(kIndexExpected);
    case 24: CmpError(kRightBracketExpected);
    case 25: result->node = NewLinked(kLinkedNodeBytes, kNodeArrayElement, top[-3].node, top[-1].node); break;
    case 26: result->node = NewName(top[0].text); break;
    // Made as large as a name node, so the name fields past Link2 exist here too.
    case 27: result->node = NewLinked(kNameNodeBytes, kNodeQualifier, top[-1].node, 0); break;
    case 31:
      CmpSetNodeWord(top[0].node, ptn::LateBound, 1);
      result->node = top[0].node;
      break;
    case 32:
      // Link1 is a node here, not the text offset NewName stores; ColumnMark tells the two apart.
      result->node = NewLinked(kNameNodeBytes, kNodeName, top[0].node, top[-2].node);
      CmpSetNodeWord(result->node, ptn::ColumnMark, 1);
      break;
    case 35:
      // The right-hand name becomes the result and points back to its qualifier: for a.b the node
      // of b is returned, with Link2 leading to a. LateBound is 1 for DOTDOT and 0 for the other
      // separator.
      CmpSetNodeWord(top[0].node, ptn::Link2, top[-2].node);
      CmpSetNodeWord(top[0].node, ptn::LateBound, top[-1].token == DOTDOT ? 1 : 0);
      result->node = top[0].node;
      break;
    case 37: result->node = CmpNewLiteral(NUMBER_TOKEN, top[0]); break;
    case 38: result->node = CmpNewLiteral(STRING, top[0]); break;
    case 39: result->node = CmpNewLiteral(DATETIME, top[0]); break;
    // Parentheses leave no node of their own; the inner expression is passed on.
    case 40: result->node = top[-1].node; break;
    case 41: result->node = NewUnary(kClassNegation, 8, top[0].node); break;
    case 44:
    case 45:
    case 46:
    case 49: CmpError(kInvalidExpression);
    case 47:
    case 50: CmpError(kEqualExpected);
    // The message shows the constant's text.
    case 48: CmpErrorText(kInvalidConstant, cmpParseSource);
    case 51: CmpError(kEndExpected);
    case 52:
      // The finished tree is handed over through cmpParseRoot, not *result, and cmpParseDone marks
      // it complete.
      cmpParseRoot = top[-1].node;
      cmpParseDone = TRUE;
      break;
    default: break;
  }
}
