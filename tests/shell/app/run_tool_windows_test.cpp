// A run's start closes the tool windows that edit what runs; those that
// stay open are told when the run starts and ends.
#include <vector>

#include "data/data_access.h"
#include "model/run_state.h"
#include "shell/app/tool_windows.h"
#include "shell/loop/main_loop.h"
#include "tests/shell/app/app_fixture.h"

namespace {

// At file scope because the listener lambda captures nothing; the test empties it before
// registering.
std::vector<BOOL> told;

using apptest::AppTest;

TEST_F(AppTest, RunStartClosesToolWindowsAndTellsTheOthers) {
  apptest::WriteFile(Path("quits.apt"),
            ".head 0 +  Application Description: quits\n.head 1 -  Outline Version - 4.0.22\n"
            ".head 1 +  Global Declarations\n.head 2 +  Application Actions\n.head 3 +  On TVM_AppStartup\n"
            ".head 4 -  Call TevQuit()\n");
  ASSERT_TRUE(Start("quits.apt"));
  auto tool = [] { return CreateWindow("STATIC", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr); };
  hwndToolBox = tool();
  hwndOptionsBox = tool();
  hwndClassEditor = tool();
  dbBrowserWindow = tool();
  // The local copy lets the later checks test the window itself, whatever becomes of the global
  // handle.
  HWND browser = hwndBrowseBox = tool();
  told.clear();
  OedRunStateListener listener = [](BOOL running) { told.push_back(running); };
  OedAddRunStateListener(listener);
  SendMessage(hwndOutlineFrame, WM_COMMAND, 525, 0);
  // Just the start has been reported here, although the startup action already called TevQuit.
  EXPECT_EQ(std::vector<BOOL>{TRUE}, told);
  for (HWND w : {hwndToolBox, hwndOptionsBox, hwndClassEditor, dbBrowserWindow}) EXPECT_FALSE(w);
  EXPECT_TRUE(IsWindow(browser));
  // Leaves the run if it is still on; either way exactly one FALSE must follow the TRUE.
  if (RunState.running) MaiLeaveUserMode();
  EXPECT_EQ((std::vector<BOOL>{TRUE, FALSE}), told);
  OedRemoveRunStateListener(listener);
  DestroyWindow(browser);
  // The run left this window open, so the test destroys it and clears the global, which would
  // otherwise hold a dead handle.
  hwndBrowseBox = 0;
}

}  // namespace
