// A view's window as the developer handles it in the started environment:
// its box in the menu bar while it is maximised, minimising, restoring
// and closing it while the views are tiled, the design windows as views
// are maximised and restored, and what activating a view changes in the
// Window menu and the status bar.
#include "app_fixture.h"

#include <string>
#include <vector>

#include "model/data_records.h"
#include "model/item_find.h"
#include "model/item_nav.h"
#include "model/marks.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/clock.h"
#include "platform/user/dialogs.h"
#include "platform/user/mdi.h"
#include "platform/user/menus.h"
#include "platform/user/user_constants.h"
#include "shell/app/design_window_proc.h"
#include "shell/app/frame_state.h"
#include "shell/edc/edc.h"
#include "shell/frame/view_set.h"
#include "shell/frame/window_commands.h"
#include "shell/prefs/prefs.h"
#include "shell/views/outline_view.h"
#include "shell/views/view_redraw.h"
#include "shell/views/view_state.h"

namespace {

using apptest::AppTest;

class ViewWindowTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    autoTileHorizontal = autoTileVertical = autoTileOneView = FALSE;
    ASSERT_TRUE(Start("sample.apt"));
    ASSERT_TRUE(hwndMainView);
    form = ItemFindByTypePath(0, 29, 1);
    ASSERT_TRUE(form);
  }
  void TearDown() override {
    autoTileHorizontal = autoTileVertical = autoTileOneView = FALSE;
    AppTest::TearDown();
  }
  static void Sys(HWND view, UINT code) {
    SendMessage(view, WM_SYSCOMMAND, code, 0);
    tarn::user::pump_until_idle();
  }
  static void Activate(HWND view) {
    SendMessage(hwndMdiClient, WM_MDIACTIVATE, view, 0);
    tarn::user::pump_until_idle();
  }
  // A second view maximised, and the point of the frame's own system box,
  // left of its caption.
  void FrameSystemBoxWithAViewMaximised(POINT* at) {
    HWND other = NewView("frmCustomer", form);
    ASSERT_TRUE(other);
    Sys(other, SC_MAXIMIZE);
    RECT r;
    GetWindowRect(hwndOutlineFrame, &r);
    *at = POINT{r.left + GetSystemMetrics(SM_CXFRAME) + 2, r.top + GetSystemMetrics(SM_CYFRAME) + 2};
    ASSERT_EQ(HTSYSMENU, SendMessage(hwndOutlineFrame, WM_NCHITTEST, 0, MAKELPARAM(at->x, at->y)));
  }
  static HWND NewView(const char* title, HITEM root) {
    HWND v = OedCreateOutlineView(title, root, 0);
    tarn::user::pump_until_idle();
    return v;
  }
  // The open views lie side by side over the whole client, none over
  // another: what vertical tiling of up to three views gives.
  static ::testing::AssertionResult SideBySide(size_t count) {
    std::vector<RECT> open;
    for (HWND v = OedNextView(hwndMdiClient, GW_CHILD, kViewMaskAny); v; v = OedNextView(v, GW_HWNDNEXT, kViewMaskAny)) {
      if (IsIconic(v) || !IsWindowVisible(v)) continue;
      RECT r;
      GetWindowRect(v, &r);
      open.push_back(r);
    }
    if (open.size() != count) return ::testing::AssertionFailure() << open.size() << " views open";
    RECT client;
    GetClientRect(hwndMdiClient, &client);
    LONG width = 0;
    for (size_t i = 0; i < open.size(); ++i) {
      width += open[i].right - open[i].left;
      if (open[i].top != open[0].top || open[i].bottom != open[0].bottom)
        return ::testing::AssertionFailure() << "view " << i << " is not in the row";
      for (size_t j = 0; j < i; ++j) {
        RECT both;
        if (IntersectRect(&both, &open[i], &open[j]))
          return ::testing::AssertionFailure() << "views " << j << " and " << i << " overlap";
      }
    }
    if (width != client.right) return ::testing::AssertionFailure() << "they span " << width << " of " << client.right;
    return ::testing::AssertionSuccess();
  }
  // What the Window menu shows for Current Object as it opens.
  static std::string CurrentObjectLabel() {
    HMENU menu = GetMenu(hwndOutlineFrame);
    SendMessage(hwndOutlineFrame, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
    char text[128] = "";
    GetMenuString(menu, 857, text, sizeof text, MF_BYCOMMAND);
    return text;
  }
  static std::string StatusText() {
    char text[256] = "";
    GetDlgItemText(hwndOutlineFrame, kOedStatusBarId, text, sizeof text);
    return text;
  }
  HITEM form = 0;
};

// A double click on the box that a maximised view puts at the left of the
// menu bar closes that view, as its Close command would; the main view
// never closes.
TEST_F(ViewWindowTest, TheBoxOfAMaximisedViewClosesItOnADoubleClick) {
  struct Case {
    const char* name;
    bool mainView;   // the view maximised is the main view
    bool maximised;  // else no view is maximised
    WPARAM hit;
    bool closes;
  };
  const Case cases[] = {
      {"another view's box", false, true, HTMENU, true},
      {"the main view's box", true, true, HTMENU, false},
      {"the menu bar with no view maximised", false, false, HTMENU, false},
      {"the frame's caption", false, true, HTCAPTION, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND other = NewView("frmCustomer", form);
    ASSERT_TRUE(other);
    HWND target = c.mainView ? hwndMainView : other;
    if (c.maximised) Sys(target, SC_MAXIMIZE);
    ASSERT_EQ(c.maximised, IsZoomed(target) != 0);
    RECT r;
    GetWindowRect(hwndOutlineFrame, &r);
    POINT at{r.left + GetSystemMetrics(SM_CXFRAME) + 2, r.top + GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME) + 2};
    if (c.hit == HTCAPTION) at = POINT{(r.left + r.right) / 2, r.top + GetSystemMetrics(SM_CYFRAME) + 2};
    ASSERT_EQ(static_cast<LRESULT>(c.hit), SendMessage(hwndOutlineFrame, WM_NCHITTEST, 0, MAKELPARAM(at.x, at.y)));
    SendMessage(hwndOutlineFrame, WM_NCLBUTTONDBLCLK, c.hit, MAKELPARAM(at.x, at.y));
    tarn::user::pump_until_idle();
    EXPECT_TRUE(IsWindow(hwndOutlineFrame)) << "the frame stays";
    EXPECT_TRUE(hwndMainView && IsWindow(hwndMainView));
    EXPECT_EQ(!c.closes, IsWindow(other) != 0);
    if (IsWindow(other)) SendMessage(hwndMdiClient, WM_MDIDESTROY, other, 0);
    if (IsZoomed(hwndMainView)) Sys(hwndMainView, SC_RESTORE);
    tarn::user::pump_until_idle();
  }
}

// The frame's own system box, left of its caption, still closes the frame
// and ends the program on a double click, a view maximised or not.
TEST_F(ViewWindowTest, TheFramesSystemBoxEndsTheProgramOnADoubleClick) {
  POINT at{};
  ASSERT_NO_FATAL_FAILURE(FrameSystemBoxWithAViewMaximised(&at));
  PostMessage(hwndOutlineFrame, WM_NCLBUTTONDBLCLK, HTSYSMENU, MAKELPARAM(at.x, at.y));
  EXPECT_EQ(0, RunLoop());
  EXPECT_EQ(0, hwndOutlineFrame);
}

// The developer's own double click, two presses of the mouse on the box of
// a maximised view at the left of the menu bar, closes that view; the main
// view stays, and a single click only opens the view's system menu.
TEST_F(ViewWindowTest, PressingTwiceOnTheBoxOfAMaximisedViewClosesIt) {
  struct Case {
    const char* name;
    bool mainView;
    int presses;
    bool closes;
  };
  const Case cases[] = {
      {"a double click on another view's box", false, 2, true},
      {"a double click on the main view's box", true, 2, false},
      {"a single click on another view's box", false, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tarn::AdvanceClock(GetDoubleClickTime() + 1);  // apart from the case before
    HWND other = NewView("frmCustomer", form);
    ASSERT_TRUE(other);
    HWND target = c.mainView ? hwndMainView : other;
    Sys(target, SC_MAXIMIZE);
    ASSERT_TRUE(IsZoomed(target));
    RECT r;
    GetWindowRect(hwndOutlineFrame, &r);
    POINT at{r.left + GetSystemMetrics(SM_CXFRAME) + GetSystemMetrics(SM_CXSIZE) / 2,
             r.top + GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYSIZE) / 2};
    ASSERT_EQ(0, tarn::user::menu_bar_item_at(hwndOutlineFrame, at));
    ASSERT_EQ(GetSystemMenu(target, FALSE), GetSubMenu(GetMenu(hwndOutlineFrame), 0));
    for (int i = 0; i < c.presses; ++i) tarn::user::inject_click(at.x, at.y);
    HMENU opened = 0;
    tarn::user::set_idle_hook([&] {
      HWND popup = FindWindow(MAKEINTRESOURCE(MENU_POPUP_CLASS_ATOM), nullptr);
      if (popup && IsWindowVisible(popup)) opened = static_cast<HMENU>(GetWindowWord(popup, 0));
      return false;
    });
    tarn::user::pump_until_idle();
    tarn::user::set_idle_hook(nullptr);
    EXPECT_TRUE(IsWindow(hwndOutlineFrame)) << "the frame stays";
    EXPECT_TRUE(hwndMainView && IsWindow(hwndMainView));
    EXPECT_EQ(!c.closes, IsWindow(other) != 0);
    if (c.presses == 1) {
      EXPECT_EQ(GetSystemMenu(target, FALSE), opened) << "the view's menu opened";
    }
    HWND popup = FindWindow(MAKEINTRESOURCE(MENU_POPUP_CLASS_ATOM), nullptr);
    EXPECT_FALSE(popup && IsWindowVisible(popup)) << "no menu is left open";
    if (IsWindow(other)) SendMessage(hwndMdiClient, WM_MDIDESTROY, other, 0);
    if (IsZoomed(hwndMainView)) Sys(hwndMainView, SC_RESTORE);
    tarn::user::pump_until_idle();
  }
}

// Two presses on the frame's own box, left of its caption, with a view
// maximised, end the program.
TEST_F(ViewWindowTest, PressingTwiceOnTheFramesSystemBoxEndsTheProgram) {
  POINT at{};
  ASSERT_NO_FATAL_FAILURE(FrameSystemBoxWithAViewMaximised(&at));
  tarn::user::inject_click(at.x, at.y);
  tarn::user::inject_click(at.x, at.y);
  EXPECT_EQ(0, RunLoop());
  EXPECT_EQ(0, hwndOutlineFrame);
}

// With the views tiled, minimising a view, bringing it back from its icon
// (by a double click, or by going to what it shows) and closing one leave
// the open views tiled over the whole client.
TEST_F(ViewWindowTest, TheViewsStayTiledAsTheyAreMinimisedRestoredAndClosed) {
  HWND a = NewView("Variables", ItemFindByTypePath(0, 29, 124, 223));
  HWND b = NewView("frmCustomer", form);
  ASSERT_TRUE(a && b);
  autoTileVertical = TRUE;
  OedAutoTile();
  tarn::user::pump_until_idle();
  ASSERT_TRUE(SideBySide(3));

  Sys(a, SC_MINIMIZE);
  ASSERT_TRUE(IsIconic(a));
  EXPECT_TRUE(SideBySide(2)) << "the others take the room";
  SendMessage(a, WM_NCLBUTTONDBLCLK, HTCAPTION, 0);
  tarn::user::pump_until_idle();
  ASSERT_FALSE(IsIconic(a));
  EXPECT_TRUE(SideBySide(3)) << "the icon opened";

  Sys(b, SC_CLOSE);
  ASSERT_FALSE(IsWindow(b));
  EXPECT_TRUE(SideBySide(2)) << "one closed";

  // Global Variables goes to the view that shows them, and opens its icon.
  Sys(a, SC_MINIMIZE);
  ASSERT_TRUE(IsIconic(a));
  SendMessage(hwndOutlineFrame, WM_COMMAND, 848, 0);
  tarn::user::pump_until_idle();
  ASSERT_EQ(a, hwndActiveView);
  ASSERT_FALSE(IsIconic(a));
  EXPECT_TRUE(SideBySide(2)) << "the view gone to";
}

// One view at a time: minimising the views beyond the first tiles once,
// and restoring one leaves it the view shown.
TEST_F(ViewWindowTest, OneViewTilingShowsTheViewBroughtBack) {
  HWND a = NewView("Variables", ItemFindByTypePath(0, 29, 124, 223));
  HWND b = NewView("frmCustomer", form);
  ASSERT_TRUE(a && b);
  autoTileOneView = TRUE;
  OedAutoTile();
  tarn::user::pump_until_idle();
  EXPECT_TRUE(SideBySide(1));
  HWND shown = 0;
  for (HWND v : {hwndMainView, a, b})
    if (!IsIconic(v)) shown = v;
  ASSERT_TRUE(shown);
  HWND icon = shown == a ? b : a;
  ASSERT_TRUE(IsIconic(icon));
  Activate(icon);
  SendMessage(icon, WM_NCLBUTTONDBLCLK, HTCAPTION, 0);
  tarn::user::pump_until_idle();
  EXPECT_FALSE(IsIconic(icon)) << "the view opened stays open";
  EXPECT_TRUE(SideBySide(1));
}

// Maximising a view or restoring it from its maximised or minimised state
// puts the design windows where the pinning preference says: unpinned with
// Automatic pinning, left pinned with Manual. Minimising leaves them.
TEST_F(ViewWindowTest, MaximisingAndRestoringAViewUnpinsTheDesignWindowsUnderAutomaticPinning) {
  HWND design = ItemWindow(form);
  ASSERT_TRUE(design && IsWindow(design));
  HWND view = NewView("frmCustomer", form);
  ASSERT_TRUE(view);
  // The check mark of Pinned to Outline in the design window's system menu.
  auto pinned = [design] {
    HMENU menu = GetSystemMenu(design, FALSE);
    SendMessage(design, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(0, 1));
    return (GetMenuState(menu, kDesignPinned, MF_BYCOMMAND) & MF_CHECKED) != 0;
  };
  struct Case {
    const char* name;
    int pinning;  // 0 Automatic, 1 Manual
    UINT before;  // the view's state first: 0 normal
    UINT command;
    bool staysPinned;
  };
  const Case cases[] = {
      {"maximise, automatic", 0, 0, SC_MAXIMIZE, false},
      {"restore from maximised, automatic", 0, SC_MAXIMIZE, SC_RESTORE, false},
      {"restore from an icon, automatic", 0, SC_MINIMIZE, SC_RESTORE, false},
      {"minimise, automatic", 0, 0, SC_MINIMIZE, true},
      {"maximise, manual", 1, 0, SC_MAXIMIZE, true},
      {"restore from maximised, manual", 1, SC_MAXIMIZE, SC_RESTORE, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (IsZoomed(view) || IsIconic(view)) Sys(view, SC_RESTORE);
    MaiPrefSetInt(kPrefDesignWindowPinning, c.pinning);
    if (c.before) Sys(view, c.before);
    if (!EdcIsOwnedTopWindow(design)) SendMessage(design, WM_SYSCOMMAND, kDesignPinned, 0);
    ASSERT_TRUE(pinned());
    Sys(view, c.command);
    EXPECT_EQ(c.staysPinned, pinned());
  }
}

// Activating the view of an object that has its own sections makes it
// the current object (the Window menu names it); a view whose selection
// has none leaves the current object as it was. The status bar shows the
// path of what the activated view selects.
TEST_F(ViewWindowTest, ActivationChoosesTheCurrentObjectAndShowsTheSelectionsPath) {
  HWND view = NewView("frmCustomer", form);
  ASSERT_TRUE(view);
  Activate(view);
  EXPECT_EQ("&0 frmCustomer", CurrentObjectLabel()) << "the form has its own variables and actions";

  HITEM variable = ItemFirstChild(ItemFindByTypePath(0, 29, 124, 223));
  HITEM statement = ItemFirstChild(ItemFindByTypePath(0, 29, 124, 134, 135, 70));
  ASSERT_TRUE(variable && statement);
  struct Case {
    const char* name;
    HITEM selected;  // in the main view before it lost activation
    const char* label;
    const char* path;  // part of the status bar's text
  };
  const Case cases[] = {
      {"a global variable", variable, "&0 frmCustomer", "sCustomer"},
      {"a statement of a function", statement, "&0 Main", "Greeting"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Activate(hwndMainView);
    ASSERT_TRUE(OedSelectItem(c.selected, 1, 0));
    tarn::user::pump_until_idle();
    Activate(view);
    EXPECT_EQ("&0 frmCustomer", CurrentObjectLabel());
    EXPECT_EQ(std::string::npos, StatusText().find(c.path)) << "the form's view selects nothing";
    Activate(hwndMainView);
    EXPECT_EQ(c.selected, ItemNextMarked(OedOutlineRoot())) << "the selection comes back";
    EXPECT_EQ(c.label, CurrentObjectLabel());
    EXPECT_NE(std::string::npos, StatusText().find(c.path)) << StatusText();
  }
}

}  // namespace
