// Action lists compiled and run by the engine's flat form: a run-time
// error inside a loop is shown at its own statement and the loop goes on
// when the developer does not halt; a halt raised by a built-in inside a
// loop ends the walk after that statement; breakpoint marks are read at
// every turn.
#include "app_run_fixture.h"

#include "engine/builtin_table.h"
#include "engine/globals_store.h"
#include "engine/number_fast.h"
#include "engine/run_globals.h"
#include "model/run_state.h"
#include "engine/statements.h"
#include "model/item_attr.h"
#include "model/item_flags.h"
#include "platform/kernel/far_address.h"
#include "platform/kernel/kernel_test_support.h"
#include "platform/kernel/msgbox.h"

namespace {

using cmptest::AppRunTest;
using cmptest::AppText;

class CompiledLoopsTest : public AppRunTest {
 protected:
  void SetUp() override {
    AppRunTest::SetUp();
    Load(AppText(R"(Global Declarations
  Variables
    Number: i
    Number: n
    Number: nZero
  Internal Functions
  Application Actions
    On TVM_AppStartup
      Set i = 0
      Set n = 0
      While i < 10
        Set i = i + 1
        If i = 4
          Set n = n + 1 / nZero
        Set n = n + TevNumberMod(i, 1000)
)"));
  }
  // A global Number's value, -1 when it is no whole Number.
  static int64_t Global(const char* name) {
    HITEM var = Find(std::string("Number: ") + name);
    const void* p = var ? FarResolve(FarAdd(RunGetGlobalsBase(), ItemGetVarOffset(var)), 13) : nullptr;
    int64_t v = -1;
    if (!p || !NumFastRead(static_cast<const NUMBER*>(p), &v)) return -1;
    return v;
  }
  void Run() {
    HITEM actions = Find("On TVM_AppStartup");
    ASSERT_NE(0u, actions);
    RunGuarded([&] { RunActions(actions); });
  }
};

// Counts its calls; the third one halts the run as a fatal error would.
int calls = 0;
NUMBER* HaltingMod(const NUMBER* a, const NUMBER* b, NUMBER* out) {
  int64_t x = 0, y = 1;
  NumFastRead(a, &x);
  NumFastRead(b, &y);
  NumFastWrite(out, x % y);
  if (++calls == 3) RunState.halted = TRUE;
  return out;
}
constexpr WORD kNumberMod = 332;

TEST_F(CompiledLoopsTest, AnErrorInALoopIsShownAtItsStatementAndTheLoopGoesOn) {
  RunSetBuiltin(kNumberMod, tarn::AsFarProc(HaltingMod));
  calls = -100;  // never halts
  HITEM failing = Find("Set n = n + 1 / nZero");
  HITEM counting = Find("Set i = i + 1");
  ASSERT_NE(0u, failing);
  ItemSetOneShotBreak(counting, TRUE);
  RunState.executeOnly = FALSE;  // the debugger's tests run
  std::vector<HITEM> shownAt;
  auto previous = tarn::SetMessageBoxHandler([&](HWND, const char*, const char*, UINT) {
    shownAt.push_back(RunState.currentStatement);
    return IDNO;  // do not halt
  });
  Run();
  tarn::SetMessageBoxHandler(previous);
  ASSERT_EQ(1u, shownAt.size());
  EXPECT_EQ(failing, shownAt[0]);
  EXPECT_FALSE(ItemHasOneShotBreak(counting));  // reached, so cleared
  EXPECT_EQ(10, Global("i"));
  // The division left NULL, and NULL plus anything is NULL: n is no whole
  // Number from then on, as the library has it.
  EXPECT_EQ(-1, Global("n"));
  EXPECT_FALSE(RunState.halted);
}

TEST_F(CompiledLoopsTest, AHaltInsideALoopEndsTheWalkAfterItsStatement) {
  RunSetBuiltin(kNumberMod, tarn::AsFarProc(HaltingMod));
  calls = 0;
  auto previous = tarn::SetMessageBoxHandler([](HWND, const char*, const char*, UINT) { return IDNO; });
  Run();
  tarn::SetMessageBoxHandler(previous);
  EXPECT_TRUE(RunState.halted);
  EXPECT_EQ(3, calls);
  EXPECT_EQ(3, Global("i"));
}

}  // namespace

namespace {

// Variables of a compiled list keep their places across a call made
// outside its compiled form, while memory stays where it was; the values,
// whole or with decimal places, are written before the call and read again
// after it, so the call sees the list's values and the list the call's.
class CallsBetweenStatementsTest : public AppRunTest {
 protected:
  void SetUp() override {
    AppRunTest::SetUp();
    Load(AppText(R"(Global Declarations
  Variables
    Number: i
    Number: n
    Number: r
    Number: g
    Number: b
  Internal Functions
  Application Actions
    On TVM_AppStartup
      Set i = 0
      Set n = 0.5
      While i < 4
        Set i = i + 1
        Set n = n + i * 0.25
        Call TevColorToRGB(i, r, g, b)
        Set n = n + 1
)"));
  }
  static std::string Text(HITEM var) {
    const void* p = FarResolve(FarAdd(RunGetGlobalsBase(), ItemGetVarOffset(var)), 13);
    char buf[64];
    return p && NumToText(static_cast<const NUMBER*>(p), buf, sizeof buf) >= 0 ? buf : "?";
  }
};

// Logs n as the call finds it and adds 100 to it the first time; moves
// every block it may.
std::vector<std::string> seen;
HITEM watched = 0;
bool moveMemory = false;
BOOL LookingColor(LONG, LONG* red, LONG* green, LONG* blue) {
  *red = *green = *blue = 0;
  NUMBER* n = static_cast<NUMBER*>(FarResolve(FarAdd(RunGetGlobalsBase(), ItemGetVarOffset(watched)), 13));
  char buf[64];
  seen.push_back(NumToText(n, buf, sizeof buf) >= 0 ? buf : "?");
  if (seen.size() == 1) {
    NUMBER hundred;
    NumFromLong(&hundred, 100);
    NumAdd(n, n, &hundred);
  }
  if (moveMemory) tarn::KernelMoveUnlockedBlocks();
  return TRUE;
}
constexpr WORD kColorToRgb = 25;

TEST_F(CallsBetweenStatementsTest, TheCallSeesTheListsValuesAndTheListTheCalls) {
  for (bool move : {false, true}) {
    SCOPED_TRACE(move ? "blocks moved by the call" : "memory left in place");
    RunSetBuiltin(kColorToRgb, tarn::AsFarProc(LookingColor));
    seen.clear();
    moveMemory = move;
    watched = Find("Number: n");
    HITEM actions = Find("On TVM_AppStartup");
    ASSERT_NE(0u, actions);
    RunGuarded([&] { RunActions(actions); });
    EXPECT_EQ((std::vector<std::string>{"0.75", "102.25", "104", "106"}), seen);
    EXPECT_EQ("107", Text(watched));
    EXPECT_EQ("4", Text(Find("Number: i")));
  }
}

}  // namespace
