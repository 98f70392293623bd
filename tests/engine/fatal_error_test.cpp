/*
 * Raises fatal errors inside RunGuarded and checks what each leaves behind: the boxes shown, the
 * flags in RunState, and the guarded run's result, which is -1 when the run was ended and 0 when
 * it came to its own close. A test sets the user's replies in answers before the run and reads
 * boxes after it. RunState outlives a single run, so the tests that loop over cases put a fresh
 * RunStateRecord in place each time; a halted flag left standing would silence the next box.
 */
#include "engine/fatal_error.h"

#include "model/catch_frame.h"
#include "engine_fixture.h"

namespace {

using FatalErrorTest = enginetest::EngineTest;

struct FatalCase {
  UINT id;
  // TRUE shows a box with OK alone, FALSE one that asks Yes or No.
  BOOL quit;
  const char* text;  // the start of the box's text
};

// Every fatal run-time error that the engine's parts and the built-ins raise.
const FatalCase kCases[] = {
    {3203, 1, "Unrecoverable Error:  A Variable reference problem"},
    {3020, 1, "Executing SQL in a context incompatible with its INTO or BIND variables."},
    {3187, 1, "The window handle qualifier does not reference the mentioned template name."},
    {3188, 1, "The window handle qualifier does not reference the mentioned class name."},
    {3189, 1, "The window handle qualifier does not reference the mentioned class name, or a class derived"},
    {3621, 1, "Window handle in hWnd.Template.Var is invalid"},
    {3624, 0, "Division by zero -- Halt application?"},
    {3625, 1, "Unrecoverable Error: This External Function can't be found."},
    {3626, 1, "Unrecoverable Error: The referenced variable does not belong to the window handle."},
    {3627, 1, "Unrecoverable Error: The referenced string is not valid or is corrupted."},
    {3628, 1, "Unrecoverable Error: The referenced string has no length set."},
    {3629, 1, "Unrecoverable Error: The depth of function calls and messages has exceeded"},
    {3650, 1, "Unrecoverable Error: The code of this statement is damaged"},
    // Window creation refused for a template's parent and instances.
    {2917, 0, "The hWndParent parameter must be an MDI Window when the window being created is defined as an MDI Child."},
    {3630, 0, "Creation of multiple window instances is disallowed by design time outline option."},
    {2089, 0, "An error has occurred during code execution.  This error may be the result of an invalid reference or other undetected error"},
};

TEST_F(FatalErrorTest, EachBoxShowsOnceAndEndsTheRunWhenItMust) {
  for (const FatalCase& c : kCases) {
    SCOPED_TRACE(c.id);
    RunState = RunStateRecord{};
    boxes.clear();
    // The questions differ in sense: 2089 ends the run on No, while Yes ends the other Yes/No
    // cases, such as "Halt application?" of 3624.
    answers = {c.id == 2089 ? IDNO : IDYES};  // the answers that end the run
    int code = RunGuarded([&] {
      RunFatalError(c.id, c.quit);
      RunFatalError(c.id, c.quit);  // not reached: the run unwinds
    });
    EXPECT_EQ(-1, code);
    EXPECT_TRUE(RunState.stopRequested);
    EXPECT_TRUE(RunState.halted);
    ASSERT_EQ(1u, boxes.size());
    // rfind from position 0 is a test for a prefix: it gives 0 only when the box's text starts
    // with c.text.
    EXPECT_EQ(0u, boxes[0].text.rfind(c.text, 0)) << boxes[0].text;
    EXPECT_EQ(UINT(MB_ICONEXCLAMATION), boxes[0].type & MB_ICONMASK);
    EXPECT_EQ(UINT(c.quit ? MB_OK : MB_YESNO), boxes[0].type & MB_TYPEMASK);
  }
}

TEST_F(FatalErrorTest, AfterAFaultAnsweredYesTheRunGoesOnHaltedAndSilent) {
  answers = {IDYES};
  int code = RunGuarded([] {
    RunFatalError(kErrCodeExecution, FALSE);
    RunFatalError(kErrWindowHandle, TRUE);  // halted: no second box, no stop
  });
  // 0 shows that both calls returned and the lambda reached its end, though the second error was
  // raised with quit TRUE.
  EXPECT_EQ(0, code);
  EXPECT_EQ(1u, boxes.size());
  EXPECT_TRUE(RunState.halted);
  EXPECT_FALSE(RunState.stopRequested);
}

// The execute-only program has no environment to look at a halted run
// from: it ends, failing, whatever the answer.
TEST_F(FatalErrorTest, AFaultEndsTheExecuteOnlyRun) {
  for (int answer : {IDYES, IDNO}) {
    SCOPED_TRACE(answer);
    RunState = RunStateRecord{};
    // Set after the reset above, which would clear it.
    RunState.executeOnly = TRUE;
    boxes.clear();
    answers = {answer};
    EXPECT_EQ(-1, RunGuarded([] { RunFatalError(kErrCodeExecution, FALSE); }));
    EXPECT_EQ(1u, boxes.size());
    EXPECT_TRUE(RunState.halted);
    EXPECT_TRUE(RunState.stopRequested);
  }
}

TEST_F(FatalErrorTest, DivisionByZeroAnsweredNoLetsTheRunGoOn) {
  // One reply for each of the two boxes.
  answers = {IDNO, IDNO};
  int code = RunGuarded([] {
    RunFatalError(kErrDivisionByZero, FALSE);
    EXPECT_FALSE(RunState.halted);
    RunFatalError(kErrDivisionByZero, FALSE);  // asked again: the run was not left halted
  });
  EXPECT_EQ(0, code);
  EXPECT_EQ(2u, boxes.size());
  EXPECT_FALSE(RunState.halted);
  EXPECT_FALSE(RunState.stopRequested);
}

// A quiet evaluation learns of the error by the -1 alone: the run is unwound, but no box appears
// and the run is not marked as halted.
TEST_F(FatalErrorTest, QuietEvaluationShowsNothingAndFails) {
  RunState.quietEvaluation = TRUE;
  EXPECT_EQ(-1, RunGuarded([] { RunFatalError(kErrDepth, TRUE); }));
  EXPECT_TRUE(boxes.empty());
  EXPECT_FALSE(RunState.halted);
}

TEST_F(FatalErrorTest, TheOutlineShowsTheFailingStatement) {
  // Static, so that the hooks can reach it without a capture; it is cleared because it lives on
  // when the test is repeated.
  static std::vector<std::string> calls;
  calls.clear();
  RunShellHooks hooks;
  hooks.outlineFrame = [] { return HWND(5); };
  hooks.activateRunView = [] { calls.push_back("view"); };
  hooks.selectItemTextRange = [](HITEM item, int, int end) {
    calls.push_back("select " + std::to_string(item) + " " + std::to_string(end));
  };
  hooks.activateWindow = [](HWND w) { calls.push_back("activate " + std::to_string(w)); };
  RunSetShellHooks(hooks);
  // With currentStatement at 0 no item is selected, so the list expected below has no "select"
  // entry. The 5 in "activate 5" is the window that outlineFrame returned.
  RunState.currentStatement = 0;
  RunGuarded([] { RunFatalError(kErrWindowHandle, TRUE); });
  // The hooks are taken out again, or errors raised by later tests would still call them.
  RunSetShellHooks(RunShellHooks{});
  EXPECT_EQ((std::vector<std::string>{"view", "activate 5"}), calls);
}

}  // namespace
