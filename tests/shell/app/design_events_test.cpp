// The designer's events on a design window as the outline frame answers
// them: a gesture's bracket clears the pending update range, a message the
// designer leaves alone opens the object's attribute menu (a click at the
// pointer, Enter at the object's centre), a new tool shows in the frame
// menu and the Tools box, and a caption edit without memory says so.
#include "app_fixture.h"

#include "designer/selection.h"
#include "designer/tool_box.h"
#include "designer/tool_cells.h"
#include "designer/tool_grid.h"
#include "platform/user/menus.h"
#include "platform/user/test_support.h"
#include "shell/app/options_bar.h"
#include "shell/app/outline_frame.h"
#include "shell/frame/frame_services.h"
#include "shell/prefs/prefs.h"
#include "shell/views/view_redraw.h"
#include "shell/views/view_state.h"
#include "windows/containers.h"

namespace {

using apptest::AppTest;

class DesignEventsTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_TRUE(Start("sample.apt"));
    form = OedNewTopLevelWindowItem(1);
    ASSERT_TRUE(form);
    SetWindowPos(form, 0, 40, 30, 240, 160, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  void TearDown() override {
    tarn::user::set_idle_hook(nullptr);
    AppTest::TearDown();
  }
  // Runs the gesture and answers where the popup menu that it opened
  // stood (its window's top-left corner); {-1, -1} when none opened.
  template <typename F>
  POINT PopupOf(F gesture) {
    static POINT at;
    at = POINT{-1, -1};
    tarn::user::set_idle_hook([] {
      HWND popup = FindWindow(MAKEINTRESOURCE(MENU_POPUP_CLASS_ATOM), nullptr);
      if (!popup || !IsWindowVisible(popup)) return false;
      RECT r;
      GetWindowRect(popup, &r);
      at = POINT{r.left, r.top};
      tarn::user::inject_key(VK_ESCAPE);
      return true;
    });
    gesture();
    tarn::user::pump_until_idle();
    tarn::user::set_idle_hook(nullptr);
    return at;
  }
  HWND form = 0;
};

TEST_F(DesignEventsTest, AGesturesBracketBeginsWithNoPendingUpdateRange) {
  keepVisibleView = hwndMainView;
  LONG pending[4] = {4, 8, 120, 40};
  std::copy(pending, pending + 4, keepVisibleRect);
  WndCallHost(form, 1, 0, 0, 0, 0);
  EXPECT_EQ(keepVisibleView, HWND(0));
  EXPECT_LE(keepVisibleRect[2], keepVisibleRect[0]);
}

TEST_F(DesignEventsTest, AMessageTheDesignerLeavesOpensTheAttributeMenu) {
  SetCursorPos(150, 120);
  POINT byClick = PopupOf([&] {
    POINT p{60, 50};
    SendMessage(form, WM_RBUTTONDOWN, 0, MAKELPARAM(p.x, p.y));
  });
  // Near the pointer: the menu stands half a character up and left of it.
  EXPECT_GT(byClick.x, 130);
  EXPECT_LE(byClick.x, 150);
  EXPECT_GT(byClick.y, 100);
  EXPECT_LE(byClick.y, 120);

  // Enter on the selected window opens it at the window's centre, wherever
  // the pointer is.
  FedSelectObject(form, TRUE);
  ASSERT_TRUE(FedIsSelected(form));
  RECT r;
  GetWindowRect(form, &r);
  POINT byKey = PopupOf([&] { SendMessage(form, WM_CHAR, VK_RETURN, 0); });
  EXPECT_EQ(byKey.x, (r.left + r.right) / 2);
  EXPECT_EQ(byKey.y, (r.top + r.bottom) / 2);
}

TEST_F(DesignEventsTest, AToolChosenFromTheFrameMenuShowsInTheMenuAndTheToolsBox) {
  OedShowToolsBox();
  HWND box = FedToolsBox();
  ASSERT_TRUE(box);
  HMENU menu = GetMenu(hwndOutlineFrame);
  auto shown = [&](WORD tool) {
    BOOL pointer = FALSE;
    int cell = FedToolCellOf(tool, 0, FALSE, &pointer);
    HWND grid = GetDlgItem(box, pointer ? FED_TOOLS_POINTERS : FED_TOOLS_OBJECTS);
    return cell >= 0 && SendMessage(grid, FED_GRID_GETSEL, 0, 0) == cell;
  };
  for (WORD tool : {6, 4, 23}) {
    SendMessage(hwndOutlineFrame, WM_COMMAND, 200 + tool, 0);
    tarn::user::pump_until_idle();
    EXPECT_TRUE(shown(tool)) << tool;
    EXPECT_TRUE(GetMenuState(menu, 200 + tool, MF_BYCOMMAND) & MF_CHECKED) << tool;
  }
  EXPECT_FALSE(shown(6));
  EXPECT_FALSE(GetMenuState(menu, 206, MF_BYCOMMAND) & MF_CHECKED);
}

TEST_F(DesignEventsTest, ACaptionEditWithoutMemoryShowsItsBox) {
  for (WORD kind : {5, 6}) {
    boxes.clear();
    WndCallHost(form, kind, 0, 0, 0, 0);
    EXPECT_TRUE(HasBox("Not enough memory to edit item.")) << kind;
  }
}

}  // namespace
