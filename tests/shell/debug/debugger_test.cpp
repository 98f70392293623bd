// The debugger on a running application in the environment: breakpoints
// stop before their statement, Step goes into a called function, Step Over
// runs a call whole, Halt unwinds the running actions, Immediate stops a
// running or idle application, Eval, the watch windows and an
// application's own DebugDialog work in the stopped context.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "builtins/evaluate.h"
#include "engine/debug_state.h"
#include "model/run_state.h"
#include "engine/statements.h"
#include "model/item_find.h"
#include "model/item_flags.h"
#include "model/item_nav.h"
#include "model/item_record.h"
#include "model/type_info.h"
#include "platform/user/controls.h"
#include "platform/user/test_support.h"
#include "shell/debug/debug_windows.h"
#include "shell/debug/watches.h"
#include "shell/loop/main_loop.h"
#include "shell/views/line_text.h"
#include "windows/tbl_messages.h"
#include "tests/shell/app/app_fixture.h"
#include "tests/support/list_entry_icons.h"
#include "tests/support/screen_compare.h"

namespace {

// Runs small outline applications, written as text into the test's folder, under the debugger and
// checks where they stop and what they log. A test starts the file, sets a breakpoint on a
// statement found by its text and installs an idle hook; then it sends command 525, which runs the
// application. While the run is stopped, the hook looks at the stopped state and posts the command
// that moves it on, so the sent command returns only after the stops are over. The idle hook, the
// watch list and the debugger's settings are shared by the whole process, so tests put back what
// they change. The last test checks message names and trace lines without any application.
constexpr char kHead[] =
    ".head 0 +  Application Description: debugger\n"
    ".head 1 -  Outline Version - 4.0.22\n"
    ".head 1 +  Global Declarations\n"
    ".head 2 +  Variables\n"
    ".head 3 -  Number: n\n"
    ".head 2 +  Internal Functions\n"
    ".head 3 +  Function: F\n"
    ".head 4 -  Description:\n"
    ".head 4 -  Returns\n"
    ".head 4 -  Parameters\n"
    ".head 4 -  Static Variables\n"
    ".head 4 -  Local variables\n"
    ".head 4 +  Actions\n"
    ".head 5 -  Call TevLogLine('run.log', 'in F')\n"
    ".head 5 -  Set n = n + 10\n"
    ".head 2 +  Application Actions\n"
    ".head 3 +  On TVM_AppStartup\n"
    ".head 4 -  Set n = 1\n"
    ".head 4 -  Call F()\n"
    ".head 4 -  Call TevLogLine('run.log', 'after ' || TevNumberToStrX(n, 0))\n"
    ".head 4 -  Call TevQuit()\n";

// Appended to kHead to give the application its own debug window. The statement that destroys the
// window must stay last, because one test cuts the text off from there to the end.
constexpr char kDebugDialog[] =
    ".head 1 +  Dialog Box: DebugDialog\n"
    ".head 2 -  Title: Mine\n"
    ".head 2 +  Display Settings\n"
    ".head 3 -  Type of Dialog: Modeless\n"
    ".head 2 +  Message Actions\n"
    ".head 3 +  On TVM_DebugBreak\n"
    ".head 4 -  Call TevLogLine('run.log', 'debug break')\n"
    ".head 4 -  Call TevDestroyWindow(hWndForm)\n";

class DebuggerTest : public apptest::AppTest {
 protected:
  // The hook goes first: it may hold references to locals of a test that has already returned, for
  // instance after a failed ASSERT. User mode is left before the base class takes the application
  // down.
  void TearDown() override {
    tarn::user::set_idle_hook(nullptr);
    if (RunState.running) MaiLeaveUserMode();
    AppTest::TearDown();
  }

  // Gives the first item in tree order whose text is exactly the one asked for, or 0. The text has
  // no statement keyword: Call F() is found as F(), Set n = n + 10 as n = n + 10.
  HITEM Find(const std::string& text) {
    HITEM root = ItemFindByTypePath(0, itype::Application);
    for (HITEM h = root ? ItemParent(root) ? ItemParent(root) : root : 0; h; h = ItemNextInTree(h)) {
      int n = 0;
      // The text comes with its length, so the string is built from n characters and not up to a
      // closing zero.
      LPCSTR v = OedLineValueText(h, &n);
      if (v && n > 0 && std::string(v, static_cast<size_t>(n)) == text) return h;
    }
    return 0;
  }
  // Gives an empty string for handle 0, so a stop without a statement is noted as empty.
  std::string TextOf(HITEM h) {
    int n = 0;
    LPCSTR v = h ? OedLineValueText(h, &n) : nullptr;
    return v && n > 0 ? std::string(v, static_cast<size_t>(n)) : "";
  }

  // Runs the application with User Mode; at each stop the statement's
  // text is noted and the next command of the script is posted to the
  // debug window.
  void RunWith(const std::vector<UINT>& commands, bool leave = true) {
    // Counts the commands already posted. The hook holds it by reference, so it has to live until
    // the hook is removed below.
    size_t next = 0;
    tarn::user::set_idle_hook([&] {
      // Once the script is used up, a further stop is neither noted nor answered, so the script
      // needs a command for each stop expected.
      if (!DbgIsStopped() || next >= commands.size()) return false;
      stops.push_back(TextOf(RunState.currentStatement));
      // Posted, not sent, so that the command is handled by the message loop after the hook has
      // returned. The statement is noted before this, while it is still the one stopped at.
      PostMessage(DbgWindow(), WM_COMMAND, commands[next++], 0);
      return true;
    });
    SendMessage(hwndOutlineFrame, WM_COMMAND, 525, 0);
    // Removed at once, because the hook refers to the locals and the argument of this call.
    tarn::user::set_idle_hook(nullptr);
    // A caller passes false when it still has to look at the run's state or at a debugger window
    // before user mode ends.
    if (leave && RunState.running) MaiLeaveUserMode();
  }

  // RunWith only appends here, so a test that runs several cases clears it before each.
  std::vector<std::string> stops;
};

// Startup sets n to 1 and F adds 10, hence "after 11" in the log. The numbers in front of the
// logged texts match the statements' lines in kHead counted from 0, 13 and 19, so adding a line
// above them shifts the expected log.
TEST_F(DebuggerTest, BreakpointStepAndStepOverStopWhereTheyShould) {
  struct Case {
    const char* name;
    std::vector<UINT> commands;
    std::vector<std::string> stops;
    const char* log;
    BOOL stopAsked = TRUE;  // the actions reached TevQuit
  } cases[] = {
      {"continue", {kDbgContinue}, {"F()"}, "13: in F\r\n19: after 11\r\n"},
      // Step goes into the function and through it.
      {"step",
       {kDbgStep, kDbgStep, kDbgStep, kDbgContinue},
       {"F()", "TevLogLine('run.log', 'in F')", "n = n + 10", "TevLogLine('run.log', 'after ' || TevNumberToStrX(n, 0))"},
       "13: in F\r\n19: after 11\r\n"},
      // Step Over runs the call whole and stops at the next statement.
      {"step over",
       {kDbgStepOver, kDbgContinue},
       {"F()", "TevLogLine('run.log', 'after ' || TevNumberToStrX(n, 0))"},
       "13: in F\r\n19: after 11\r\n"},
      // Halt unwinds the startup actions: nothing after the stop runs.
      {"halt", {kDbgHalt}, {"F()"}, "", FALSE},
  };
  apptest::WriteFile(Path("dbg.apt"), kHead);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Start("dbg.apt"));
    HITEM call = Find("F()");
    ASSERT_TRUE(call);
    ItemSetBreakpoint(call, TRUE);
    stops.clear();
    // The log of the case before must not be read as this one's. After Halt it is expected to read
    // as empty.
    std::remove(Path("run.log").c_str());
    RunWith(c.commands, false);
    // Halt leaves the application in user mode, with nothing running.
    EXPECT_TRUE(RunState.running);
    // Read before user mode is left, while the state of the run is still there to see.
    EXPECT_EQ(c.stopAsked, RunState.stopRequested);
    MaiLeaveUserMode();
    EXPECT_EQ(c.stops, stops);
    EXPECT_EQ(c.log, apptest::ReadFile(Path("run.log")));
    EXPECT_FALSE(RunState.running);
    // No stepping state may be left over, or the next run could stop without a breakpoint.
    EXPECT_FALSE(RunWalk.singleStep || RunWalk.stepOver || RunWalk.statementsHeld);
    // Closes the application and resets the fixture so that the next case can start the same file
    // again within one test.
    End();
    Reset();
  }
}

// A function of whole Numbers that calls itself, which the run otherwise
// calls without the walk: a breakpoint in it stops at every level that
// reaches it, set before the run and set while stopped.
constexpr char kRecursive[] =
    ".head 0 +  Application Description: debugger\n"
    ".head 1 -  Outline Version - 4.0.22\n"
    ".head 1 +  Global Declarations\n"
    ".head 2 +  Variables\n"
    ".head 3 -  Number: n\n"
    ".head 2 +  Internal Functions\n"
    ".head 3 +  Function: Down\n"
    ".head 4 -  Description:\n"
    ".head 4 +  Returns\n"
    ".head 5 -  Number:\n"
    ".head 4 +  Parameters\n"
    ".head 5 -  Number: nLeft\n"
    ".head 4 -  Static Variables\n"
    ".head 4 -  Local variables\n"
    ".head 4 +  Actions\n"
    ".head 5 +  If nLeft < 1\n"
    ".head 6 -  Return nLeft - nLeft\n"
    ".head 5 -  Return Down(nLeft - 1) + 1\n"
    ".head 2 +  Application Actions\n"
    ".head 3 +  On TVM_AppStartup\n"
    ".head 4 -  Set n = Down(3)\n"
    ".head 4 -  Set n = n + Down(2)\n"
    ".head 4 -  Call TevLogLine('run.log', 'down ' || TevNumberToStrX(n, 0))\n"
    ".head 4 -  Call TevQuit()\n";

// Down(k) returns k: the innermost level gives 0 and each level above adds 1. The two calls give 3
// + 2 = 5, the "down 5" of the log. The innermost Return is reached once in each outer call, so
// twice; the recursive Return is reached with nLeft 3, 2, 1 and then 2, 1, so five times.
TEST_F(DebuggerTest, ABreakpointInAFunctionThatCallsItselfStopsAtEachLevel) {
  // In the step case the first Step enters Down(2) at its If. The second finds 2 < 1 false and
  // stops at the recursive Return, and Continue then runs to the end, as the only breakpoint is
  // already behind.
  struct Case {
    const char* name;
    const char* at;  // the statement with the breakpoint before the run
    std::vector<UINT> commands;
    std::vector<std::string> stops;
  } cases[] = {
      {"the innermost Return", "nLeft - nLeft", {kDbgContinue, kDbgContinue}, {"nLeft - nLeft", "nLeft - nLeft"}},
      {"the call",
       "Down(nLeft - 1) + 1",
       {kDbgContinue, kDbgContinue, kDbgContinue, kDbgContinue, kDbgContinue},
       {"Down(nLeft - 1) + 1", "Down(nLeft - 1) + 1", "Down(nLeft - 1) + 1", "Down(nLeft - 1) + 1",
        "Down(nLeft - 1) + 1"}},
      // Stepping from the caller's statement goes into the function.
      {"step in", "n = n + Down(2)", {kDbgStep, kDbgStep, kDbgContinue}, {"n = n + Down(2)", "nLeft < 1", "Down(nLeft - 1) + 1"}},
  };
  apptest::WriteFile(Path("down.apt"), kRecursive);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Start("down.apt"));
    HITEM at = Find(c.at);
    ASSERT_TRUE(at);
    ItemSetBreakpoint(at, TRUE);
    stops.clear();
    std::remove(Path("run.log").c_str());
    RunWith(c.commands);
    EXPECT_EQ(c.stops, stops);
    // The same for each case: stopping and stepping must not change what the functions compute.
    EXPECT_EQ("22: down 5\r\n", apptest::ReadFile(Path("run.log")));
    End();
    Reset();
  }
}

// A breakpoint set while stopped, in a function of whole Numbers that has
// run without the walk before: the next call of it stops there.
TEST_F(DebuggerTest, ABreakpointSetWhileStoppedStopsTheNextDirectCall) {
  apptest::WriteFile(Path("down.apt"), kRecursive);
  ASSERT_TRUE(Start("down.apt"));
  // By the time this statement is reached, Down(3) has run to its end with no breakpoint inside
  // the function.
  ItemSetBreakpoint(Find("n = n + Down(2)"), TRUE);
  HITEM inner = Find("nLeft - nLeft");
  ASSERT_TRUE(inner);
  size_t next = 0;
  // A hook of its own, because RunWith can only post commands and this test has to set a
  // breakpoint in the middle of the run.
  tarn::user::set_idle_hook([&] {
    if (!DbgIsStopped() || next >= 2) return false;
    stops.push_back(TextOf(RunState.currentStatement));
    // Set at the first stop only, before Down(2) is called. That call reaches nLeft 0 once, which
    // makes the second and last stop.
    if (next == 0) ItemSetBreakpoint(inner, TRUE);
    PostMessage(DbgWindow(), WM_COMMAND, kDbgContinue, 0);
    ++next;
    return true;
  });
  SendMessage(hwndOutlineFrame, WM_COMMAND, 525, 0);
  tarn::user::set_idle_hook(nullptr);
  if (RunState.running) MaiLeaveUserMode();
  // The extra parentheses keep the preprocessor from splitting the list at its comma.
  EXPECT_EQ((std::vector<std::string>{"n = n + Down(2)", "nLeft - nLeft"}), stops);
  EXPECT_EQ("22: down 5\r\n", apptest::ReadFile(Path("run.log")));
}

TEST_F(DebuggerTest, StepOverAtAFunctionsLastStatementDoesNotStopInTheCaller) {
  apptest::WriteFile(Path("dbg.apt"), kHead);
  ASSERT_TRUE(Start("dbg.apt"));
  ItemSetBreakpoint(Find("n = n + 10"), TRUE);
  // F ends with this statement, so there is no next one at its level. The run goes through to its
  // end, unlike a Step Over on the call F(), which stops at the statement after it.
  RunWith({kDbgStepOver});
  EXPECT_EQ(std::vector<std::string>{"n = n + 10"}, stops);
  EXPECT_EQ("13: in F\r\n19: after 11\r\n", apptest::ReadFile(Path("run.log")));
}

TEST_F(DebuggerTest, EvalAndWatchesReadTheStoppedContext) {
  apptest::WriteFile(Path("dbg.apt"), kHead);
  ASSERT_TRUE(Start("dbg.apt"));
  // The stop comes before the statement runs, so n is still 1 there: n * 2 gives 2 and the watch
  // on n shows 1.
  ItemSetBreakpoint(Find("n = n + 10"), TRUE);
  std::string number, text, bad, caption;
  tarn::user::set_idle_hook([&] {
    if (!DbgIsStopped()) return false;
    number = DbgEvalText("n * 2", DbgStopContext());
    text = DbgEvalText("'a' || 'b'", DbgStopContext());
    // An expression that does not compile gives the error text in place of a value.
    bad = DbgEvalText("n +", DbgStopContext());
    char buf[64] = "";
    GetWindowText(dbgDebugDialog, buf, sizeof buf);
    caption = buf;
    // Set and evaluated during the stop, because the values come from its context. Their texts are
    // kept and can be read after the run. The name nope is declared nowhere and must not spoil the
    // watch before it.
    DbgSetWatches({"n", "nope"});
    DbgEvaluateWatches();
    PostMessage(dbgDebugDialog, WM_COMMAND, kDbgContinue, 0);
    return true;
  });
  SendMessage(hwndOutlineFrame, WM_COMMAND, 525, 0);
  EXPECT_EQ("Number: 2", number);
  EXPECT_EQ("String: ab", text);
  EXPECT_EQ(0u, bad.find("Compile error # ")) << bad;
  EXPECT_EQ("Tarnwick - Debug (Stopped)", caption);
  ASSERT_EQ(2u, DbgWatches.size());
  EXPECT_EQ("1", DbgWatchText(DbgWatches[0]));
  EXPECT_EQ("Cannot Evaluate!", DbgWatchText(DbgWatches[1]));
  // The watch list outlives the test, so it is emptied for the next one.
  DbgSetWatches({});
  // The language reads the context the stop saved.
  HSTRING saved = TevContextBreak();
  EXPECT_NE(0u, saved);
  // The string handle belongs to the caller, who has to release it.
  HstrRelease(saved);
}

// A DebugDialog that stays open stays usable while the application's
// other windows are disabled; closing it continues the run.
TEST_F(DebuggerTest, AnApplicationsDebugDialogStaysUsableWhileStopped) {
  std::string dialog = kDebugDialog;
  // Without a count, erase removes everything to the end of the text, so the dialog logs the break
  // but no longer closes itself.
  dialog.erase(dialog.find(".head 4 -  Call TevDestroyWindow"));
  apptest::WriteFile(Path("dbg.apt"), std::string(kHead) + dialog);
  ASSERT_TRUE(Start("dbg.apt"));
  ItemSetBreakpoint(Find("F()"), TRUE);
  bool enabled = false, stopped = false;
  tarn::user::set_idle_hook([&] {
    if (!DbgIsStopped()) return false;
    stopped = true;
    // Has to be read here, during the stop; once the window is destroyed the run goes on.
    enabled = IsWindowEnabled(DbgWindow()) != 0;
    DestroyWindow(DbgWindow());
    return true;
  });
  SendMessage(hwndOutlineFrame, WM_COMMAND, 525, 0);
  EXPECT_TRUE(stopped);
  EXPECT_TRUE(enabled);
  // The dialog's line comes first because the stop is before F() runs.
  EXPECT_EQ("24: debug break\r\n13: in F\r\n19: after 11\r\n", apptest::ReadFile(Path("run.log")));
}

TEST_F(DebuggerTest, AnApplicationsDebugDialogGetsTheStop) {
  apptest::WriteFile(Path("dbg.apt"), std::string(kHead) + kDebugDialog);
  ASSERT_TRUE(Start("dbg.apt"));
  ItemSetBreakpoint(Find("F()"), TRUE);
  // No hook is installed and nothing posts Continue, so this returns only because the dialog's own
  // actions end the stop.
  SendMessage(hwndOutlineFrame, WM_COMMAND, 525, 0);
  // Its actions ran at the stop and closed it, which resumed the run.
  EXPECT_EQ("24: debug break\r\n13: in F\r\n19: after 11\r\n", apptest::ReadFile(Path("run.log")));
  EXPECT_FALSE(dbgDebugDialog);
}

// Has no call to TevQuit, so the application stays up after its startup actions. The form is
// created after the logged start, which lets a stop at that statement come before its TVM_Create.
constexpr char kTraceApp[] =
    ".head 0 +  Application Description: trace\n"
    ".head 1 -  Outline Version - 4.0.22\n"
    ".head 1 +  Global Declarations\n"
    ".head 2 +  Application Actions\n"
    ".head 3 +  On TVM_AppStartup\n"
    ".head 4 -  Call TevLogLine('run.log', 'start')\n"
    ".head 1 +  Form Window: frmOne\n"
    ".head 2 -  Title: One\n"
    ".head 2 +  Display Settings\n"
    ".head 3 -  Automatically Created at Runtime? Yes\n"
    ".head 2 +  Message Actions\n"
    ".head 3 +  On TVM_Create\n"
    ".head 4 -  Call TevLogLine('run.log', 'created')\n";

// Watch Msgs opened at a stop lists what reaches the actions afterwards;
// with "TVM_Msgs Only" only language messages (those past the named ones
// show as their numbers).
TEST_F(DebuggerTest, WatchMsgsListsTheLanguageMessagesThatFollow) {
  apptest::WriteFile(Path("trace.apt"), kTraceApp);
  ASSERT_TRUE(Start("trace.apt"));
  ItemSetBreakpoint(Find("TevLogLine('run.log', 'start')"), TRUE);
  // Set before the window opens, so the filter holds from the first message on, and put back at
  // the end because it is shared by all tests.
  Dbg.tvmOnly = TRUE;
  // The first command opens the window and leaves the run stopped, so the hook notes the same
  // statement again before it posts Continue. User mode is kept so that the list can still be
  // read.
  RunWith({kDbgMessages, kDbgContinue}, false);
  std::vector<std::string> lines;
  ASSERT_TRUE(Dbg.watchMsgs);
  HWND list = GetDlgItem(Dbg.watchMsgs, kDbgTraceList);
  for (LRESULT i = 0, n = SendMessage(list, LB_GETCOUNT, 0, 0); i < n; ++i) {
    char buf[96] = "";
    SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf));
    lines.push_back(buf);
  }
  bool created = false;
  for (const std::string& l : lines) {
    // Position 0 is the one result refused: a line may hold WM_ further in, but may not start with
    // it.
    EXPECT_NE(0u, l.find("WM_")) << l;
    // The tab closes the name, so a longer name that begins the same way does not count.
    created = created || l.find("TVM_Create\t") == 0;
  }
  EXPECT_TRUE(created);
  // One stop: the Watch Msgs window kept it while it opened.
  EXPECT_EQ(std::vector<std::string>(2, "TevLogLine('run.log', 'start')"), stops);
  Dbg.tvmOnly = FALSE;
}

// Immediate while a loop runs stops it at its next statement; Halt then
// ends the loop.
TEST_F(DebuggerTest, ImmediateStopsARunningLoop) {
  apptest::WriteFile(Path("loop.apt"),
                     ".head 0 +  Application Description: loop\n.head 1 -  Outline Version - 4.0.22\n"
                     ".head 1 +  Global Declarations\n.head 2 +  Variables\n.head 3 -  Number: n\n"
                     ".head 2 +  Application Actions\n.head 3 +  On TVM_AppStartup\n"
                     ".head 4 +  While n < 2000000\n.head 5 -  Set n = n + 1\n"
                     ".head 4 -  Call TevLogLine('run.log', 'loop ended')\n");
  ASSERT_TRUE(Start("loop.apt"));
  // Posted before the run begins, so it waits in the queue until the running loop lets messages
  // through. The loop's two million passes leave time for that.
  PostMessage(hwndOutlineFrame, WM_COMMAND, 765, 0);
  RunWith({kDbgHalt}, false);
  ASSERT_EQ(1u, stops.size());
  // Whether the condition or the body comes next depends on when the message was taken, so either
  // is right.
  EXPECT_TRUE(stops[0] == "n = n + 1" || stops[0] == "n < 2000000") << stops[0];
  // Halt also drops the statement after the loop, so the log is never written.
  EXPECT_FALSE(Exists(Path("run.log")));
  EXPECT_TRUE(RunState.running);
}

// Immediate with the application idle stops it with no statement.
TEST_F(DebuggerTest, ImmediateStopsAnIdleApplication) {
  apptest::WriteFile(Path("trace.apt"), kTraceApp);
  ASSERT_TRUE(Start("trace.apt"));
  // Returns with the application idle, since its startup actions are done and nothing has asked it
  // to quit.
  SendMessage(hwndOutlineFrame, WM_COMMAND, 525, 0);
  ASSERT_TRUE(RunState.running);
  bool stopped = false;
  tarn::user::set_idle_hook([&] {
    if (!DbgIsStopped()) return false;
    stopped = true;
    EXPECT_EQ(0u, DbgStopContext()->currentStatement);
    PostMessage(dbgDebugDialog, WM_COMMAND, kDbgContinue, 0);
    return true;
  });
  // Returns only after the hook's Continue has ended the stop, so the checks below see the
  // application running again.
  SendMessage(hwndOutlineFrame, WM_COMMAND, 765, 0);
  EXPECT_TRUE(stopped);
  EXPECT_TRUE(RunState.running);
  EXPECT_FALSE(DbgIsStopped());
}

// Watch Variables opened at a stop shows the five system variables and
// their values in its table.
TEST_F(DebuggerTest, WatchVariablesFirstShowsTheSystemVariables) {
  apptest::WriteFile(Path("dbg.apt"), kHead);
  ASSERT_TRUE(Start("dbg.apt"));
  ItemSetBreakpoint(Find("n = n + 10"), TRUE);
  // Emptied so that the table holds the system variables alone.
  DbgSetWatches({});
  std::vector<std::string> rows;
  tarn::user::set_idle_hook([&] {
    if (!DbgIsStopped()) return false;
    // The hook works in two passes: the first asks for the window, and a later one finds it open,
    // reads it and continues.
    if (!Dbg.watchVars) {
      PostMessage(dbgDebugDialog, WM_COMMAND, kDbgVariables, 0);
      return true;
    }
    HWND table = GetDlgItem(Dbg.watchVars, 3603);
    // Asks for six rows although five are expected, so that an extra row would show up in the
    // comparison.
    for (short row = 0; row < 6; ++row) {
      // A row is fetched before its cells are read; a result of zero means that there is no such
      // row.
      if (!SendMessage(table, TBL_FetchRow, 0, row)) break;
      std::string line;
      for (WORD col = 0; col < 2; ++col) {
        char buf[64] = "";
        TblCellBuffer cell{row, col, buf, sizeof buf};
        SendMessage(table, TBL_GetRowCellText, 0, reinterpret_cast<LPARAM>(&cell));
        // Joins the name and the value column, giving for example wParam=0.
        line += (col ? "=" : "") + std::string(buf);
      }
      rows.push_back(line);
    }
    PostMessage(dbgDebugDialog, WM_COMMAND, kDbgContinue, 0);
    return true;
  });
  SendMessage(hwndOutlineFrame, WM_COMMAND, 525, 0);
  EXPECT_EQ((std::vector<std::string>{"hWndMDI=0h", "hWndForm=0h", "hWndItem=0h", "wParam=0", "lParam=0"}), rows);
  DbgSetWatches({});
}

// Select Watch Variables starts at the stopped statement's scope, lists a
// scope's variables and rebuilds the watch list from its choice.
TEST_F(DebuggerTest, SelectWatchVariablesOffersTheScopesVariables) {
  apptest::WriteFile(Path("dbg.apt"), kHead);
  ASSERT_TRUE(Start("dbg.apt"));
  ItemSetBreakpoint(Find("n = n + 10"), TRUE);
  DbgSetWatches({});
  auto texts = [](HWND list) {
    std::vector<std::string> v;
    for (LRESULT i = 0, n = SendMessage(list, LB_GETCOUNT, 0, 0); i < n; ++i) {
      char buf[64] = "";
      SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf));
      v.push_back(buf);
    }
    return v;
  };
  std::string firstScope;
  std::vector<std::string> functionVars, globalVars;
  // The starting values are the failing ones, so a dialog that never opened cannot pass the
  // checks.
  bool variablesIcon = false, functionIcon = false, wrongIcon = true;
  int stage = 0;
  // Each pass does one step. While the selection dialog is the active window it is read and
  // worked; otherwise the stage decides: open Watch Variables, open the selection from it, and at
  // last continue.
  tarn::user::set_idle_hook([&] {
    if (!DbgIsStopped()) return false;
    HWND active = GetActiveWindow();
    char caption[64] = "";
    if (active) GetWindowText(active, caption, sizeof caption);
    if (std::string(caption) == "Tarnwick Debug - Select Watch Variables") {
      HWND scopes = GetDlgItem(active, 3701);
      std::vector<std::string> all = texts(scopes);
      // Negative when nothing is selected, hence the test before it is used as an index.
      LRESULT at = SendMessage(scopes, LB_GETCURSEL, 0, 0);
      if (at >= 0) firstScope = all[static_cast<size_t>(at)];
      // Each scope shows its item's icon: the Variables section's, the
      // internal function's.
      variablesIcon = testsupport::EntryShowsIcon(active, 3701, 0, POINT{78, 23});
      functionIcon = at > 0 && testsupport::EntryShowsIcon(active, 3701, static_cast<int>(at), POINT{172, 41});
      // The same entry held against the function's icon must not match, which shows that the
      // comparison can tell the two apart.
      wrongIcon = testsupport::EntryShowsIcon(active, 3701, 0, POINT{172, 41});
      functionVars = texts(GetDlgItem(active, 3705));
      SendMessage(scopes, LB_SETCURSEL, 0, 0);
      // LB_SETCURSEL does not notify the parent, so the selection change is sent by hand to make
      // the dialog list the other scope's variables.
      SendMessage(active, WM_COMMAND, 3701, MAKELONG(scopes, LBN_SELCHANGE));
      globalVars = texts(GetDlgItem(active, 3705));
      // The list is cleared before the one Add, so that the watches afterwards are exactly what
      // was chosen here.
      SendMessage(active, WM_COMMAND, 3703, 0);  // Clear All
      SendMessage(GetDlgItem(active, 3705), LB_SETCURSEL, 0, 0);
      SendMessage(active, WM_COMMAND, 3707, 0);  // Add
      // Posted so that the dialog closes only after the hook has returned.
      PostMessage(active, WM_COMMAND, IDOK, 0);
      return true;
    }
    switch (stage++) {
      case 0: PostMessage(dbgDebugDialog, WM_COMMAND, kDbgVariables, 0); return true;
      case 1: PostMessage(Dbg.watchVars, WM_COMMAND, kDbgSelectVars, 0); return true;
      default: PostMessage(dbgDebugDialog, WM_COMMAND, kDbgContinue, 0); return true;
    }
  });
  SendMessage(hwndOutlineFrame, WM_COMMAND, 525, 0);
  EXPECT_EQ("F", firstScope);
  EXPECT_TRUE(variablesIcon);
  EXPECT_TRUE(functionIcon);
  EXPECT_FALSE(wrongIcon);
  // F declares no parameters, static or local variables, so its scope offers nothing.
  EXPECT_TRUE(functionVars.empty());
  ASSERT_FALSE(globalVars.empty());
  EXPECT_EQ("n", globalVars[0]);
  // The application declares only n; the other eight entries of the global scope are not its own.
  EXPECT_EQ(9u, globalVars.size());
  ASSERT_EQ(1u, DbgWatches.size());
  EXPECT_EQ("n", DbgWatches[0].expression);
  EXPECT_EQ("1", DbgWatchText(DbgWatches[0]));
  DbgSetWatches({});
}

// The stopped debug window as it looks.
TEST_F(DebuggerTest, TheDebugWindowAsItLooksWhenStopped) {
  apptest::WriteFile(Path("dbg.apt"), kHead);
  ASSERT_TRUE(Start("dbg.apt"));
  ItemSetBreakpoint(Find("F()"), TRUE);
  // The screen is compared on one pass only, even if the hook is called again before Continue is
  // handled.
  bool shot = false;
  tarn::user::set_idle_hook([&] {
    if (!DbgIsStopped()) return false;
    if (!shot) {
      shot = true;
      RECT r;
      GetWindowRect(dbgDebugDialog, &r);
      testsupport::ExpectScreenLooksLike(r.left, r.top, r.right - r.left, r.bottom - r.top,
                                         testsupport::SourcePath("tests/shell/debug/refs/debug_window.png"),
                                         "debug_window.png");
    }
    PostMessage(dbgDebugDialog, WM_COMMAND, kDbgContinue, 0);
    return true;
  });
  SendMessage(hwndOutlineFrame, WM_COMMAND, 525, 0);
  EXPECT_TRUE(shot);
}

TEST(DebuggerNames, MessagesAreNamedFromTheStringTable) {
  // 0x0010 and 0x0113 are the Windows numbers of WM_CLOSE and WM_TIMER, yet they carry language
  // names and count as language messages. 0x0401 has no name and gives an empty one.
  struct Case {
    UINT msg;
    const char* name;
    BOOL language;
  } cases[] = {
      {0x0001, "WM_CREATE", FALSE},     {0x0111, "WM_COMMAND", FALSE},   {0x0010, "TVM_Close", TRUE},
      {0x0113, "TVM_Timer", TRUE},      {0x1001, "TVM_Create", TRUE},    {0x2006, "TVM_Click", TRUE},
      {0x2020, "TVM_DebugBreak", TRUE}, {0x0401, "", FALSE},
  };
  for (const Case& c : cases) {
    // Starts as a question mark, so an empty name passes only if the call really wrote it.
    char buf[41] = "?";
    EXPECT_EQ(c.language, DbgMessageName(c.msg, buf, sizeof buf)) << c.msg;
    EXPECT_STREQ(c.name, buf) << c.msg;
  }
  // Fields are parted by tabs: the name, the window and wParam in four hex digits each, and lParam
  // in eight, so 0x10002 becomes 00010002.
  EXPECT_EQ("TVM_Click\t0012\t0003\t00010002", DbgTraceLineText(0x12, 0x2006, 3, 0x10002, TRUE));
  // With the last argument TRUE a Windows message gives an empty line. With FALSE, as below, even
  // an unnamed one is listed, under its hex number.
  EXPECT_EQ("", DbgTraceLineText(0x12, 0x0111, 3, 0, TRUE));
  EXPECT_EQ("401\t0001\t0000\t00000000", DbgTraceLineText(1, 0x401, 0, 0, FALSE));
}

}  // namespace
