// The frame's recorded state and settings, driven through its window
// messages and menu commands: the window state stored in the application
// and saved with it, the settings written to WIN.INI, the breakpoint
// commands, the queries, and the commands deferred while the application
// runs.
#include "app_fixture.h"

#include "model/app_record.h"
#include "engine/engine.h"
#include "model/run_state.h"
#include "model/grammar/data_kinds.h"
#include "model/item_attr.h"
#include "model/item_find.h"
#include "model/item_flags.h"
#include "model/item_nav.h"
#include "platform/kernel/profile.h"
#include "platform/user/menus.h"
#include "shell/app/file_open.h"
#include "shell/frame/outline_commands.h"
#include "model/item_record.h"
#include "shell/views/outline_view.h"
#include "shell/views/view_redraw.h"
#include "shell/views/view_state.h"

namespace {

using apptest::AppTest;

// Each test begins with sample.apt already open, and drives the frame by window messages instead
// of calling its handlers. StoredState reads what was recorded in the outline, while Checked reads
// what the menu shows, so a test can compare the two sides of a command.
class FrameStateTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_TRUE(Start("sample.apt"));
  }
  // Follows the item types 29, 64 and 178 down from the top and reads the first two bytes of the
  // item's list attribute, low byte first: 02 00 gives 2. A missing item or a value shorter than
  // two bytes gives -1, which matches neither state the tests expect.
  static int StoredState() {
    HITEM state = ItemFindByTypePath(0, 29, 64, 178);
    if (!state) return -1;
    WORD len = 0;
    BYTE* v = ItemFindAttr(state, DK_LIST, &len);
    return v && len >= 2 ? v[0] | (v[1] << 8) : -1;
  }
  // Pumps after the send, so work the command posted is finished before the test looks. Tests that
  // need the state before posted messages arrive call SendMessage themselves.
  void Command(UINT id, LPARAM lParam = 0) {
    SendMessage(hwndOutlineFrame, WM_COMMAND, id, lParam);
    tarn::user::pump_until_idle();
  }
  bool Checked(UINT id) {
    return (GetMenuState(GetMenu(hwndOutlineFrame), id, MF_BYCOMMAND) & MF_CHECKED) != 0;
  }
};

TEST_F(FrameStateTest, TheWindowStateIsStoredSavedAndLeftAloneWhilePositioningIsTemporary) {
  ShowWindow(hwndOutlineFrame, SW_MAXIMIZE);
  tarn::user::pump_until_idle();
  EXPECT_EQ(0, StoredState());  // Maximized
  ShowWindow(hwndOutlineFrame, SW_RESTORE);
  tarn::user::pump_until_idle();
  EXPECT_EQ(2, StoredState());  // Normal
  // The last stored state was 2, so finding Maximized in the saved file proves that this later
  // change was the one written.
  ShowWindow(hwndOutlineFrame, SW_MAXIMIZE);
  ASSERT_TRUE(OedSaveApplication(FALSE));
  EXPECT_NE(std::string::npos, apptest::ReadFile(Path("sample.apt")).find("Outline Window State: Maximized"));

  // Temporary positioning, and a running application, record nothing.
  Command(602);
  // 602 is a toggle, so the flag is checked first. With it on, the restore below would otherwise
  // store 2; the stored value has to stay 0.
  ASSERT_TRUE(temporaryPositioning);
  ShowWindow(hwndOutlineFrame, SW_RESTORE);
  tarn::user::pump_until_idle();
  EXPECT_EQ(0, StoredState());
  // Turns temporary positioning off again, so that only the running flag can hold back the
  // recording below.
  Command(602);
  RunState.running = TRUE;
  ShowWindow(hwndOutlineFrame, SW_MAXIMIZE);
  // The maximise above would store the 0 that is already there. This message reports another state
  // without really minimising the window.
  SendMessage(hwndOutlineFrame, WM_SIZE, SIZE_MINIMIZED, 0);
  RunState.running = FALSE;
  EXPECT_EQ(0, StoredState());
}

TEST_F(FrameStateTest, TheViewSettingsGoToWinIniWithTheirCheckMarks) {
  struct Case {
    UINT id;
    const char* key;
    // In the first loop this is the number expected in WIN.INI; in the second it is the index of
    // the setting in RunAppRecord.
    int value;
  };
  // The pins: choosing the current mode again changes nothing.
  for (const Case& c : {Case{863, "DesignWindowPinning", 1}, Case{863, "DesignWindowPinning", 1},
                        Case{864, "DesignWindowPinning", 2}, Case{862, "DesignWindowPinning", 0}}) {
    SCOPED_TRACE(c.id);
    Command(c.id);
    // The default of -1 tells a key that was never written from the 0 that command 862 writes.
    EXPECT_EQ(c.value, GetProfileInt("Tarnwick", c.key, -1));
  }
  for (const Case& c : {Case{922, "ShowDesignText", arShowDesignText}, Case{512, "DesignScrollBars", arDesignScrollBars}}) {
    SCOPED_TRACE(c.id);
    // The starting value is read, not assumed. If it is on, the first command must give no check
    // mark and 0, and the second a check mark and 1, which leaves the setting as it was found.
    bool before = RunAppRecord[c.value] != 0;
    Command(c.id);
    EXPECT_EQ(!before, Checked(c.id));
    EXPECT_EQ(before ? 0 : 1, GetProfileInt("Tarnwick", c.key, -1));
    Command(c.id);
    EXPECT_EQ(before, Checked(c.id));
    EXPECT_EQ(before ? 1 : 0, GetProfileInt("Tarnwick", c.key, -1));
  }
}

TEST_F(FrameStateTest, BreakpointsAreSetOnStatementsFoundAgainAndCleared) {
  HITEM app = ItemFindByTypePath(0, 29);
  ASSERT_TRUE(app);
  ASSERT_TRUE(OedSelectInMainView(app));
  // Set goes from the selection to the first statement.
  Command(764);
  // The expected statement is found by the test's own walk in tree order, independently of where
  // the command put the breakpoint.
  HITEM statement = 0;
  for (HITEM h = app; h && !statement; h = ItemNextInTree(h))
    if (RunIsStatementItem(h)) statement = h;
  ASSERT_TRUE(statement);
  EXPECT_TRUE(ItemHasBreakpoint(statement));
  // Find Next from below it wraps round to it.
  HITEM below = ItemNextInTree(statement);
  ASSERT_TRUE(below);
  ASSERT_TRUE(OedSelectInMainView(below));
  Command(763);
  // Commands 890 and 891 answer through the pointer in lParam. The type alone could fit another
  // statement, so the text is checked for nVisits as well.
  WORD type = 0;
  Command(890, reinterpret_cast<LPARAM>(&type));
  EXPECT_EQ(ItemGetType(statement), type);
  char text[300] = "x";
  Command(891, reinterpret_cast<LPARAM>(text));
  EXPECT_NE(std::string::npos, std::string(text).find("nVisits")) << text;
  // Clear takes it off; Clear All leaves none anywhere.
  Command(761);
  EXPECT_FALSE(ItemHasBreakpoint(statement));
  // Sets a breakpoint again, so that Clear All has something to remove.
  Command(764);
  Command(762);
  for (HITEM h = app; h; h = ItemNextInTree(h)) EXPECT_FALSE(ItemHasBreakpoint(h));
}

TEST_F(FrameStateTest, TheGoToCommandsShowTheirSectionAndTheSisterToolsSayWhenMissing) {
  struct Case {
    UINT id;
    WORD type;
  };
  // The type of the active view's root is compared, so selecting the section inside another view
  // would not be enough.
  for (const Case& c : {Case{848, 223}, Case{855, 134}, Case{852, 52}}) {
    SCOPED_TRACE(c.id);
    Command(c.id);
    ASSERT_TRUE(hwndActiveView);
    EXPECT_EQ(c.type, ItemGetType(OedViewRoot(hwndActiveView))) << "the active view shows the section";
  }
  Command(841);
  EXPECT_TRUE(HasBox("Unable to locate the requested application."));
}

TEST_F(FrameStateTest, ExitWhileTheApplicationRunsStopsItAndThenCloses) {
  answer = IDNO;
  RunState.running = TRUE;
  // Sent without Command, whose pump would deliver the posted Exit while the run flag is still
  // set. The frame must outlive this call with only a stop requested.
  SendMessage(hwndOutlineFrame, WM_COMMAND, 770, 0);
  EXPECT_TRUE(RunState.stopRequested);
  EXPECT_TRUE(IsWindow(hwndOutlineFrame));
  // Once the run has ended the posted Exit closes the frame.
  RunState.running = FALSE;
  tarn::user::pump_until_idle();
  EXPECT_FALSE(hwndOutlineFrame && IsWindow(hwndOutlineFrame));
}

TEST_F(FrameStateTest, TheSystemCloseWaitsForTheRunToo) {
  answer = IDNO;
  RunState.running = TRUE;
  // The same delay is checked for the system menu's route. Again nothing is pumped until the flag
  // is cleared, so the window check sees the frame before any posted close.
  SendMessage(hwndOutlineFrame, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_TRUE(IsWindow(hwndOutlineFrame));
  RunState.running = FALSE;
  tarn::user::pump_until_idle();
  EXPECT_FALSE(hwndOutlineFrame && IsWindow(hwndOutlineFrame));
}

}  // namespace
