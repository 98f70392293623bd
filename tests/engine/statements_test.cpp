// Statements walked from the item tree: each case is an action list and
// the digits its Calls traced, in order.
#include "engine/statements.h"

#include <gtest/gtest.h>

#include "model/catch_frame.h"
#include "tests/engine/run_world.h"

namespace {

using enginetest::Trace;

// Each test starts from the outline, opcode table and emptied trace that RunWorld sets up; nothing
// is reset between two calls of Run within one test.
class StatementsTest : public enginetest::RunWorld {
 protected:
  // Builds the lines under a fresh OnMessage item and walks them inside a guard. The result is the
  // whole trace so far, so a caller that runs several lists must clear it first. A nonzero guard
  // code is appended after "!", for example "12!3", so a walk that was cut short can't match a
  // plain digit string.
  std::string Run(const char* lines, BOOL* returned = nullptr) {
    HITEM actions = Statements(modeltest::AppendChild(app, itype::OnMessage), lines);
    // Stays FALSE when the guard is left before RunActions delivers its result.
    BOOL r = FALSE;
    int code = RunGuarded([&] { r = RunActions(actions); });
    if (returned) *returned = r;
    return code ? Trace() + "!" + std::to_string(code) : Trace();
  }
};

struct WalkCase {
  const char* name;
  const char* lines;
  const char* trace;
  // TRUE when a Return ended the list, FALSE when the walk ran off its end.
  BOOL returned;
};

// "count n" holds for the first n evaluations of its own statement. "While count 3" is therefore
// tested four times, the last one false, which gives 111 and then the 2 behind the loop.
const WalkCase kWalks[] = {
    {"true If skips its Else If and Else", "If 1\n  Call 1\nElse If 1\n  Call 2\nElse\n  Call 3\nCall 4", "14", FALSE},
    {"only the first true Else If runs", "If 0\n  Call 1\nElse If 0\n  Call 2\nElse If 1\n  Call 3\nElse If 1\n  Call 4\nElse\n  Call 5\nCall 6", "36", FALSE},
    {"false If takes its Else", "If 0\n  Call 1\nElse\n  Call 2\nCall 3", "23", FALSE},
    {"false If alone continues after it", "If 0\n  Call 1\nCall 2", "2", FALSE},
    {"true If with an empty body skips the chain", "If 1\nElse If 1\n  Call 1\nElse\n  Call 2\nCall 3", "3", FALSE},
    {"true empty Else If continues after the chain", "If 0\n  Call 1\nElse If 1\nElse\n  Call 2\nCall 3", "3", FALSE},
    {"While re-tests its condition", "While count 3\n  Call 1\nCall 2", "1112", FALSE},
    {"false While never runs its body", "While 0\n  Call 1\nCall 2", "2", FALSE},
    {"empty Loop is not entered", "Loop\nCall 2", "2", FALSE},
    {"Break leaves the Loop around an If", "Loop\n  If count 2\n    Call 1\n  Else\n    Break\nCall 2", "112", FALSE},
    {"Break leaves only the inner loop", "While count 2\n  Loop\n    Call 1\n    Break\n  Call 2\nCall 3", "12123", FALSE},
    {"matching Case runs up to its Break", "Select 2\n  Case 1\n    Call 1\n    Break\n  Case 2\n    Call 2\n    Break\n  Default\n    Call 9\nCall 3", "23", FALSE},
    {"no match runs the Default", "Select 7\n  Case 1\n    Call 1\n  Default\n    Call 9\nCall 3", "93", FALSE},
    {"no match and no Default continues after", "Select 7\n  Case 1\n    Call 1\nCall 3", "3", FALSE},
    {"two Cases share one body", "Select 1\n  Case 1\n  Case 2\n    Call 2\n    Break\nCall 3", "23", FALSE},
    {"a Case without Break falls into the next", "Select 1\n  Case 1\n    Call 1\n  Case 2\n    Call 2\n    Break\nCall 3", "123", FALSE},
    {"a Case without Break falls into the Default", "Select 1\n  Case 1\n    Call 1\n  Default\n    Call 9\nCall 3", "193", FALSE},
    {"an empty Case before the Default shares its body", "Select 1\n  Case 1\n  Default\n    Call 9\nCall 3", "93", FALSE},
    {"Return deep inside ends the whole list", "Loop\n  If 1\n    While 1\n      Call 1\n      Return\n  Call 2\nCall 3", "1", TRUE},
};

TEST_F(StatementsTest, WalksFollowTheItemTypes) {
  for (const WalkCase& c : kWalks) {
    Trace().clear();
    // The counts outlive a single walk, so each case starts them again from zero.
    enginetest::Counts().clear();
    BOOL returned = FALSE;
    EXPECT_EQ(c.trace, Run(c.lines, &returned)) << c.name;
    EXPECT_EQ(c.returned, returned) << c.name;
  }
}

TEST_F(StatementsTest, ABreakThatLeavesNothingAroundItStopsTheRun) {
  HITEM elsewhere = Statements(modeltest::AppendChild(app, itype::OnMessage), "Loop\n  Call 1");
  HITEM actions = Statements(modeltest::AppendChild(app, itype::OnMessage), "Call 2\nBreak\nCall 3");
  // The builder stores a target only for a Break inside a Loop, While or Select. This one has none
  // around it, so it is given the Loop of the other list, which is not among its ancestors.
  Long(ItemNextRealSibling(ItemFirstRealChild(actions)), static_cast<LONG>(ItemFirstRealChild(elsewhere)));
  int code = RunGuarded([&] { RunActions(actions); });
  // Call 3 is never reached.
  EXPECT_EQ("2", Trace());
  EXPECT_NE(0, code);
  EXPECT_TRUE(RunState.halted);
  EXPECT_EQ(1, modeltest::BoxCount());
}

TEST_F(StatementsTest, ChildStatementsNeverClimbPastTheirItem) {
  HITEM actions = modeltest::AppendChild(app, itype::OnMessage);
  Statements(actions, "Loop\n  Call 1\n  When\n    Call 2");
  // Loop, then its Call 1, then the sibling behind it. The builder makes an unknown word such as
  // "When" a plain OnMessage container, which is retyped below.
  HITEM when = ItemNextRealSibling(ItemFirstRealChild(ItemFirstRealChild(actions)));
  ASSERT_EQ(itype::OnMessage, ItemGetType(when));
  ItemSetType(when, itype::OnSqlError);
  // Climbing on to the Loop would repeat Call 1 and put a 1 in the trace.
  EXPECT_FALSE(RunChildStatements(when));
  EXPECT_EQ("2", Trace());
}

TEST_F(StatementsTest, WhenItemsReachedInSequenceAreSkipped) {
  HITEM actions = modeltest::AppendChild(app, itype::OnMessage);
  Statements(actions, "Call 1\nWhen\n  Call 2\nCall 3");
  ItemSetType(ItemNextRealSibling(ItemFirstRealChild(actions)), itype::OnSqlError);
  EXPECT_FALSE(RunActions(actions));
  EXPECT_EQ("13", Trace());
}

TEST_F(StatementsTest, ConditionsAnswerTheirDefaultWithoutCodeOrOnFailure) {
  HITEM c = modeltest::AppendChild(app, itype::EnableWhen);
  EXPECT_TRUE(RunEvalCondition(c, TRUE));   // no compiled condition
  EXPECT_FALSE(RunEvalCondition(0, FALSE));
  Code(c, enginetest::Block(enginetest::Num("0")));
  WORD compiled = 1;
  ItemStoreAttr(c, DK_INT, &compiled, 2);
  // The constant 0 wins over the default TRUE, which shows that the block was evaluated.
  EXPECT_FALSE(RunEvalCondition(c, TRUE));
  // A block that fails its check: the default, nothing shown.
  Code(c, enginetest::Block(enginetest::Op(OP_INTFUNSETCLS, {enginetest::Num("1")})));
  RunState.quietEvaluation = TRUE;
  // Both defaults are tried, since a fixed answer would satisfy one of them.
  EXPECT_TRUE(RunEvalCondition(c, TRUE));
  EXPECT_FALSE(RunEvalCondition(c, FALSE));
  // The failed evaluation must leave no catch frame behind.
  EXPECT_FALSE(RunInCatchFrame());
}

TEST_F(StatementsTest, AHaltStopsTheWalkAfterTheCurrentStatement) {
  HITEM actions = modeltest::AppendChild(app, itype::OnMessage);
  Statements(actions, "Call 1\nCall 2");
  // Set before the walk begins, so not even the first Call runs, and the FALSE result does not
  // pass for a Return.
  RunState.halted = TRUE;
  EXPECT_FALSE(RunActions(actions));
  EXPECT_EQ("", Trace());
}

}  // namespace
