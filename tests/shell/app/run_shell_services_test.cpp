// What the running application's windows hand the environment: a table
// focus change that a validation deferred, the window query of a table,
// a table's system commands, Windows ending (also at the outline frame);
// and the help key on a design window.
#include <cstring>
#include <string>

#include "app_fixture.h"

#include "model/run_state.h"
#include "model/data_records.h"
#include "model/window_maps.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/far_address.h"
#include "platform/kernel/global_memory.h"
#include "platform/user/winhelp.h"
#include "shell/app/design_window_proc.h"
#include "shell/app/shutdown.h"
#include "shell/frame/frame_services.h"
#include "shell/loop/main_loop.h"
#include "table/run_builtins.h"
#include "table/run_focus.h"
#include "windows/tbl_messages.h"
#include "windows/host_callbacks.h"
#include "windows/window_identity.h"

namespace {

using apptest::AppTest;

std::vector<std::string> shutdownSteps;

// The sample runs: its table of customers is created at the start.
class RunShellServicesTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_TRUE(Start("sample.apt"));
    SendMessage(hwndOutlineFrame, WM_COMMAND, 525, 0);
    ASSERT_TRUE(RunState.running);
    for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w && !table; w = GetWindow(w, GW_HWNDNEXT))
      if (WndIsTableClass(w) && WndIsRunMode(w)) table = w;
    ASSERT_TRUE(table);
  }
  void TearDown() override {
    MaiShutdownSetObserver(nullptr);
    if (RunState.running) MaiLeaveUserMode();
    AppTest::TearDown();
  }
  HWND Column(WORD i) { return static_cast<HWND>(SendMessage(table, TBL_GetColumnWindow, i, 0)); }
  HWND table = 0;
};

TEST_F(RunShellServicesTest, ADeferredFocusChangeReachesTheTableWhenItsMessageArrives) {
  for (int i = 0; i < 3; ++i) ASSERT_GE(TevTblInsertRow(table, 0), 0);
  ASSERT_TRUE(LibTblDeferFocus(table, TblFocusRecord{2, Column(1), 0, 0}));
  tarn::user::pump_until_idle();
  EXPECT_EQ(0, LibTblDeferredCount());
  LONG row = -1;
  HWND column = 0;
  ASSERT_TRUE(TevTblQueryFocus(table, &row, &column));
  EXPECT_EQ(2, row);
  EXPECT_EQ(Column(1), column);
}

TEST_F(RunShellServicesTest, ARunningTableAnswersTheWindowQueryWithItsNameAndChildren) {
  char text[32] = {};
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof text);
  BYTE record[8] = {};
  tarn::put32(record, GlobalLockFar(block));
  tarn::put16(record + 4, sizeof text);
  EXPECT_TRUE(SendMessage(table, 0x2040, 2, reinterpret_cast<LPARAM>(record)));
  EXPECT_STREQ("tblCustomers", static_cast<char*>(GlobalLock(block)));
  GlobalUnlock(block);
  // A child by its name: the column's handle.
  std::strcpy(static_cast<char*>(GlobalLock(block)), "colName");
  GlobalUnlock(block);
  EXPECT_TRUE(SendMessage(table, 0x2040, 3, reinterpret_cast<LPARAM>(record)));
  EXPECT_EQ(static_cast<WORD>(Column(1)), tarn::get16(record + 6));
  GlobalUnlock(block);
  GlobalFree(block);
}

// The layer's routing (host slot 1) hands a running table's system
// commands to the environment as it hands a form's.
TEST_F(RunShellServicesTest, ARunningTableTakesTheEnvironmentsSystemCommandsAsFormsDo) {
  auto route = [](HWND window, WPARAM command) {
    LRESULT result = 0;
    return WndHostPostFilter(&result, window, WM_SYSCOMMAND, command, 0);
  };
  SetActiveWindow(table);
  ASSERT_EQ(table, GetActiveWindow());
  // View Outline brings the outline frame forward.
  EXPECT_TRUE(route(table, kDesignViewOutline));
  EXPECT_EQ(hwndOutlineFrame, GetActiveWindow());
  // The window's own commands stay its own.
  EXPECT_FALSE(route(table, SC_MINIMIZE));
  EXPECT_TRUE(IsWindow(table));
}

// The table's own window procedure hands its system commands on: sent to
// the table itself, View Outline reaches the environment, and a close is
// refused while the table has no system menu.
TEST_F(RunShellServicesTest, SystemCommandsSentToARunningTableReachTheEnvironment) {
  SetActiveWindow(table);
  ASSERT_EQ(table, GetActiveWindow());
  SendMessage(table, WM_SYSCOMMAND, kDesignViewOutline, 0);
  EXPECT_EQ(hwndOutlineFrame, GetActiveWindow());

  LONG style = GetWindowLong(table, GWL_STYLE);
  ASSERT_FALSE(WndIsMdiChildItem(table));
  SetWindowLong(table, GWL_STYLE, style & ~WS_SYSMENU);
  EXPECT_EQ(0, SendMessage(table, WM_SYSCOMMAND, SC_CLOSE, 0));
  EXPECT_TRUE(IsWindow(table)) << "no system menu: no close";
  SetWindowLong(table, GWL_STYLE, style | WS_SYSMENU);
  SendMessage(table, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_FALSE(IsWindow(table)) << "with a system menu the close goes ahead";
}

TEST_F(RunShellServicesTest, WindowsEndingWhileTheApplicationRunsCleansUpTheProgram) {
  shutdownSteps.clear();
  MaiShutdownSetObserver([](const char* step) { shutdownSteps.push_back(step); });
  SendMessage(table, WM_ENDSESSION, TRUE, 0);
  ASSERT_FALSE(shutdownSteps.empty());
  EXPECT_EQ("user windows", shutdownSteps.front());
  EXPECT_FALSE(IsWindow(table));
}

// Without a run the frame hears Windows end and cleans up the program;
// told that the session goes on, it changes nothing.
TEST_F(AppTest, WindowsEndingCleansUpTheProgramThroughTheFrame) {
  ASSERT_TRUE(Start("sample.apt"));
  shutdownSteps.clear();
  MaiShutdownSetObserver([](const char* step) { shutdownSteps.push_back(step); });
  SendMessage(hwndOutlineFrame, WM_ENDSESSION, FALSE, 0);
  EXPECT_TRUE(shutdownSteps.empty());
  ASSERT_TRUE(IsWindow(hwndOutlineFrame));
  HWND frame = hwndOutlineFrame;
  SendMessage(frame, WM_ENDSESSION, TRUE, 0);
  MaiShutdownSetObserver(nullptr);
  ASSERT_FALSE(shutdownSteps.empty());
  EXPECT_EQ("user windows", shutdownSteps.front());
  EXPECT_FALSE(IsWindow(frame));
}

TEST_F(AppTest, TheHelpKeyOnADesignWindowOpensTheHelpAtItsContents) {
  ASSERT_TRUE(Start("sample.apt"));
  HWND form = OedNewTopLevelWindowItem(1);
  ASSERT_TRUE(form);
  tarn::user::clear_help_requests();
  SendMessage(form, 0x83FF, 0, 0);
  ASSERT_EQ(1u, tarn::user::help_requests().size());
  EXPECT_EQ(static_cast<UINT>(HELP_CONTENTS), tarn::user::help_requests()[0].command);
}

}  // namespace
