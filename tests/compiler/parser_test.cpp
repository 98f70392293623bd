/*
 * Parses short source texts and compares the resulting tree, written out as text, with the
 * expected one. Most tests are tables of cases run through one helper, where a start symbol
 * selects the construct to parse. A failed parse comes back as "!" with the error id, "@" and the
 * position, so errors fit in the same tables. Other tests read the node buffer directly, which
 * holds the tree of the latest parse, or check the message box and the limits on nesting and size.
 */
#include "compiler/parser.h"

#include <gtest/gtest.h>

#include <string>

#include "compiler/parse_tree.h"
#include "compiler_world.h"
#include "platform/kernel/bytes.h"
#include "tree_text.h"

namespace {

using cmptest::Parse;
using ParserTest = cmptest::CompilerTest;

struct Case {
  WORD start;
  const char* text;
  const char* tree;
};

// A mismatch does not stop the loop, and the source text is printed with it to tell which case
// failed.
void Check(const Case* cases, size_t count) {
  for (size_t i = 0; i < count; ++i)
    EXPECT_EQ(cases[i].tree, Parse(cases[i].start, cases[i].text)) << cases[i].text;
}

TEST_F(ParserTest, FiveConstructs) {
  const Case cases[] = {
      {START_SET, "x = 1 + 2 * 3", "SET(x, PLUS(1, TIMES(2, 3)))"},
      {START_CONSTANT, "nMax = 100", "CONST(nMax, 100)"},
      {START_CALL, "TevMessageBox('Hi', 2)", "CALL TevMessageBox('Hi', 2)"},
      {START_CALL, "f()", "CALL f()"},
      {START_RETURN, "a - 1", "RETURN(MINUS(a, 1))"},
      {START_EXPRESSION, "a || b * c", "TIMES(CONCAT(a, b), c)"},
  };
  Check(cases, std::size(cases));
}

TEST_F(ParserTest, PrecedenceAndAssociativity) {
  // The rows pin down the ranks. AND binds tighter than OR, and NOT takes in the whole comparison
  // after it. Equality and order comparisons share one rank, as do *, /, &, | and ||, and equal
  // ranks group from the left: a & b | c / d divides the result of the first two. Unary minus
  // applies to all of a.b before the multiplication.
  const Case cases[] = {
      {START_EXPRESSION, "NOT a = b", "NOT(EQUAL(a, b))"},
      {START_EXPRESSION, "a < b < c", "LESS(LESS(a, b), c)"},
      {START_EXPRESSION, "a OR b AND NOT c", "OR(a, AND(b, NOT(c)))"},
      {START_EXPRESSION, "a - b - c", "MINUS(MINUS(a, b), c)"},
      {START_EXPRESSION, "a & b | c / d", "DIVIDE(BAR(AMP(a, b), c), d)"},
      {START_EXPRESSION, "a + b >= c * d", "GREATEREQ(PLUS(a, b), TIMES(c, d))"},
      {START_EXPRESSION, "a != b <= c > d", "GREATER(LESSEQ(NOTEQ(a, b), c), d)"},
      {START_EXPRESSION, "(a + b) * c", "TIMES(PLUS(a, b), c)"},
      {START_EXPRESSION, "- -5", "NEG(NEG(5))"},
      {START_EXPRESSION, "-a.b * 2", "TIMES(NEG(a.b), 2)"},
      {START_EXPRESSION, "'x' || 2020-03-01", "CONCAT('x', D2020-03-01-00.00.00)"},
  };
  Check(cases, std::size(cases));
}

TEST_F(ParserTest, References) {
  const Case cases[] = {
      {START_EXPRESSION, "hWnd.frmMain.nCount", "hWnd.frmMain.nCount"},
      {START_EXPRESSION, "..Refresh()", "..Refresh()"},
      {START_EXPRESSION, "clsBase..Refresh(1)", "clsBase..Refresh(1)"},
      {START_EXPRESSION, "tblData#2", "tblData#2"},
      {START_EXPRESSION, "(hWndItem).nValue", "(hWndItem).nValue"},
      {START_EXPRESSION, "a[1, i + 1].b", "a[1, PLUS(i, 1)].b"},
      {START_EXPRESSION, "f(g(1), h[2])(3)", "f(g(1), h[2])(3)"},
      {START_SET, "frm.a[i] = f(x, y, z)", "SET(frm.a[i], f(x, y, z))"},
  };
  Check(cases, std::size(cases));
}

TEST_F(ParserTest, TreeLayout) {
  ASSERT_EQ("SET(x, 'abc')", Parse(START_SET, "x = 'abc'"));
  // Fetched once and used again after two more parses, so the buffer must stay at the same
  // address.
  LPBYTE base = CmpTreeBase();
  WORD root = tarn::get16(base + 1);
  EXPECT_EQ(0, base[0]);
  // The word at 3 is the number of bytes in use, which is also where the next allocation would go.
  EXPECT_EQ(CmpAllocOffset(), tarn::get16(base + 3));
  EXPECT_EQ(0, tarn::get16(base + 5));
  EXPECT_EQ(kNodeSet, CmpNodeByte(root, ptn::Kind));
  WORD name = CmpNodeWord(root, ptn::Link1);
  EXPECT_EQ(kNodeName, CmpNodeByte(name, ptn::Kind));
  EXPECT_EQ(1, CmpNodeWord(name, ptn::Position));  // made before "=" is read
  WORD literal = CmpNodeWord(root, ptn::Link2);
  EXPECT_EQ(kNodeLiteral, CmpNodeByte(literal, ptn::Kind));
  EXPECT_EQ(kValueString, CmpNodeByte(literal, ptn::ValueKind));
  // The size counts the terminating zero: three letters and one more byte.
  EXPECT_EQ(4, CmpNodeByte(literal, ptn::ValueSize));

  // The constant's name node names its declaring item.
  ASSERT_EQ("CONST(k, 1)", Parse(START_CONSTANT, "k = 1"));
  root = tarn::get16(base + 1);
  EXPECT_EQ(0x12345u, tarn::get32(CmpNode(CmpNodeWord(root, ptn::Link1)) + ptn::DeclaringItem));

  ASSERT_EQ("AND(a, b)", Parse(START_EXPRESSION, "a AND b"));
  root = tarn::get16(base + 1);
  EXPECT_EQ(kNodeLogical, CmpNodeByte(root, ptn::Kind));
  EXPECT_EQ(kClassLogical, CmpNodeByte(root, ptn::RuleClass));
  EXPECT_EQ(2, CmpNodeByte(root, ptn::Count));
}

// One case for each error production, and the ways a parse gives up.
TEST_F(ParserTest, SyntaxErrorsAtTheirPositions) {
  // Positions count from 1, and text that ends too early is reported one past its end: "a[1" has
  // three characters and fails at 4. "a b c + d" is also reported at its end, 10, and not at the
  // stray b.
  const Case cases[] = {
      {START_CALL, "f(a b)", "!3005@5"},
      {START_CALL, "f(", "!3157@3"},
      {START_EXPRESSION, "a[", "!3106@3"},
      {START_EXPRESSION, "a[1", "!3011@4"},
      {START_EXPRESSION, "a[1 2]", "!3011@5"},
      {START_EXPRESSION, "", "!3157@1"},
      {START_RETURN, ")", "!3157@1"},
      {START_CONSTANT, "k =", "!3157@4"},
      {START_CONSTANT, "k 1", "!3006@3"},
      {START_CONSTANT, "1 = 2", "!3002@1"},
      {START_SET, "x =", "!3157@4"},
      {START_SET, "x 1", "!3006@3"},
      {START_EXPRESSION, "a b c + d", "!3007@10"},
      {START_CALL, "x + 1", "!3158@3"},
      {START_EXPRESSION, "a b $", "!3001@4"},
  };
  Check(cases, std::size(cases));
  modeltest::AnswerBoxes(0);
  // The table compares only id and position; this repeats one of its rows to check the text shown
  // to the user, which has the source appended.
  Parse(START_CONSTANT, "1 = 2");
  EXPECT_EQ("Error...\r\nInvalid constant: 1 = 2", modeltest::LastBox().text);
}

TEST_F(ParserTest, DeepNestingGivesUp) {
  // Parentheses leave no node behind, so 24 levels still give the bare 1.
  std::string shallow = std::string(24, '(') + "1" + std::string(24, ')');
  EXPECT_EQ("1", Parse(START_EXPRESSION, shallow.c_str()));
  std::string deep = std::string(120, '(') + "1" + std::string(120, ')');
  EXPECT_EQ("!3158@" + std::to_string(CmpSourcePosition()), Parse(START_EXPRESSION, deep.c_str()));
  EXPECT_EQ("Error...\r\nSyntax Error", modeltest::LastBox().text);
}

TEST_F(ParserTest, FullBufferIsTooComplex) {
  std::string many = "f(";
  // The names alone come to 1200 * 20 = 24000 characters. Only the id is compared, since where the
  // space runs out is not of interest.
  for (int i = 0; i < 1200; ++i) many += "aaaaaaaaaaaaaaaaaaaa,";
  many += "b)";
  EXPECT_EQ("!3019", Parse(START_CALL, many.c_str()).substr(0, 5));
}

TEST_F(ParserTest, ReparsesReuseTheBuffer) {
  ASSERT_EQ("PLUS(1, 2)", Parse(START_EXPRESSION, "1 + 2"));
  WORD used = CmpAllocOffset();
  ASSERT_EQ("PLUS(1, 2)", Parse(START_EXPRESSION, "1 + 2"));
  // If the second parse added its nodes after the first tree, the offset would have grown.
  EXPECT_EQ(used, CmpAllocOffset());
}

}  // namespace
