// What a run leaves behind when it stops, and what the next run of the
// same code starts from: the SQL handles and arrays of the run are gone,
// and a function's static variables start again at their empty value.
#include <string>

#include "app_fixture.h"

#include "compiler/compile_support.h"
#include "data/sql_handles.h"
#include "engine/arrays.h"
#include "model/run_state.h"
#include "shell/loop/main_loop.h"

namespace {

using apptest::AppTest;

int OpenSqlHandles() {
  int n = 0;
  for (WORD h = 1; h <= kDbMaxHandles; ++h) n += DbIsValidHandle(h) ? 1 : 0;
  return n;
}

TEST_F(AppTest, AStopClosesTheRunsHandlesAndArraysAndTheNextRunStartsAfresh) {
  apptest::WriteFile(
      Path("leaves.apt"),
      ".head 0 +  Application Description: leaves\n.head 1 -  Outline Version - 4.0.22\n"
      ".head 1 +  Global Declarations\n.head 2 +  Variables\n.head 3 -  Sql Handle: hSql\n"
      ".head 3 -  Number: nValues[*]\n.head 3 -  String: sNames[3]\n"
      ".head 2 +  Internal Functions\n.head 3 +  Function: Calls\n.head 4 -  Description:\n"
      ".head 4 +  Returns\n.head 5 -  Number:\n.head 4 -  Parameters\n.head 4 +  Static Variables\n"
      ".head 5 -  Number: nCalls\n.head 5 -  String: sSeen\n.head 4 -  Local variables\n.head 4 +  Actions\n"
      ".head 5 -  Set nCalls = nCalls + 1\n.head 5 -  Set sSeen = sSeen || 'x'\n"
      ".head 5 -  Call TevLogLine('run.log', 'calls ' || TevNumberToStrX(nCalls, 0) || ' ' || sSeen)\n"
      ".head 5 -  Return nCalls\n"
      ".head 2 +  Application Actions\n.head 3 +  On TVM_AppStartup\n"
      ".head 4 -  Set SqlDatabase = 'APPDB'\n.head 4 -  Call SqlConnect(hSql)\n"
      ".head 4 -  Set nValues[5] = 1\n.head 4 -  Set sNames[1] = 'one'\n.head 4 -  Call Calls()\n"
      ".head 4 -  Call Calls()\n");
  ASSERT_TRUE(Start("leaves.apt"));
  for (int run = 0; run < 2; ++run) {
    // The second run finds its code current and does not compile it again.
    EXPECT_EQ(run == 1, (OutlCurrentHeader()[ohdr::Flags] & ohdr::fCompiled) != 0) << run;
    SendMessage(hwndOutlineFrame, WM_COMMAND, 525, 0);
    ASSERT_TRUE(RunState.running) << run;
    // The compile's working storage is not kept through the run.
    EXPECT_TRUE(CmpConstantArea().empty()) << run;
    EXPECT_EQ(1, OpenSqlHandles()) << run;
    EXPECT_GE(ArrCountInUse(), 2) << run;
    MaiLeaveUserMode();
    ASSERT_FALSE(RunState.running);
    EXPECT_EQ(0, OpenSqlHandles()) << run;
    EXPECT_EQ(0, ArrCountInUse()) << run;
  }
  // Each line comes from the statement on outline line 20.
  EXPECT_EQ("20: calls 1 x\r\n20: calls 2 xx\r\n20: calls 1 x\r\n20: calls 2 xx\r\n", apptest::ReadFile(Path("run.log")));
}

}  // namespace
