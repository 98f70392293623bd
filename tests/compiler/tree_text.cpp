/*
 * Turns a parse tree into one line of text that tests can compare. TreeText picks a form by node
 * kind and calls itself for the children, with helpers for literals, linked lists and qualified
 * names. Nodes are word offsets into the current tree block, so the text must be made while that
 * tree is in place.
 */
#include "tree_text.h"

#include <cstdio>
#include <cstring>

#include "compiler/parse_tree.h"
#include "model/string_handles.h"
#include "platform/kernel/bytes.h"
#include "platform/numlib/number.h"

namespace {

const char* OperatorName(WORD code) {
  switch (code) {
    case 1: return "PLUS";
    case 3: return "MINUS";
    case 6: return "TIMES";
    case 7: return "DIVIDE";
    case 8: return "NEG";
    case 10: return "OR";
    case 11: return "AND";
    case 12: return "NOT";
    case 13: return "LESS";
    case 14: return "GREATER";
    case 15: return "EQUAL";
    case 16: return "LESSEQ";
    case 17: return "GREATEREQ";
    case 18: return "NOTEQ";
    case 37: return "CONCAT";
    case 38: return "AMP";
    case 39: return "BAR";
    case 120: return "RETURN";
    default: return "?";
  }
}

// The node holds only the offset of its value. A string's value is a handle to text kept
// elsewhere; dates and numbers are stored in the tree as NUMBER bytes.
std::string Literal(WORD node) {
  const BYTE* v = CmpNode(CmpNodeWord(node, ptn::ValueOffset));
  NUMBER n;
  char text[64];
  switch (CmpNodeByte(node, ptn::ValueKind)) {
    case kValueString: {
      DWORD length = 0;
      HSTRING h = tarn::get32(v);
      LPSTR s = HstrLock(h, &length);
      // The text is copied before the unlock. A null pointer or zero length prints as two quotes.
      std::string out = "'" + std::string(s && length ? s : "") + "'";
      HstrUnlock(h);
      return out;
    }
    case kValueDateTime: {
      std::memcpy(n.b, v, NUMBER_SIZE);
      DATEREC d{};
      if (!DateBreak(&n, &d)) return "D?";
      // Fractions of a second are left out, so dates differing only there print alike.
      std::snprintf(text, sizeof text, "D%04u-%02u-%02u-%02u.%02u.%02u", d.year, d.month, d.day, d.hour,
                    d.minute, d.second);
      return text;
    }
    default:
      std::memcpy(n.b, v, NUMBER_SIZE);
      NumToText(&n, text, sizeof text);
      return text;
  }
}

std::string List(WORD first) {
  std::string out;
  // Link1 holds the element's expression and Link2 the next element, 0 ending the chain. An empty
  // list gives no text, so a call without arguments ends in "()".
  for (WORD e = first; e; e = CmpNodeWord(e, ptn::Link2)) {
    if (!out.empty()) out += ", ";
    out += TreeText(CmpNodeWord(e, ptn::Link1));
  }
  return out;
}

// A qualifier to the left of a name or parenthesised reference.
std::string Qualified(WORD node, const std::string& self) {
  WORD qualifier = CmpNodeWord(node, ptn::Link2);
  const char* dot = CmpNodeWord(node, ptn::LateBound) ? ".." : ".";
  if (!qualifier) return CmpNodeWord(node, ptn::LateBound) ? ".." + self : self;
  return TreeText(qualifier) + dot + self;
}

}  // namespace

std::string TreeText(WORD node) {
  // Offset 0 means no node, and the dash keeps an omitted argument visible, as in "a, -, b".
  if (!node) return "-";
  switch (CmpNodeByte(node, ptn::Kind)) {
    case kNodeOperator:
    case kNodeLogical:
    case kNodeNot: {
      std::string out = OperatorName(CmpNodeWord(node, ptn::Link1));
      out += "(";
      // Operands are consecutive words, hence the step of 2. A PLUS over a and a TIMES of b and c
      // prints PLUS(a, TIMES(b, c)).
      for (int i = 0; i < CmpNodeByte(node, ptn::Count); ++i) {
        if (i) out += ", ";
        out += TreeText(CmpNodeWord(node, ptn::Operands + 2 * i));
      }
      return out + ")";
    }
    case kNodeLiteral: return Literal(node);
    case kNodeName:
      // This must be tested first: in a column reference Link1 is the column's expression node,
      // while in a plain name it is the offset of the name's characters.
      if (CmpNodeWord(node, ptn::ColumnMark))
        return TreeText(CmpNodeWord(node, ptn::Link2)) + "#" + TreeText(CmpNodeWord(node, ptn::Link1));
      return Qualified(node, reinterpret_cast<const char*>(CmpNode(CmpNodeWord(node, ptn::Link1))));
    case kNodeQualifier: return Qualified(node, "(" + TreeText(CmpNodeWord(node, ptn::Link1)) + ")");
    case kNodeArrayElement:
      return TreeText(CmpNodeWord(node, ptn::Link1)) + "[" + List(CmpNodeWord(node, ptn::Link2)) + "]";
    case kNodeCall: {
      std::string call = TreeText(CmpNodeWord(node, ptn::Link1)) + "(" + List(CmpNodeWord(node, ptn::Link2)) + ")";
      // The flag separates a call made as a statement from one used inside an expression.
      return CmpNodeByte(node, ptn::StatementFlags) & ptn::fCallStatement ? "CALL " + call : call;
    }
    case kNodeSet:
      return "SET(" + TreeText(CmpNodeWord(node, ptn::Link1)) + ", " + TreeText(CmpNodeWord(node, ptn::Link2)) + ")";
    case kNodeConstant:
      return "CONST(" + TreeText(CmpNodeWord(node, ptn::Link1)) + ", " + TreeText(CmpNodeWord(node, ptn::Link2)) +
             ")";
    default: return "?";
  }
}

// The word at byte 1 of the tree block is the root's offset.
std::string ParsedTreeText() { return TreeText(tarn::get16(CmpTreeBase() + 1)); }
