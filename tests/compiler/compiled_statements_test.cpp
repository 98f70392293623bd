// Action lists run compiled together: whole Numbers held fast across
// statements leave that form with the library's own bytes, calls of
// Number functions made without a context record recurse, return and
// break as the ordinary calls do, an error box sees every variable as it
// is and points at its own statement, a breakpoint set while a loop runs
// is reached, and appends to a String wait only while nothing else looks.
#include "app_run_fixture.h"

#include <pthread.h>

#include <cstdlib>
#include <cstring>

#include "engine/builtin_table.h"
#include "engine/call_services.h"
#include "engine/fatal_error.h"
#include "engine/globals_store.h"
#include "engine/number_fast.h"
#include "engine/run_globals.h"
#include "model/run_state.h"
#include "engine/statements.h"
#include "engine/strings.h"
#include "model/item_attr.h"
#include "model/item_flags.h"
#include "platform/kernel/far_address.h"
#include "platform/kernel/msgbox.h"
#include "platform/numlib/number.h"

namespace {

using cmptest::AppRunTest;
using cmptest::AppText;

constexpr WORD kNumberMod = 332;

class CompiledStatementsTest : public AppRunTest {
 protected:
  void Load(const std::string& body) { AppRunTest::Load(AppText(body)); }
  static BYTE* Global(const std::string& decl, DWORD size) {
    HITEM var = Find(decl);
    return var ? static_cast<BYTE*>(FarResolve(FarAdd(RunGetGlobalsBase(), ItemGetVarOffset(var)), size)) : nullptr;
  }
  // The global Number's bytes are the library's for text.
  static bool NumberIs(const char* name, const char* text) {
    NUMBER want;
    NumFromText(&want, text);
    const BYTE* p = Global(std::string("Number: ") + name, 13);
    return p && std::memcmp(p, want.b, 13) == 0;
  }
  static std::string Text(const char* name) {
    const BYTE* p = Global(std::string("String: ") + name, 4);
    if (!p) return "?";
    RunLockedString s(tarn::get32(p));
    return s.ok() ? std::string(s.text(), s.length()) : std::string();
  }
  static void Run() {
    HITEM actions = Find("On TVM_AppStartup");
    ASSERT_NE(0u, actions);
    RunGuarded([&] { RunActions(actions); });
  }
};

TEST_F(CompiledStatementsTest, ValuesLeaveTheFastFormWithTheLibrarysBytes) {
  Load(R"(Global Declarations
  Variables
    Number: n
    Number: k
    Number: p
    Number: f
    Number: z
    Number: q
    Number: r
    Number: w
    Number: g
  Internal Functions
  Application Actions
    On TVM_AppStartup
      Set g = 600000000000000 * 2 - 600000000000000
      Set q = 999999999999999
      Set r = q * q
      Set n = 999999999999990
      Set k = 0
      While k < 20
        Set n = n + 1
        Set k = k + 1
      Set p = 999999999999999 * 999999999999999
      Set f = 0.5
      Set k = 0
      While k < 3
        Set f = f + 1
        Set k = k + 1
      Set z = n - n
      Set k = 10 - k
      If 5 > k
        Set z = 1
      Else If 8 > k
        Set z = 2
      If f > 3
        Set w = 1
)");
  Run();
  EXPECT_FALSE(RunState.halted);
  EXPECT_TRUE(NumberIs("n", "1000000000000010"));  // past 15 digits
  EXPECT_TRUE(NumberIs("p", "999999999999998000000000000001"));  // past 64 bits
  EXPECT_TRUE(NumberIs("f", "3.5"));
  EXPECT_TRUE(NumberIs("k", "7"));  // operands in their order, a constant first
  EXPECT_TRUE(NumberIs("z", "2"));
  EXPECT_TRUE(NumberIs("r", "999999999999998000000000000001"));  // variables past 64 bits
  EXPECT_TRUE(NumberIs("w", "1"));  // a fraction compared as itself
  EXPECT_TRUE(NumberIs("g", "600000000000000"));  // a value past 15 digits between two operations
}

// A built-in's whole form takes whole arguments only; an argument past 15
// digits reaches its Number form with the library's bytes.
int wholeModCalls = 0;
bool WholeMod(const int64_t* in, int count, int64_t* out) {
  ++wholeModCalls;
  if (count != 2 || in[1] == 0) return false;
  *out = in[0] % in[1];
  return true;
}
std::vector<std::string> numberModArgs;
NUMBER* TextMod(const NUMBER* a, const NUMBER*, NUMBER* out) {
  char text[64] = {};
  NumToText(a, text, sizeof text);
  numberModArgs.push_back(text);
  NumFastWrite(out, 5);
  return out;
}

TEST_F(CompiledStatementsTest, BuiltinsTakeTheirWholeFormForWholeArgumentsOnly) {
  Load(R"(Global Declarations
  Variables
    Number: q
    Number: a
    Number: b
  Internal Functions
  Application Actions
    On TVM_AppStartup
      Set q = 999999999999999
      Set a = TevNumberMod(q, 7) + 1
      Set b = TevNumberMod(q * 10, 7) + 1
)");
  RunSetBuiltin(kNumberMod, tarn::AsFarProc(TextMod));
  RunSetWholeBuiltin(kNumberMod, WholeMod);
  wholeModCalls = 0;
  numberModArgs.clear();
  Run();
  RunSetWholeBuiltin(kNumberMod, nullptr);
  EXPECT_FALSE(RunState.halted);
  EXPECT_TRUE(NumberIs("a", "6"));  // 999999999999999 mod 7 is 5
  EXPECT_TRUE(NumberIs("b", "6"));
  EXPECT_EQ(1, wholeModCalls);
  EXPECT_EQ(std::vector<std::string>{"9999999999999990"}, numberModArgs);
}

TEST_F(CompiledStatementsTest, NumberFunctionsRecurseReturnAndBreakAsOrdinaryCalls) {
  Load(R"(Global Declarations
  Variables
    Number: a
    Number: b
    Number: c
    Number: d
    Number: e
    Number: f
    Number: g
    Number: h
  Internal Functions
    Function: Big
      Returns
        Number:
      Parameters
        Number: x
      Actions
        Return x * 1000000000
    Function: Fib
      Returns
        Number:
      Parameters
        Number: n
      Actions
        If n < 2
          Return n
        Return Fib(n - 1) + Fib(n - 2)
    Function: NoReturn
      Returns
        Number:
      Parameters
        Number: x
      Actions
        Set x = x + 1
    Function: FirstOver
      Returns
        Number:
      Parameters
        Number: limit
      Local variables
        Number: i
        Number: j
      Actions
        Set i = 0
        Loop
          Set i = i + 1
          Set j = 0
          While j < 10
            Set j = j + 1
            If i * j > limit
              Return i * 100 + j
            If j = 3
              Break
    Function: Twice
      Returns
        Number:
      Parameters
        Number: x
      Actions
        Return FirstOver(x) + FirstOver(x)
  Application Actions
    On TVM_AppStartup
      Set a = Fib(15)
      Set b = NoReturn(5)
      Set c = FirstOver(7)
      Set d = Fib(2.5)
      Set e = Twice(7)
      Set h = 1000000
      Set f = Big(h) + Big(h * 2) - 1
      Set h = 10
      Set g = Fib(h) * 100000000000000 + Fib(h)
)");
  Run();
  EXPECT_FALSE(RunState.halted);
  EXPECT_TRUE(NumberIs("a", "610"));
  EXPECT_TRUE(NumberIs("b", "0"));  // a level starts with zero
  EXPECT_TRUE(NumberIs("c", "303"));
  EXPECT_TRUE(NumberIs("d", "2"));  // 1.5 + 0.5: fractions through the same calls
  EXPECT_TRUE(NumberIs("e", "606"));
  // Past 15 digits after a call: a result, then an operation's value.
  EXPECT_TRUE(NumberIs("f", "2999999999999999"));
  EXPECT_TRUE(NumberIs("g", "5500000000000055"));
}

// Deep(n) recurses n levels; the startup actions call it.
std::string DeepApp(const std::string& startup) {
  return R"(Global Declarations
  Variables
    Number: a
  Internal Functions
    Function: Deep
      Returns
        Number:
      Parameters
        Number: n
      Actions
        If n > 0
          Return Deep(n - 1) + 1
        Return 0
  Application Actions
    On TVM_AppStartup
)" + startup;
}

TEST_F(CompiledStatementsTest, RecursionTooDeepStopsTheRunWithTheDepthBox) {
  Load(DeepApp("      Set a = Deep(40)\n      Set a = Deep(1000)\n"));
  std::vector<std::string> boxes;
  auto previous = tarn::SetMessageBoxHandler([&](HWND, const char* text, const char*, UINT) {
    boxes.push_back(text ? text : "");
    return IDOK;
  });
  Run();
  tarn::SetMessageBoxHandler(previous);
  EXPECT_TRUE(NumberIs("a", "40"));  // the first call fits
  EXPECT_TRUE(RunState.halted);
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ(0, RunMessageDepth);  // every level left
}

// Direct calls test the machine stack of the thread that runs them: on a
// thread with too little stack for the whole recursion, the stack box shows
// at the calling statement inside the function, and every level is left.
// The sizes tried go up until the recursion fits, since frames differ by
// build.
TEST_F(CompiledStatementsTest, RecursionOnASmallStackStopsWithTheStackBoxInsideTheCalls) {
  Load(DeepApp("      Set a = Deep(50)\n"));
  const HITEM calling = Find("Return Deep(n - 1) + 1");
  ASSERT_NE(0u, calling);
  std::vector<HITEM> boxedAt;
  auto previous = tarn::SetMessageBoxHandler([&](HWND, const char*, const char*, UINT) {
    boxedAt.push_back(RunState.currentStatement);
    return IDOK;
  });
  auto onThread = [](void*) -> void* {
    RunState.stopRequested = FALSE;  // the stack box asks the run to stop
    RunState.halted = FALSE;
    Run();
    return nullptr;
  };
  bool insideCalls = false, fitted = false;
  for (size_t kb = 96; kb <= 4096 && !fitted; kb += 16) {
    boxedAt.clear();
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, kb * 1024);
    pthread_t thread;
    ASSERT_EQ(0, pthread_create(&thread, &attr, onThread, nullptr));
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
    EXPECT_EQ(0, RunMessageDepth);
    fitted = boxedAt.empty();
    if (!boxedAt.empty() && boxedAt[0] == calling) insideCalls = true;
  }
  tarn::SetMessageBoxHandler(previous);
  RunState.stopRequested = FALSE;
  EXPECT_TRUE(insideCalls);
  EXPECT_TRUE(fitted);
  EXPECT_TRUE(NumberIs("a", "50"));
}

// The remainder stand-in: a zero divisor shows the division box, as a
// built-in's own error would.
std::vector<HITEM> shownAt;
std::vector<bool> nSeen;
NUMBER* CheckedMod(const NUMBER* a, const NUMBER* b, NUMBER* out) {
  int64_t x = 0, y = 0;
  NumFastRead(a, &x);
  NumFastRead(b, &y);
  if (y == 0) {
    RunFatalError(kErrDivisionByZero, FALSE);
    NumSetNull(out);
    return out;
  }
  NumFastWrite(out, x % y);
  return out;
}

TEST_F(CompiledStatementsTest, AnErrorInsideACallShowsAtItsStatementWithEveryVariableWritten) {
  Load(R"(Global Declarations
  Variables
    Number: n
    Number: m
  Internal Functions
    Function: Rem
      Returns
        Number:
      Parameters
        Number: x
      Actions
        Return TevNumberMod(x, 0)
  Application Actions
    On TVM_AppStartup
      Set n = 0
      While n < 5
        Set n = n + 1
        If n = 3
          Set m = Rem(n)
)");
  RunSetBuiltin(kNumberMod, tarn::AsFarProc(CheckedMod));
  shownAt.clear();
  nSeen.clear();
  auto previous = tarn::SetMessageBoxHandler([&](HWND, const char*, const char*, UINT) {
    shownAt.push_back(RunState.currentStatement);
    nSeen.push_back(NumberIs("n", "3"));
    return IDNO;  // go on
  });
  Run();
  tarn::SetMessageBoxHandler(previous);
  ASSERT_EQ(1u, shownAt.size());
  EXPECT_EQ(Find("Return TevNumberMod(x, 0)"), shownAt[0]);
  EXPECT_TRUE(nSeen[0]);
  EXPECT_FALSE(RunState.halted);
  EXPECT_TRUE(NumberIs("n", "5"));
}

// Sets a one-shot break on the counting statement at its third call.
HITEM breakTarget = 0;
int modCalls = 0;
NUMBER* BreakingMod(const NUMBER* a, const NUMBER* b, NUMBER* out) {
  int64_t x = 0, y = 1;
  NumFastRead(a, &x);
  NumFastRead(b, &y);
  NumFastWrite(out, x % y);
  if (++modCalls == 3) ItemSetOneShotBreak(breakTarget, TRUE);
  return out;
}

TEST_F(CompiledStatementsTest, ABreakSetWhileALoopRunsIsReachedAtItsStatement) {
  Load(R"(Global Declarations
  Variables
    Number: i
    Number: n
  Internal Functions
  Application Actions
    On TVM_AppStartup
      Set i = 0
      Set n = 0
      While i < 10
        Set n = n + TevNumberMod(i, 1000)
        Set i = i + 1
)");
  RunSetBuiltin(kNumberMod, tarn::AsFarProc(BreakingMod));
  breakTarget = Find("Set i = i + 1");
  ASSERT_NE(0u, breakTarget);
  modCalls = 0;
  RunState.executeOnly = FALSE;  // the debugger's tests run
  Run();
  EXPECT_FALSE(ItemHasOneShotBreak(breakTarget));  // reached, so cleared
  EXPECT_TRUE(NumberIs("i", "10"));
  EXPECT_TRUE(NumberIs("n", "45"));
}

TEST_F(CompiledStatementsTest, AppendsAreSeenByAnyReaderAndNeverGrowASharedString) {
  Load(R"(Global Declarations
  Variables
    String: s
    String: t
    Number: i
  Internal Functions
  Application Actions
    On TVM_AppStartup
      Set s = ''
      Set i = 0
      While i < 100
        Set s = s || 'ab'
        Set i = i + 1
        If i = 50
          Set t = s
      Set s = s || 'x'
)");
  Run();
  EXPECT_FALSE(RunState.halted);
  std::string fifty, hundred;
  for (int k = 0; k < 50; ++k) fifty += "ab";
  hundred = fifty + fifty;
  EXPECT_EQ(fifty, Text("t"));
  EXPECT_EQ(hundred + "x", Text("s"));
}

}  // namespace
