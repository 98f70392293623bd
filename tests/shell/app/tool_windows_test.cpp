// The tool windows as the developer meets them: the Options Box docked as
// the frame's bar with its View menu item and F2, the tool palette placed
// where the application keeps it, the class editor brought up for the
// window layer, a new form inside an MDI window, and the palette position
// that only the New Class dialog reads as an MDI window.
#include "app_fixture.h"
#include "platform/user/winhelp.h"

#include "editors/class_editor.h"
#include "editors/editors.h"
#include "model/data_records.h"
#include "model/grammar/item_type_grammar.h"
#include "model/item_class.h"
#include "model/item_find.h"
#include "model/item_nav.h"
#include "model/item_record.h"
#include "model/selection.h"
#include "model/value_text.h"
#include "platform/user/menus.h"
#include "shell/app/menu_state.h"
#include "shell/app/options_bar.h"
#include "shell/app/tool_windows.h"
#include "shell/frame/frame_services.h"
#include "shell/views/view_state.h"
#include "windows/design_sync.h"
#include "windows/windows.h"

namespace {

using apptest::AppTest;

class ToolWindowTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_TRUE(Start("sample.apt"));
  }
  void TearDown() override {
    classEditorToolPage = 0;
    AppTest::TearDown();
  }
  static bool Checked(UINT command) {
    OedUpdateMenuState(2);
    UINT state = GetMenuState(GetMenu(hwndOutlineFrame), command, MF_BYCOMMAND);
    return state != UINT(-1) && (state & MF_CHECKED);
  }
  static void Close(HWND* window) {
    if (*window && IsWindow(*window)) DestroyWindow(*window);
    tarn::user::pump_until_idle();
    *window = 0;
  }
  static void SetText(HITEM item, LPCSTR text) { ASSERT_TRUE(ItemSetDataFromText(item, kOwnTypeProperty, text, 1, TRUE)); }
};

TEST_F(ToolWindowTest, TheDockedBarIsCheckedInTheViewMenuAndF2MovesTheFocusBetweenItAndTheView) {
  Close(&hwndOptionsBox);
  OptionsBoxSettings[OptFlags] = kOptDockedBar;
  OedSyncOptionsBarItem();
  EXPECT_FALSE(Checked(kOedOptionsBarCommand));

  SendMessage(hwndOutlineFrame, WM_COMMAND, 772, 0);
  HWND bar = hwndOptionsBox;
  ASSERT_TRUE(bar);
  EXPECT_EQ(GetParent(bar), hwndOutlineFrame);
  EXPECT_TRUE(OedIsToolWindowShown(bar));
  EXPECT_FALSE(OedIsToolWindowShown(hwndOutlineFrame));
  EXPECT_TRUE(Checked(kOedOptionsBarCommand));

  // F2 from the view goes to the bar, again back to the view, and a third
  // time to the control of the bar that had the focus.
  ASSERT_TRUE(hwndActiveView);
  SetFocus(hwndActiveView);
  SendMessage(hwndOutlineFrame, WM_COMMAND, 772, 0);
  HWND inBar = GetFocus();
  ASSERT_TRUE(inBar == bar || IsChild(bar, inBar));
  if (HWND control = GetNextDlgTabItem(bar, inBar, FALSE); control && control != inBar) {
    SetFocus(control);
    inBar = GetFocus();
  }
  SendMessage(hwndOutlineFrame, WM_COMMAND, 772, 0);
  EXPECT_EQ(GetFocus(), hwndActiveView);
  SendMessage(hwndOutlineFrame, WM_COMMAND, 772, 0);
  EXPECT_EQ(GetFocus(), inBar);
  EXPECT_EQ(hwndOptionsBox, bar);

  // Closed, the item is no longer checked.
  Close(&hwndOptionsBox);
  EXPECT_FALSE(Checked(kOedOptionsBarCommand));

  // Floating, the box is not the docked bar.
  OptionsBoxSettings[OptFlags] = kOptFloatingBox;
  OedShowOptionsBoxFwd();
  ASSERT_TRUE(hwndOptionsBox);
  EXPECT_FALSE(GetWindowLong(hwndOptionsBox, GWL_STYLE) & WS_CHILD);
  EXPECT_FALSE(OedIsToolWindowShown(hwndOptionsBox));
}

TEST_F(ToolWindowTest, TheToolPaletteComesUpWhereTheApplicationKeepsItAndStaysOnTheScreen) {
  HITEM place = ItemFindByTypePath(0, 29, 64, 220);
  ASSERT_TRUE(place);
  HITEM left = ItemFindChildOfType(place, itype::WindowLeft, FALSE);
  HITEM top = ItemFindChildOfType(place, itype::WindowTop, FALSE);
  ASSERT_TRUE(left && top);
  // Where the item puts a window of the palette's kind.
  auto expected = [&] {
    HWND probe = CreateWindow("BUTTON", "probe", WS_POPUP | WS_CAPTION, 0, 0, 100, 100, 0, 0, 0, nullptr);
    ItemApplyDesignChange(OutlCurrentIndex(), place, probe);
    RECT r;
    GetWindowRect(probe, &r);
    DestroyWindow(probe);
    return POINT{r.left, r.top};
  };

  struct Case {
    LPCSTR left, top;
  };
  for (const Case& c : {Case{"1.5\"", "0.75\""}, Case{"3\"", "2\""}}) {
    SCOPED_TRACE(c.left);
    Close(&hwndToolBox);
    SetText(left, c.left);
    SetText(top, c.top);
    POINT want = expected();
    ASSERT_GT(want.x, 0);
    SendMessage(hwndOutlineFrame, WM_COMMAND, 804, 0);
    ASSERT_TRUE(hwndToolBox);
    RECT r;
    GetWindowRect(hwndToolBox, &r);
    EXPECT_EQ(r.left, want.x);
    EXPECT_EQ(r.top, want.y);
    EXPECT_TRUE(IsWindowVisible(hwndToolBox));
  }

  // Kept far beyond the screen's bottom, it comes up with its caption on it.
  Close(&hwndToolBox);
  SetText(top, "40\"");
  OedShowToolsBoxFwd();
  ASSERT_TRUE(hwndToolBox);
  RECT r;
  GetWindowRect(hwndToolBox, &r);
  EXPECT_LT(r.top, GetSystemMetrics(SM_CYSCREEN));
}

TEST_F(ToolWindowTest, TheWindowLayerBringsUpTheClassEditorAsItsCommandDoes) {
  Close(&hwndClassEditor);
  OedShowClassEditorFwd();
  tarn::user::pump_until_idle();
  ASSERT_TRUE(hwndClassEditor);
  EXPECT_EQ(hwndClassEditor, OedClassEditorWindow());
  EXPECT_TRUE(IsWindowVisible(hwndClassEditor));
  // Again, the same editor comes forward.
  HWND first = hwndClassEditor;
  OedShowClassEditorFwd();
  EXPECT_EQ(hwndClassEditor, first);
  Close(&hwndClassEditor);
}

TEST_F(ToolWindowTest, ANewFormGoesIntoTheMarkedMdiWindowOnlyWhileThatHasItsWindow) {
  ASSERT_TRUE(OedNewTopLevelWindowItem(itype::MDIWindow));
  HITEM mdi = 0;
  for (HITEM c = ItemFirstChild(ItemFindByTypePath(0, 29)); c && !mdi; c = ItemNextSibling(c))
    if (ItemGetType(c) == itype::MDIWindow) mdi = c;
  ASSERT_TRUE(mdi);
  HITEM contents = ItemFindChildOfType(mdi, itype::MDIContents, FALSE);
  ASSERT_TRUE(contents);
  EXPECT_TRUE(ItemIsInsideMdiWindow(mdi));
  EXPECT_TRUE(ItemIsInsideMdiWindow(contents));
  EXPECT_FALSE(ItemIsInsideMdiWindow(ItemFindByTypePath(0, 29, 124)));

  auto formsIn = [](HITEM parent) {
    int n = 0;
    for (HITEM c = ItemFirstChild(parent); c; c = ItemNextSibling(c)) n += ItemGetType(c) == itype::FormWindow;
    return n;
  };
  HITEM app = ItemFindByTypePath(0, 29);
  struct Case {
    bool mdiWindowOpen;
  };
  for (const Case& c : {Case{true}, Case{false}}) {
    SCOPED_TRACE(c.mdiWindowOpen);
    if (c.mdiWindowOpen && !ItemWindow(mdi)) WndCreateItemWindow(OutlCurrentIndex(), mdi, 0, 0, 0);
    if (!c.mdiWindowOpen && ItemWindow(mdi)) DestroyWindow(ItemWindow(mdi));
    tarn::user::pump_until_idle();
    ASSERT_EQ(c.mdiWindowOpen, ItemWindow(mdi) != 0);
    int inMdi = formsIn(contents), onTop = formsIn(app);
    OutlSelectItem(mdi, TRUE, FALSE, TRUE, 0);
    HWND made = OedNewTopLevelWindowItem(itype::FormWindow);
    ASSERT_TRUE(made);
    EXPECT_EQ(formsIn(contents), inMdi + (c.mdiWindowOpen ? 1 : 0));
    EXPECT_EQ(formsIn(app), onTop + (c.mdiWindowOpen ? 0 : 1));
    if (c.mdiWindowOpen) {
      EXPECT_TRUE(IsChild(ItemWindow(mdi), made));
    }
  }
}

TEST(ToolPalettePositions, PositionNineteenIsTheMdiWindowOnlyOnTheClassPage) {
  classEditorToolPage = 0;
  WORD type = 0;
  ASSERT_TRUE(OedToolToObjectType(19, 1, &type));
  EXPECT_EQ(type, 27);
  classEditorToolPage = kClassToolPage;
  ASSERT_TRUE(OedToolToObjectType(19, 1, &type));
  EXPECT_EQ(type, itype::MDIWindow);
  // The other object tools and the pointer page do not change with it.
  ASSERT_TRUE(OedToolToObjectType(20, 1, &type));
  EXPECT_EQ(type, itype::FormWindow);
  EXPECT_FALSE(OedToolToObjectType(19, 0, &type));
  classEditorToolPage = 0;
}

}  // namespace

namespace {

// F1 with the focus in the docked Options Box opens the box's own help
// page, not the contents.
TEST_F(ToolWindowTest, HelpInTheDockedOptionsBarIsTheBarsOwn) {
  Close(&hwndOptionsBox);
  OptionsBoxSettings[OptFlags] = kOptDockedBar;
  SendMessage(hwndOutlineFrame, WM_COMMAND, 772, 0);
  ASSERT_TRUE(OedIsToolWindowShown(hwndOptionsBox));
  SetFocus(hwndActiveView);
  SendMessage(hwndOutlineFrame, WM_COMMAND, 772, 0);  // the focus to the bar
  ASSERT_TRUE(GetFocus() == hwndOptionsBox || IsChild(hwndOptionsBox, GetFocus()));
  tarn::user::clear_help_requests();
  SendMessage(hwndOutlineFrame, 0x83FF, 0, 0);
  ASSERT_FALSE(tarn::user::help_requests().empty());
  EXPECT_EQ(static_cast<UINT>(HELP_CONTEXT), tarn::user::help_requests().back().command);
  EXPECT_EQ(6u, tarn::user::help_requests().back().context) << "the Options Box's page";
}

}  // namespace
