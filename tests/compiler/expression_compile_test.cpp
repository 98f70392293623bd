// Expressions of small outlines compiled to code blocks and run by the
// engine: names in their scopes, operators, conversions to truth values,
// folding and the limits of a block.
#include "outline_compile_fixture.h"

#include <cstring>

#include "engine/formats.h"
#include "compiler/opcodes.h"

namespace {

using cmptest::kNumberVar;
using ExpressionCompileTest = cmptest::OutlineCompileTest;

// Globals, window variables of form 7, a function 9 inside it with a
// parameter and locals; form 8 has a variable of the same name.
const char* kOutline =
    "0 4 172 nTotal\n"
    "0 4 206 sName\n"
    "0 4 const nMax = 10\n"
    "0 4 const nTwiceMax = nMax * 2 + 1\n"
    "0 4 172 nShadow\n"
    "7 3 172 nCount\n"
    "7 3 172 nShadow\n"
    "8 3 172 nCount\n"
    "9 2 172 nParam\n"
    "9 1 172 nLocal\n"
    "9 1 172 nShadow ! the innermost\n";

// Scope lists run from the outer owner to the inner one: {7, 9} is function 9 inside form 7, and
// an empty list sees the globals and any window variable whose name is not ambiguous.
TEST_F(ExpressionCompileTest, ValuesOfNamesInTheirScopes) {
  Declare(kOutline);
  SetNum("nTotal", 0, "5");
  SetNum("nCount", 7, "3");
  SetNum("nParam", 9, "4");
  SetNum("nLocal", 9, "6");
  // The expected value is the printed result, or "!" and the error id. For example, nTwiceMax is
  // 10 * 2 + 1 = 21, so nMax + nTwiceMax gives 31, and nParam * nLocal - nCount is 4 * 6 - 3 = 21.
  struct Case {
    const char* text;
    std::vector<unsigned> scopes;
    const char* value;
  } cases[] = {
      {"1 + 2 * 3", {}, "7"},
      {"nTotal * 2", {}, "10"},
      {"nMax + nTwiceMax", {}, "31"},
      {"TRUE + 1", {}, "2"},
      {"nCount + nTotal", {7}, "8"},
      {"nParam * nLocal - nCount", {7, 9}, "21"},
      {"nCount", {}, "!3126"},           // a window variable of two forms, unqualified
      {"nLocal", {7}, "!3111"},          // a local outside its function
      {"a OR b", {}, "!3111"},
      {"nTotal > 4 AND nCount < 4", {7}, "1"},
      {"NOT nTotal = 5", {}, "0"},
      {"-nTotal + 1", {}, "-4"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.value, Run(c.text, c.scopes)) << c.text;
}

TEST_F(ExpressionCompileTest, InnerScopesShadowOuterOnes) {
  Declare(kOutline);
  SetNum("nShadow", 9, "1");
  SetNum("nShadow", 7, "2");
  std::vector<BYTE> block;
  // The global, the form's and the local nShadow read three areas.
  const struct {
    std::vector<unsigned> scopes;
    BYTE flags;
  } cases[] = {{{}, 0x85}, {{7}, 0x84}, {{7, 9}, 0x81}};
  for (const auto& c : cases) {
    ASSERT_EQ(0u, Compile("nShadow", c.scopes, &block));
    // A block starts with a 7-byte header, and here the root node follows at once. Byte 2 of a
    // node is its opcode; for a variable read, byte 3 tells which area it reads, so the three
    // scopes must give three different values.
    EXPECT_EQ(OP_GETVNUM, block[7 + 2]);
    EXPECT_EQ(c.flags, block[7 + 3]);
  }
  EXPECT_EQ("1", Run("nShadow", {7, 9}));
  EXPECT_EQ("2", Run("nShadow", {7}));
}

TEST_F(ExpressionCompileTest, StringsAndConversionsToTruth) {
  Declare(kOutline);
  SetStr("sName", 0, "Ada");
  EXPECT_EQ("1", Run("sName = 'Ada'"));
  EXPECT_EQ("1", Run("sName > 'Ab'"));
  // The concatenation yields a String, so the expected kind of the root changes for this one run
  // and goes back to Number before the compiles that follow.
  rootKind_ = kValueString;
  EXPECT_EQ("'Ada Lovelace'", Run("sName || ' Lovelace'"));
  rootKind_ = kValueNumber;
  std::vector<BYTE> block;
  // As a condition, a String root gets a conversion node on top, whose byte 3 holds the kind
  // converted from. The Number further down needs none, and its root stays the plain variable
  // read.
  ASSERT_EQ(0u, Compile("sName", {}, &block, kCondition));
  EXPECT_EQ(OP_CNVTOBOOLEAN, block[7 + 2]);
  EXPECT_EQ(kValueString, block[7 + 3]);
  ASSERT_EQ(0u, Compile("nTotal", {}, &block, kCondition));
  EXPECT_EQ(OP_GETVNUM, block[7 + 2]);
}

// Operand kinds are checked while compiling, so no variable needs a value here. Two dates cannot
// be added and a date cannot be taken from a number; handles have no order, though they can be
// compared for equality; and || takes no Number operand.
TEST_F(ExpressionCompileTest, TypeErrorsAtTheirIds) {
  Declare(kOutline);
  const struct {
    const char* text;
    UINT id;
  } cases[] = {
      {"sName + 1", 3100},       {"2020-01-01 + 2020-01-02", 3100}, {"1 - 2020-01-01", 3100},
      {"sName = 1", 3102},       {"hWndForm < hWndForm", 3102},     {"1 || 'a'", 3103},
      {"-sName", 3121},          {"SqlPrepare", 3191},            {"nUndeclared", 3111},
  };
  for (const auto& c : cases) {
    std::vector<BYTE> block;
    EXPECT_EQ(c.id, Compile(c.text, {}, &block)) << c.text;
  }
}

TEST_F(ExpressionCompileTest, DateArithmeticChoosesItsOperator) {
  Declare("");
  // Only the root's opcode is compared. In the last row it is the AND, so the text groups as (0x10
  // | 1) & 3; had & bound tighter than |, the root would be the OR.
  const struct {
    const char* text;
    BYTE op;
  } cases[] = {
      {"1 + 2020-01-01", OP_PLUSDATE},
      {"2020-01-01 + 1", OP_PLUSDATE},
      {"2020-01-01 - 1", OP_SUBTRACTDATE},
      {"2020-01-03 - 2020-01-01", OP_SUBTRACTDATEDATE},
      {"hWndForm = hWndForm", OP_EQH},
      {"'a' < 'b'", OP_LESSS},
      {"0x10 | 1 & 3", OP_LOGICALAND},
  };
  for (const auto& c : cases) {
    std::vector<BYTE> block;
    ASSERT_EQ(0u, Compile(c.text, {}, &block)) << c.text;
    EXPECT_EQ(c.op, block[7 + 2]) << c.text;
  }
  std::vector<BYTE> block;
  ASSERT_EQ(0u, Compile("1 + 2020-01-01", {}, &block));
  // The header and the root node take 7 bytes each, which puts the first operand at 14 and its
  // opcode at 16. Opcode 0 marks a literal.
  EXPECT_EQ(0, block[7 + 7 + 2]);  // the date is operand 0, a leaf right after the node
}

// Each operator by operand kind, compiled and run: the opcodes that the
// checker chose for dates, bitwise operators and strings give their values.
TEST_F(ExpressionCompileTest, OperatorsRunByTheirOperandKinds) {
  Declare("0 4 206 sName\n0 4 58 dWhen\n0 4 172 nFlags\n");
  SetStr("sName", 0, "abc");
  NUMBER when;
  ASSERT_GT(FmtTextToDateTime("2020-02-28", &when), 0);
  std::memcpy(Var("dWhen", 0), when.b, 13);
  SetNum("nFlags", 0, "12");
  // 2020 is a leap year, which the date rows rely on: February has 29 days, and dWhen + 2, from
  // the 28th, is March 1. The flags are bitwise: 12 & 10 is 8 and 12 | 3 is 15. String comparison
  // heeds case, and || binds tighter than >, so the last row compares 'abcd' with 'abc'.
  const struct {
    const char* text;
    const char* value;
  } cases[] = {
      {"2020-03-01 - 2020-02-01", "29"},
      {"dWhen - 2020-02-27", "1"},
      {"(dWhen + 2) - dWhen", "2"},
      {"(2 + dWhen) - 2020-03-01", "0"},
      {"(dWhen - 28) - 2020-01-31", "0"},
      {"nFlags & 10", "8"},
      {"nFlags | 3", "15"},
      {"sName < 'abd'", "1"},
      {"sName < 'ab'", "0"},
      {"sName = 'ABC'", "0"},
      {"sName || 'd' > sName", "1"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.value, Run(c.text)) << c.text;
}

TEST_F(ExpressionCompileTest, ConditionsOverStringsHandlesAndDates) {
  Declare("0 4 206 sName\n0 4 206 sEmpty\n0 4 58 dWhen\n0 4 234 hWnd\n");
  SetStr("sName", 0, "x");
  const struct {
    const char* text;
    BOOL truth;
  } cases[] = {
      {"sName", TRUE},  {"sEmpty", FALSE}, {"dWhen", FALSE},         {"hWnd", FALSE},
      {"NOT sEmpty", TRUE}, {"sName AND sEmpty", FALSE}, {"sEmpty OR sName", TRUE},
  };
  for (const auto& c : cases) {
    std::vector<BYTE> block;
    ASSERT_EQ(0u, Compile(c.text, {}, &block, kCondition)) << c.text;
    BOOL truth = FALSE;
    // A run that threw would leave truth at FALSE and pass for a false condition, so the guard's
    // result is checked as well.
    EXPECT_EQ(0, RunGuarded([&] { truth = RunExecCode(block.data(), static_cast<DWORD>(block.size()), TRUE); }))
        << c.text;
    EXPECT_EQ(c.truth, truth) << c.text;
  }
  // Each truth is a whole Number in its own slot.
  std::vector<BYTE> block;
  ASSERT_EQ(0u, Compile("sName AND sEmpty", {}, &block, kCondition));
  // Bytes 5 and 6 of the header hold the size of the temporaries. The least expected is three
  // 13-byte Numbers, for the two converted operands and the AND, plus two 4-byte values: 47 bytes.
  EXPECT_GE(tarn::get16(&block[5]), 13 * 3 + 4 * 2);
}

TEST_F(ExpressionCompileTest, LogicalChainsFlatten) {
  Declare("0 4 172 a\n0 4 172 b\n0 4 172 c\n");
  std::vector<BYTE> block;
  // A chain of the same operator becomes one node with its operand count in byte 4, here 3.
  // Parentheses on the right keep their own node, so a OR (b OR c) counts 2; in the mixed chain b
  // AND c is a single operand of the OR.
  ASSERT_EQ(0u, Compile("a OR b OR c", {}, &block));
  EXPECT_EQ(OP_OR, block[7 + 2]);
  EXPECT_EQ(3, block[7 + 4]);
  ASSERT_EQ(0u, Compile("a OR (b OR c)", {}, &block));
  EXPECT_EQ(2, block[7 + 4]);
  ASSERT_EQ(0u, Compile("a OR b AND c OR a", {}, &block));
  EXPECT_EQ(3, block[7 + 4]);
}

TEST_F(ExpressionCompileTest, ConstantExpressionsFoldAndEvaluate) {
  Declare(kOutline);
  std::vector<BYTE> block;
  // A single literal: one leaf at 7 and its value, no temporaries.
  ASSERT_EQ(0u, Compile("nMax", {}, &block));
  // Bytes 1 and 2 of the header give the root's offset. The constant's name is gone from the
  // block: what is left is a 3-byte leaf head and the 13 bytes of the value, 23 bytes with the
  // header.
  EXPECT_EQ(7, tarn::get16(&block[1]));
  EXPECT_EQ(7u + 3 + 13, block.size());
  EXPECT_EQ(0, tarn::get16(&block[5]));
  EXPECT_EQ(0, block[7 + 2]);
  BYTE v[13];
  WORD size = 0;
  ASSERT_EQ(0u, Compile("2 * 3 + 1", {}, &block));
  ASSERT_TRUE(CmpEvalConstExpr(block.data(), static_cast<DWORD>(block.size()), kValueNumber, v, &size));
  NUMBER n;
  std::memcpy(n.b, v, 13);
  char text[32];
  NumToText(&n, text, sizeof text);
  EXPECT_STREQ("7", text);
  EXPECT_EQ(13, size);
  ASSERT_EQ(0u, Compile("nTotal + 1", {}, &block));
  // Evaluation refuses a block that reads a variable, even one that compiled without error.
  EXPECT_FALSE(CmpEvalConstExpr(block.data(), static_cast<DWORD>(block.size()), kValueNumber, v, &size));
  // Eight Numbers' temporaries and more evaluate in the block's own frame.
  ASSERT_EQ(0u, Compile("1+1+1+1+1+1+1+1+1+1+1+1", {}, &block));
  // Twelve ones make eleven additions, and at 13 bytes for each result the frame needs 143 bytes.
  EXPECT_GT(tarn::get16(&block[5]), 100);
  ASSERT_TRUE(CmpEvalConstExpr(block.data(), static_cast<DWORD>(block.size()), kValueNumber, v, &size));
  std::memcpy(n.b, v, 13);
  NumToText(&n, text, sizeof text);
  EXPECT_STREQ("12", text);
}

TEST_F(ExpressionCompileTest, TemporariesAndScopesHaveLimits) {
  Declare("");
  // Each addition keeps a 13-byte temporary, so 86 of them take 1118 bytes and still compile,
  // while the 87th would make 1131 and is refused.
  auto sum = [](int additions) {
    std::string s = "1";
    for (int i = 0; i < additions; ++i) s += "+1";
    return s;
  };
  std::vector<BYTE> block;
  EXPECT_EQ(0u, Compile(sum(86).c_str(), {}, &block));
  EXPECT_EQ(86 * 13, tarn::get16(&block[5]));
  EXPECT_EQ(3019u, Compile(sum(87).c_str(), {}, &block));
  std::vector<unsigned> deep;
  // Nesting counts every scope opened, even the same owner again: 19 levels compile and the 20th
  // gives the same id as too many temporaries.
  for (int i = 1; i <= 19; ++i) deep.push_back(0);
  EXPECT_EQ(0u, Compile("1", deep, &block));
  deep.push_back(0);
  EXPECT_EQ(3019u, Compile("1", deep, &block));
}

TEST_F(ExpressionCompileTest, DeclarationsRefuseBadTextsAndDuplicates) {
  WORD globals = 0;
  ASSERT_TRUE(CmpSymbolsBegin(&globals));
  SymbolInfo s;
  s.itemType = kNumberVar;
  s.flags = kSymWindow;
  s.owner = 7;
  // The rows depend on their order, as accepted names stay declared. The second nA is a duplicate
  // of the first, while na differs by case and is new. The refused nK leaves nothing behind, so nK
  // = 1 can follow it. A comment needs a space before its "!", which is why nD!x fails.
  const struct {
    const char* text;
    BOOL constant;
    UINT id;
  } cases[] = {
      {"nA", FALSE, 0},          {"nA", FALSE, 3119},        {"na", FALSE, 0},
      {"nArr[10] ! ten", FALSE, 0}, {"nB [*]", FALSE, 0},    {"nC[1:*]x", FALSE, 3120},
      {"9lives", FALSE, 3120},   {"nD!x", FALSE, 3120},      {"nE 5", FALSE, 3120},
      {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", FALSE, 3120}, {"nK", TRUE, 3114}, {"nK = 1", TRUE, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(c.id, CmpDeclareName(c.text, s, c.constant)) << c.text;
  s.owner = 8;
  EXPECT_EQ(0u, CmpDeclareName("nA", s, FALSE));  // another owner
  LONG lo = 0, hi = 0;
  // A single number is a count of elements from zero, so [10] spans 0 to 9, whereas a pair such as
  // [2:5] gives both bounds as written, the upper one included.
  EXPECT_TRUE(CmpParseArrayBounds("x[10]", &lo, &hi));
  EXPECT_EQ(0, lo);
  EXPECT_EQ(9, hi);
  EXPECT_TRUE(CmpParseArrayBounds("x[2:5] ! c", &lo, &hi));
  EXPECT_EQ(2, lo);
  EXPECT_EQ(5, hi);
  EXPECT_TRUE(CmpParseArrayBounds("x[1:*]", &lo, &hi));
  // An open upper bound comes back as the mark 0x80000000, which must not be read as an ordinary
  // limit.
  EXPECT_EQ(static_cast<LONG>(0x80000000u), hi);
  EXPECT_FALSE(CmpParseArrayBounds("x[3] y", &lo, &hi));
}

}  // namespace
