// The end of a run in the environment: the current directory the
// application moved to is left behind, and the frame takes the focus.
#include <filesystem>

#include "model/run_state.h"
#include "shell/app/tool_windows.h"
#include "shell/loop/main_loop.h"
#include "tests/shell/app/app_fixture.h"

namespace {

using apptest::AppTest;

TEST_F(AppTest, RunEndRestoresTheCurrentDirectoryAndActivatesTheFrame) {
  std::filesystem::create_directory(Path("elsewhere"));
  apptest::WriteFile(Path("moves.apt"),
                     ".head 0 +  Application Description: moves\n.head 1 -  Outline Version - 4.0.22\n"
                     ".head 1 +  Global Declarations\n.head 2 +  Application Actions\n.head 3 +  On TVM_AppStartup\n"
                     ".head 4 -  Call TevFileSetCurrentDirectory('elsewhere')\n.head 4 -  Call TevQuit()\n");
  ASSERT_TRUE(Start("moves.apt"));
  // A tool window that stays open through the run is next in line for the
  // activation when the application's windows go.
  HWND tool = CreateWindow("STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, 0, 0, 0, nullptr);
  hwndBrowseBox = tool;
  std::filesystem::path before = std::filesystem::current_path();
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    SendMessage(hwndOutlineFrame, WM_COMMAND, 525, 0);
    EXPECT_EQ(before / "elsewhere", std::filesystem::current_path()) << "the application moved while it ran";
    if (RunState.running) MaiLeaveUserMode();
    EXPECT_FALSE(RunState.running);
    EXPECT_EQ(before, std::filesystem::current_path());
    EXPECT_EQ(hwndOutlineFrame, GetActiveWindow());
  }
  EXPECT_TRUE(boxes.empty()) << boxes.front().text;
  DestroyWindow(tool);
  hwndBrowseBox = 0;
}

}  // namespace
