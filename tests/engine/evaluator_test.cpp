#include "engine/evaluator.h"

#include "model/catch_frame.h"
#include "engine/fatal_error.h"
#include "engine/window_services.h"
#include "evaluator_fixture.h"

namespace {

using namespace enginetest;
using EvaluatorTest = enginetest::EvaluatorTest;

struct ArithCase {
  BYTE op;
  const char* a;
  const char* b;  // null: a one-operand node
  const char* want;
};

TEST_F(EvaluatorTest, NumberArithmeticOnTheFastPathAndOffIt) {
  const ArithCase kCases[] = {
      {OP_PLUS, "2", "3", "5"},
      {OP_PLUS, "-999999999999999", "999999999999999", "0"},
      {OP_PLUS, "999999999999999", "1", "1000000000000000"},  // leaves the fast path's range
      {OP_PLUS, "0.1", "0.2", "0.3"},
      {OP_PLUS, "1E+20", "1", "100000000000000000001"},
      {OP_SUBTRACT, "10", "25", "-15"},
      {OP_SUBTRACT, "1.5", "0.25", "1.25"},
      {OP_TIMES, "123456789", "1000", "123456789000"},
      {OP_TIMES, "99999999999", "99999999999", "9999999999800000000001"},  // past 64 bits
      {OP_TIMES, "999999999", "999999999", "999999998000000001"},
      {OP_TIMES, "-4", "2.5", "-10"},
      {OP_DIVIDE, "84", "2", "42"},
      {OP_DIVIDE, "7", "2", "3.5"},
      {OP_DIVIDE, "1", "3", "0.3333333333333333333333"},
      {OP_NEGATE, "17", nullptr, "-17"},
      {OP_NEGATE, "0", nullptr, "0"},
      {OP_PLUS, nullptr, "1", "NULL"},
      {OP_TIMES, "5", nullptr, "NULL"},
  };
  for (const ArithCase& c : kCases) {
    SCOPED_TRACE(std::string(RunOpcodeName(c.op)) + " " + (c.a ? c.a : "NULL"));
    std::vector<N> ops = {Num(c.a)};
    // Only NEGATE leaves the second operand out. For the other opcodes a null b becomes a NULL
    // Number, so 5 times NULL gives NULL.
    if (c.op != OP_NEGATE) ops.push_back(Num(c.b));
    EXPECT_EQ(c.want, Eval(Op(c.op, ops)));
  }
  EXPECT_TRUE(boxes.empty());
}

TEST_F(EvaluatorTest, DivisionByZeroAsksAndLeavesNull) {
  // The box is answered No first: the run goes on and the quotient is NULL. Answered Yes, the same
  // division throws -1 and asks the run to stop.
  answers = {IDNO};
  EXPECT_EQ("NULL", Eval(Op(OP_DIVIDE, {Num("1"), Num("0")})));
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ("Division by zero -- Halt application?", boxes[0].text);
  answers = {IDYES};
  block = Block(Op(OP_DIVIDE, {Num("1"), Num("0")}));
  EXPECT_EQ(-1, RunGuarded([&] { RunExecCode(block.data(), DWORD(block.size()), FALSE); }));
  EXPECT_TRUE(RunState.stopRequested);
  // The throw left the evaluator in the middle of a node, yet the stack offset is back at its
  // value for no frame in use.
  EXPECT_EQ(-static_cast<LONG>(kEvalFrameBytes), RunStackOffset);
}

TEST_F(EvaluatorTest, EachComparisonFlagAnswersItsOrder) {
  // The six opcodes of a family follow each other from first in the order of the kWant rows, and
  // lo must order before hi.
  struct Family {
    BYTE first;
    N lo, hi;
  };
  HSTRING abc = Str("abc"), abd = Str("abd");
  // The handle pair reaches past 32767 on purpose: read as a signed word, 40000 would be -25536
  // and come before 3.
  const Family kFamilies[] = {
      {OP_LESSN, Num("-1.5"), Num("2")},
      {OP_LESSS, Dword(abc), Dword(abd)},
      {OP_LESSD, Num("728000"), Num("728000.5")},
      {OP_LESSH, Word(3), Word(40000)},
  };
  // less, equal, greater for LESS, GREATER, EQ, LESSEQ, GREATEREQ, NOTEQ.
  const int kWant[6][3] = {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}, {1, 1, 0}, {0, 1, 1}, {1, 0, 1}};
  for (const Family& f : kFamilies) {
    for (int k = 0; k < 6; ++k) {
      BYTE op = static_cast<BYTE>(f.first + k);
      SCOPED_TRACE(RunOpcodeName(op));
      // The flags in the table are checked as well as the results, so a failure shows whether the
      // table or the comparison is wrong.
      EXPECT_EQ(kWant[k][0], OpcodeTable[op].less);
      EXPECT_EQ(kWant[k][1], OpcodeTable[op].equal);
      EXPECT_EQ(kWant[k][2], OpcodeTable[op].greater);
      EXPECT_EQ(kWant[k][0] ? "1" : "0", Eval(Op(op, {f.lo, f.hi})));
      EXPECT_EQ(kWant[k][1] ? "1" : "0", Eval(Op(op, {f.hi, f.hi})));
      EXPECT_EQ(kWant[k][2] ? "1" : "0", Eval(Op(op, {f.hi, f.lo})));
    }
  }
  EXPECT_EQ("1", Eval(Op(OP_LESSN, {Num(nullptr), Num("-1E+60")})));  // NULL orders first
  EXPECT_EQ("1", Eval(Op(OP_LESSS, {Dword(0), Dword(abc)})));         // the empty string
}

TEST_F(EvaluatorTest, AndOrStopAtTheOperandThatDecides) {
  // The right side would divide by zero: evaluated, it would show a box.
  N boom = Op(OP_DIVIDE, {Num("1"), Num("0")});
  struct Case {
    BYTE op;
    const char* left;
    const char* want;
    bool rightRuns;
  };
  // NULL counts as false: OR goes on past it and AND stops at it. Where the right side runs it
  // yields NULL, so OR of 0 and AND of 2 both end as 0, never as NULL.
  const Case kCases[] = {
      {OP_OR, "1", "1", false},  {OP_OR, "0", "0", true},     {OP_OR, nullptr, "0", true},
      {OP_AND, "0", "0", false}, {OP_AND, nullptr, "0", false}, {OP_AND, "2", "0", true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(RunOpcodeName(c.op)) + " " + (c.left ? c.left : "NULL"));
    boxes.clear();
    // No lets the division go on with NULL. Yes would throw and end the test's run.
    answers = {IDNO};
    CodeBuilder cb;
    block = cb.Build(Op(c.op, {Num(c.left), boom}));
    ASSERT_TRUE(RunExecCode(block.data(), DWORD(block.size()), FALSE));
    EXPECT_EQ(c.want, NumText(RunRootValue(block.data())));
    // The division's box is the evidence that the right side was evaluated.
    EXPECT_EQ(c.rightRuns ? 1u : 0u, boxes.size());
  }
  EXPECT_EQ("1", Eval(Op(OP_AND, {Num("1"), Num("-3"), Num("0.5")})));
  EXPECT_EQ("1", Eval(Op(OP_OR, {Num("0"), Num(nullptr), Num("4")})));
}

TEST_F(EvaluatorTest, TruthTreatsNullAsFalse) {
  EXPECT_FALSE(Truth(Num(nullptr)));  // a constant root is tested itself
  EXPECT_TRUE(Truth(Num("0.001")));
  EXPECT_FALSE(Truth(Num("0")));
  EXPECT_TRUE(Truth(Op(OP_NOT, {Num(nullptr)})));
  EXPECT_FALSE(Truth(Op(OP_NOT, {Num("-2")})));
  // NULL plus 1 is NULL, which is false although neither operand is zero.
  EXPECT_FALSE(Truth(Op(OP_PLUS, {Num(nullptr), Num("1")})));
}

TEST_F(EvaluatorTest, ConcatenationOwnsItsResultAndReleasesItsOperands) {
  HSTRING a = Str("Tarn"), b = Str("wick");
  // GETVSTR temporaries: each holds a reference that CONCAT gives back.
  tarn::put32(Var(0), a);
  tarn::put32(Var(4), b);
  RunRegs.globals = varsFar;
  // The reference held by the variable itself. It is the one still counted at the end, after
  // CONCAT has released the copies made by GETVSTR.
  HstrAddRef(a);
  HstrAddRef(b);
  block = Block(Op(OP_CONCAT, {Op(OP_GETVSTR, {Word(0)}, 4, AM_GLOBALS | kHasOffset),
                               Op(OP_GETVSTR, {Word(4)}, 4, AM_GLOBALS | kHasOffset)},
                   4));
  ASSERT_TRUE(RunExecCode(block.data(), DWORD(block.size()), FALSE));
  HSTRING joined = tarn::get32(RunRootValue(block.data()));
  EXPECT_EQ("Tarnwick", Text(joined));
  // The new string has one reference, which passes to whoever reads the root, so the test releases
  // it.
  EXPECT_EQ(1, HSGetRef(joined));
  EXPECT_EQ(1, HSGetRef(a));
  EXPECT_EQ(1, HSGetRef(b));
  HstrRelease(joined);
  // A constant operand is never released; two empty texts give handle 0.
  block = Block(Op(OP_CONCAT, {Dword(a), Dword(0)}, 4));
  ASSERT_TRUE(RunExecCode(block.data(), DWORD(block.size()), FALSE));
  EXPECT_EQ(1, HSGetRef(a));
  HstrRelease(tarn::get32(RunRootValue(block.data())));
  block = Block(Op(OP_CONCAT, {Dword(0), Dword(0)}, 4));
  ASSERT_TRUE(RunExecCode(block.data(), DWORD(block.size()), FALSE));
  EXPECT_EQ(0u, tarn::get32(RunRootValue(block.data())));
}

TEST_F(EvaluatorTest, GetvstrOfTheEmptyStringCountsAReference) {
  RunRegs.globals = varsFar;
  // Handle 0 keeps a count too, and it need not start at zero here, so the test compares with the
  // value before the run.
  LONG before = HSGetRef(0);
  block = Block(Op(OP_GETVSTR, {Word(100)}, 4, AM_GLOBALS | kHasOffset));
  ASSERT_TRUE(RunExecCode(block.data(), DWORD(block.size()), FALSE));
  EXPECT_EQ(0u, tarn::get32(RunRootValue(block.data())));
  EXPECT_EQ(before + 1, HSGetRef(0));
  // Gives back the reference that the GETVSTR result still holds.
  HstrRelease(0);
}

TEST_F(EvaluatorTest, AThrowReleasesTheFrameAndPassesOn) {
  RunSetOpcode(OP_PLUSDATE, [](const BYTE*) { RunThrow(77); }, 0, 0, 0, 0);
  // The throwing node is the second operand, so the outer PLUS is half done when its frame is
  // left.
  block = Block(Op(OP_PLUS, {Num("1"), Op(OP_PLUSDATE, {Num("1"), Num("2")})}));
  EXPECT_EQ(77, RunGuarded([&] { RunExecCode(block.data(), DWORD(block.size()), FALSE); }));
  EXPECT_EQ(-static_cast<LONG>(kEvalFrameBytes), RunStackOffset);
  EXPECT_EQ(nullptr, RunRegs.frameBase);
  EXPECT_FALSE(RunInCatchFrame());
}

TEST_F(EvaluatorTest, AnOpcodeNotBuiltYetStopsTheRunWithAClearError) {
  RunSetOpcode(OP_PLUSDATE, RunNoHandler, 0, 0, 0, 0);
  block = Block(Op(OP_PLUSDATE, {Num("1"), Num("2")}));
  EXPECT_EQ(-1, RunGuarded([&] { RunExecCode(block.data(), DWORD(block.size()), FALSE); }));
  ASSERT_EQ(1u, boxes.size());
  EXPECT_NE(std::string::npos, boxes[0].text.find("cannot be run yet"));
}

// Nested code blocks, as internal calls and message actions nest them: a
// handler that runs the same block again until the wanted depth.
int depthWanted = 0;
// Counts the handler's runs, one for each frame that was really entered.
int depthReached = 0;
// Points at the test's block, which has to stay in place and unchanged during the nested runs.
const std::vector<BYTE>* nested = nullptr;
void RunDeeper(const BYTE*) {
  // Counts before it compares. With 2 wanted, the first run makes 1 and nests, the second makes 2
  // and stops, which is two frames.
  if (++depthReached < depthWanted) RunExecCode(nested->data(), DWORD(nested->size()), FALSE);
}

TEST_F(EvaluatorTest, FiftySixFramesNestAndTheNextIsRefused) {
  RunSetOpcode(OP_NOOP, RunDeeper, 0, 0, 0, 0);
  block = Block(Op(OP_NOOP, {}));
  nested = &block;
  for (int want : {1, 2, 56}) {
    depthWanted = want;
    depthReached = 0;
    ASSERT_TRUE(RunExecCode(block.data(), DWORD(block.size()), FALSE));
    EXPECT_EQ(want, depthReached);
  }
  EXPECT_TRUE(boxes.empty());
  depthWanted = 57;
  depthReached = 0;
  EXPECT_EQ(-1, RunGuarded([&] { RunExecCode(block.data(), DWORD(block.size()), FALSE); }));
  // The 57th frame is refused before its handler runs, so the count stays at 56.
  EXPECT_EQ(56, depthReached);
  ASSERT_EQ(1u, boxes.size());
  EXPECT_NE(std::string::npos, boxes[0].text.find("depth of function calls"));
  EXPECT_EQ(-static_cast<LONG>(kEvalFrameBytes), RunStackOffset);
}

TEST_F(EvaluatorTest, ConstantRootsReadWithoutRunning) {
  std::vector<BYTE> b = Block(Num("-1234"));
  // RunGetNumberAsInt takes a memory handle, so the block is copied into global memory and
  // unlocked before the call.
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, b.size());
  std::memcpy(GlobalLock(h), b.data(), b.size());
  GlobalUnlock(h);
  LONG v = 0;
  EXPECT_TRUE(RunGetNumberAsInt(h, &v, TRUE));
  EXPECT_EQ(-1234, v);
  GlobalFree(h);
  b = Block(Op(OP_PLUS, {Num("1"), Num("2")}));
  h = GlobalAlloc(GMEM_MOVEABLE, b.size());
  std::memcpy(GlobalLock(h), b.data(), b.size());
  GlobalUnlock(h);
  // A value other than 0, to show that the refusal sets the output to 0 and does not leave it
  // alone.
  v = 9;
  // The root is a PLUS node, not a constant, so the answer is FALSE even though both operands are
  // constants.
  EXPECT_FALSE(RunGetNumberAsInt(h, &v, TRUE));
  EXPECT_EQ(0, v);
  GlobalFree(h);
}

}  // namespace
