// Minimize All from the frame's system menu: the frame goes to an icon
// with the design windows hidden, and they come back with the frame.
#include "app_fixture.h"

#include "model/run_state.h"
#include "model/data_records.h"
#include "platform/user/menus.h"
#include "platform/user/user_constants.h"
#include "shell/app/design_window_proc.h"
#include "shell/app/app_activation.h"
#include "shell/app/minimize_all.h"
#include "shell/app/frame_caption.h"
#include "shell/app/pin_button.h"
#include "shell/app/tool_windows.h"
#include "shell/command_line.h"
#include "shell/frame/frame_services.h"
#include "shell/prefs/pref_keys.h"
#include "shell/prefs/prefs.h"
#include "shell/views/view_state.h"

namespace {

using apptest::AppTest;

class MinimizeAllTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_TRUE(Start("sample.apt"));
  }
};

TEST_F(MinimizeAllTest, TheItemFollowsMinimizeAndHidesTheDesignWindowsUntilTheFrameIsRestored) {
  HMENU menu = GetSystemMenu(hwndOutlineFrame, FALSE);
  ASSERT_TRUE(menu);
  int at = -1;
  for (int i = 0; i < GetMenuItemCount(menu); ++i)
    if (GetMenuItemID(menu, i) == kOedMinimizeAllCommand) at = i;
  // Greater than 0, not just found, because the next check reads the item at `at - 1`.
  ASSERT_GT(at, 0);
  EXPECT_EQ(static_cast<UINT>(SC_MINIMIZE), GetMenuItemID(menu, at - 1));
  char text[32] = "";
  GetMenuString(menu, kOedMinimizeAllCommand, text, sizeof text, MF_BYCOMMAND);
  EXPECT_STREQ("Minimize &All", text);

  HWND form = OedNewTopLevelWindowItem(1);
  ASSERT_TRUE(form);
  // The form has to be visible first, or finding it hidden later would prove nothing.
  ASSERT_TRUE(IsWindowVisible(form));
  SendMessage(hwndOutlineFrame, WM_SYSCOMMAND, kOedMinimizeAllCommand, 0);
  tarn::user::pump_until_idle();
  EXPECT_TRUE(IsIconic(hwndOutlineFrame));
  EXPECT_FALSE(IsWindowVisible(form));
  EXPECT_TRUE(minimizedAll);
  // The menu offers it again only once the frame is back.
  SendMessage(hwndOutlineFrame, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELONG(0, 1));
  EXPECT_TRUE(GetMenuState(menu, kOedMinimizeAllCommand, MF_BYCOMMAND) & MF_GRAYED);

  SendMessage(hwndOutlineFrame, WM_SYSCOMMAND, SC_RESTORE, 0);
  tarn::user::pump_until_idle();
  EXPECT_FALSE(IsIconic(hwndOutlineFrame));
  EXPECT_TRUE(IsWindowVisible(form));
  EXPECT_FALSE(minimizedAll);
  // The gray state is brought up to date when the menu is about to open, so this message goes
  // before each reading of it. The 1 in the high word marks the popup as the window menu.
  SendMessage(hwndOutlineFrame, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELONG(0, 1));
  EXPECT_FALSE(GetMenuState(menu, kOedMinimizeAllCommand, MF_BYCOMMAND) & MF_GRAYED);
}

TEST_F(MinimizeAllTest, APressReleasedOnTheCaptionButtonMinimizesAll) {
  RECT button, w;
  EdcPinButtonRect(hwndOutlineFrame, &button);
  GetWindowRect(hwndOutlineFrame, &w);
  // The button's rectangle counts from the window's corner, so the window's position is added to
  // get the screen point of its centre. With the window at left 100 and a button from 20 to 40, x
  // is 130.
  POINT on{w.left + (button.left + button.right) / 2, w.top + (button.top + button.bottom) / 2};
  // The non-client press carries screen coordinates but WM_LBUTTONUP carries client ones, hence
  // the conversion. The caption lies above the client area, so y is negative there and must be
  // read back as a signed value.
  auto release = [](POINT p) {
    ScreenToClient(hwndOutlineFrame, &p);
    SendMessage(hwndOutlineFrame, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
  };
  // Released off the button, nothing happens.
  SendMessage(hwndOutlineFrame, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(on.x, on.y));
  // Capture is what brings the release to the frame even when the mouse has left the button.
  EXPECT_EQ(GetCapture(), hwndOutlineFrame);
  release(POINT{on.x - 300, on.y + 100});
  EXPECT_FALSE(minimizedAll);
  SendMessage(hwndOutlineFrame, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(on.x, on.y));
  release(on);
  tarn::user::pump_until_idle();
  EXPECT_TRUE(minimizedAll);
  EXPECT_TRUE(IsIconic(hwndOutlineFrame));
  // Iconic, the frame shows no button to press.
  LRESULT r = 0;
  EXPECT_FALSE(OedFrameCaptionPress(&r, hwndOutlineFrame, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(on.x, on.y)));
}

// The designer's tool box and the class editor, as plain top-level windows.
class ToolWindowsTest : public MinimizeAllTest {
 protected:
  void SetUp() override {
    MinimizeAllTest::SetUp();
    // The design windows are the tests' own: the tool box goes back to
    // the frame only once none is open.
    OedDestroyDesignWindows();
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "TestTool";
    RegisterClass(&wc);
    hwndToolBox = CreateWindow("TestTool", "Tools", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 60, 200, 0, 0, 0, nullptr);
    hwndClassEditor = CreateWindow("TestTool", "Classes", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 200, 200, 0, 0, 0,
                                   nullptr);
  }
  void TearDown() override {
    hwndToolBox = hwndClassEditor = 0;
    MinimizeAllTest::TearDown();
  }
  static HWND Owner(HWND w) { return static_cast<HWND>(GetWindowWord(w, GWW_HWNDPARENT)); }
};

TEST_F(ToolWindowsTest, MinimizeAllHidesTheToolWindowsAndTheFrameTakesTheToolBox) {
  SendMessage(hwndOutlineFrame, WM_SYSCOMMAND, kOedMinimizeAllCommand, 0);
  tarn::user::pump_until_idle();
  EXPECT_FALSE(IsWindowVisible(hwndToolBox));
  EXPECT_FALSE(IsWindowVisible(hwndClassEditor));
  // No design window wants the tool box: it stays with the frame.
  EXPECT_EQ(Owner(hwndToolBox), hwndOutlineFrame);
  SendMessage(hwndOutlineFrame, WM_SYSCOMMAND, SC_RESTORE, 0);
  tarn::user::pump_until_idle();
  EXPECT_TRUE(IsWindowVisible(hwndToolBox));
  EXPECT_TRUE(IsWindowVisible(hwndClassEditor));
}

TEST_F(ToolWindowsTest, TheToolBoxGoesWithTheActiveDesignWindowAndComesBackToTheFrame) {
  HWND form = OedNewTopLevelWindowItem(1);
  ASSERT_TRUE(form);
  // This event gives the tool box to the design window; the tests below use it to set up that
  // ownership.
  OedDesignWindowEvent(form, 4);
  EXPECT_EQ(Owner(hwndToolBox), form);
  // Hidden under a minimised form, the form shows it again when restored.
  ShowWindow(hwndToolBox, SW_HIDE);
  SendMessage(form, WM_SIZE, SIZE_RESTORED, 0);
  EXPECT_TRUE(IsWindowVisible(hwndToolBox));
  // The form is closed: the tool box is shown, and the frame takes it back.
  SendMessage(form, WM_SYSCOMMAND, SC_CLOSE, 0);
  // The handover has two steps. The close leaves the tool box without an owner at once, since
  // Windows destroys owned windows along with their owner; the frame takes it only when the queued
  // messages run.
  EXPECT_EQ(Owner(hwndToolBox), HWND(0));
  tarn::user::pump_until_idle();
  EXPECT_EQ(Owner(hwndToolBox), hwndOutlineFrame);
  EXPECT_TRUE(IsWindowVisible(hwndToolBox));
  // Activating the frame takes a visible tool box that nobody owns.
  SetWindowWord(hwndToolBox, GWW_HWNDPARENT, 0);
  SendMessage(hwndOutlineFrame, WM_ACTIVATE, WA_ACTIVE, 0);
  EXPECT_EQ(Owner(hwndToolBox), hwndOutlineFrame);
}

TEST_F(ToolWindowsTest, ClosingADesignWindowHandsBackOnlyTheToolBoxItOwned) {
  for (WORD type : {WORD(1), WORD(2)}) {  // a form and a table window
    SCOPED_TRACE(type);
    HWND window = OedNewTopLevelWindowItem(type);
    HWND other = OedNewTopLevelWindowItem(1);
    ASSERT_TRUE(window && other);
    OedDesignWindowEvent(window, 4);
    // Hidden on purpose: if closing `other` wrongly handed the tool box back, it would become
    // visible as well as change owner.
    ShowWindow(hwndToolBox, SW_HIDE);
    SendMessage(other, WM_SYSCOMMAND, SC_CLOSE, 0);
    tarn::user::pump_until_idle();
    EXPECT_EQ(Owner(hwndToolBox), window);
    EXPECT_FALSE(IsWindowVisible(hwndToolBox));
    // Calls the handler directly, where the next test sends WM_SYSCOMMAND through the window's own
    // procedure.
    OedDesignSysCommand(window, SC_CLOSE);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_TRUE(IsWindow(hwndToolBox));
    tarn::user::pump_until_idle();
    EXPECT_EQ(Owner(hwndToolBox), hwndOutlineFrame);
    EXPECT_TRUE(IsWindowVisible(hwndToolBox));
  }
}

TEST_F(ToolWindowsTest, ADesignWindowClosedFromItsSystemMenuHandsBackTheToolBox) {
  for (WORD type : {WORD(1), WORD(2)}) {  // a form and a table window
    SCOPED_TRACE(type);
    HWND window = OedNewTopLevelWindowItem(type);
    ASSERT_TRUE(window);
    OedDesignWindowEvent(window, 4);
    ASSERT_EQ(Owner(hwndToolBox), window);
    SendMessage(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    tarn::user::pump_until_idle();
    EXPECT_FALSE(IsWindow(window));
    // Checked before the owner is read, because a tool box still owned by the closed window would
    // have been destroyed with it.
    ASSERT_TRUE(IsWindow(hwndToolBox));
    EXPECT_EQ(Owner(hwndToolBox), hwndOutlineFrame);
    EXPECT_TRUE(IsWindowVisible(hwndToolBox));
  }
}

TEST_F(ToolWindowsTest, AnotherInstancesToolWindowsStepAsideAndOwnWindowsFormOneBand) {
  SetProp(hwndToolBox, "TQ:Toolsbox", static_cast<HANDLE>(1));
  // Carries the same property as the tool box but a different instance handle, which is all that
  // sets it apart as another instance's window.
  HWND foreign = CreateWindow("TestTool", "Other Tools", WS_POPUP | WS_VISIBLE, 0, 0, 60, 60, 0, 0,
                              static_cast<HINSTANCE>(0x4321), nullptr);
  ASSERT_TRUE(foreign);
  SetProp(foreign, "TQ:Toolsbox", static_cast<HANDLE>(1));
  // With this instance alone nothing is hidden.
  SendMessage(hwndOutlineFrame, WM_ACTIVATEAPP, TRUE, 0);
  EXPECT_TRUE(IsWindowVisible(foreign));
  OedHideOtherInstanceTools();
  EXPECT_FALSE(IsWindowVisible(foreign));
  EXPECT_TRUE(IsWindowVisible(hwndToolBox));

  // The frame, another program's window, then an unpinned form: the form
  // comes right behind the frame.
  MaiPrefSetInt(kPrefDesignWindowPinning, 1);
  HWND form = OedNewTopLevelWindowItem(1);
  ASSERT_TRUE(form);
  // An owned window stays above its owner, so the form must be released before it can be placed
  // behind the frame.
  SetWindowWord(form, GWW_HWNDPARENT, 0);
  ShowWindow(foreign, SW_SHOWNA);
  SetWindowPos(hwndOutlineFrame, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // The second argument names the window to be placed behind, so these calls build the order
  // frame, foreign, form.
  SetWindowPos(foreign, hwndOutlineFrame, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  SetWindowPos(form, foreign, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  ASSERT_EQ(GetWindow(hwndOutlineFrame, GW_HWNDNEXT), foreign);
  SendMessage(hwndOutlineFrame, 0x3004, TRUE, 0);
  EXPECT_EQ(GetWindow(hwndOutlineFrame, GW_HWNDNEXT), form);
  DestroyWindow(foreign);
}

// The current window item's form, after a load or a save.
class BringForwardTest : public ToolWindowsTest {
 protected:
  void SetUp() override {
    ToolWindowsTest::SetUp();
    hItemCurWindow = 0;
    form = OedNewTopLevelWindowItem(1);
    ASSERT_TRUE(form);
    ASSERT_TRUE(hItemCurWindow);
    ASSERT_EQ(ItemWindow(hItemCurWindow), form);
    // A new design window comes pinned under Automatic pinning; these
    // start from an unpinned one.
    SetWindowWord(form, GWW_HWNDPARENT, 0);
    SetWindowWord(hwndToolBox, GWW_HWNDPARENT, 0);
  }
  void TearDown() override {
    MaiSwitches.quiet = 0;
    RunState.executeOnly = FALSE;
    ToolWindowsTest::TearDown();
  }
  static bool FocusInFrame() {
    HWND focus = GetFocus();
    return focus && (focus == hwndOutlineFrame || IsChild(hwndOutlineFrame, focus));
  }
  HWND form = 0;
};

TEST_F(BringForwardTest, AutomaticPinningPinsTheFormAndTheToolBoxGoesWithIt) {
  MaiPrefSetInt(kPrefDesignWindowPinning, 0);
  // The frame is the active window already, as after a command of its own.
  SetActiveWindow(hwndOutlineFrame);
  OedBringForward(TRUE);
  // With the preference at 0 the owners form a chain: the frame owns the form, and the form owns
  // the tool box.
  EXPECT_EQ(Owner(form), hwndOutlineFrame);
  EXPECT_EQ(Owner(hwndToolBox), form);
  EXPECT_TRUE(FocusInFrame());
}

TEST_F(BringForwardTest, CompilingBringsTheFormForwardWithTheFrame) {
  MaiPrefSetInt(kPrefDesignWindowPinning, 0);
  // Focus starts on the form, so finding it in the frame afterwards shows that the command moved
  // it.
  SetFocus(form);
  SendMessage(hwndOutlineFrame, WM_COMMAND, 526, 0);
  // Looked up again through the item instead of using `form`, so the test does not depend on the
  // same window surviving the command.
  HWND now = ItemWindow(hItemCurWindow);
  ASSERT_TRUE(now);
  EXPECT_EQ(Owner(now), hwndOutlineFrame);
  EXPECT_TRUE(FocusInFrame());
}

TEST_F(BringForwardTest, ManualPinningPutsTheFormRightBehindTheFrame) {
  MaiPrefSetInt(kPrefDesignWindowPinning, 1);
  OedBringForward(TRUE);
  // With the preference at 1 the form gets no owner and is only placed in order, so the tool box
  // goes to the frame instead of the form.
  EXPECT_EQ(Owner(form), HWND(0));
  EXPECT_EQ(Owner(hwndToolBox), hwndOutlineFrame);
  EXPECT_EQ(GetWindow(form, GW_HWNDPREV), hwndOutlineFrame);
  EXPECT_TRUE(FocusInFrame());
}

TEST_F(BringForwardTest, OnlyTheFrameComesForwardWhenTheFormDoesNotCount) {
  MaiPrefSetInt(kPrefDesignWindowPinning, 0);
  struct Case {
    const char* what;
    BOOL withDesign;
    bool quiet;
    bool maximised;
  } cases[] = {
      {"without design windows", FALSE, false, false},
      {"a run without a user", TRUE, true, false},
      {"a maximised form", TRUE, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MaiSwitches.quiet = c.quiet;
    if (c.maximised) ShowWindow(form, SW_MAXIMIZE);
    SetFocus(form);
    // The form's activation took the tool box: what counts is whether
    // bringing forward gives it to the form.
    SetWindowWord(hwndToolBox, GWW_HWNDPARENT, 0);
    OedBringForward(c.withDesign);
    EXPECT_EQ(Owner(form), HWND(0));
    EXPECT_NE(Owner(hwndToolBox), form);
    EXPECT_TRUE(FocusInFrame());
    MaiSwitches.quiet = 0;
  }
  // Execute-only: nothing moves.
  RunState.executeOnly = TRUE;
  SetFocus(form);
  OedBringForward(TRUE);
  EXPECT_EQ(GetFocus(), form);
  EXPECT_EQ(Owner(form), HWND(0));
}

}  // namespace

namespace {

// While a design window is open the tool box stays with it: minimising
// the frame leaves it shown, and closing another design window does not
// give it to the frame.
TEST_F(ToolWindowsTest, TheToolBoxStaysWithAnOpenDesignWindow) {
  HWND form = OedNewTopLevelWindowItem(1);
  HWND table = OedNewTopLevelWindowItem(2);
  ASSERT_TRUE(form && table);
  OedDesignWindowEvent(form, 4);
  ASSERT_EQ(Owner(hwndToolBox), form);
  SendMessage(hwndOutlineFrame, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  tarn::user::pump_until_idle();
  EXPECT_EQ(Owner(hwndToolBox), form);
  EXPECT_TRUE(IsWindowVisible(hwndToolBox));
  SendMessage(hwndOutlineFrame, WM_SYSCOMMAND, SC_RESTORE, 0);
  tarn::user::pump_until_idle();
  SendMessage(hwndOutlineFrame, 0x3008, 0, 0);
  EXPECT_EQ(Owner(hwndToolBox), form) << "the frame takes it only when no design window is open";
}

}  // namespace
