// The first screen as a user meets it: the frame's menu bar and the
// outline stay in sight beside the design windows and the tool windows, a
// click on the frame's caption brings it forward, and the tool windows
// come back where they were put.
#include "app_fixture.h"

#include "model/run_state.h"
#include "model/data_records.h"
#include "model/item_find.h"
#include "shell/app/file_open.h"
#include "shell/app/tool_windows.h"
#include "shell/loop/main_loop.h"
#include "shell/views/view_state.h"

namespace {

using apptest::AppTest;

// The window the user sees at a screen point: the top-level window under it.
HWND TopAt(int x, int y) {
  HWND w = WindowFromPoint(POINT{x, y});
  while (w && (GetWindowLong(w, GWL_STYLE) & WS_CHILD)) w = GetParent(w);
  return w;
}

RECT RectOf(HWND w) {
  RECT r;
  GetWindowRect(w, &r);
  return r;
}

// Points on the frame's menu bar, over its first names, and on the
// outline's first lines.
std::vector<POINT> MenuAndOutlinePoints() {
  RECT f = RectOf(hwndOutlineFrame);
  int menuY = f.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYMENU) / 2;
  std::vector<POINT> points;
  for (int x = f.left + 12; x < f.left + 400; x += 40) points.push_back(POINT{x, menuY});
  RECT v = RectOf(hwndMainView);
  for (int line = 1; line < 6; ++line) points.push_back(POINT{v.left + 40, v.top + 24 + line * 16});
  return points;
}

void Click(int x, int y) {
  tarn::user::inject_button_down(x, y);
  tarn::user::inject_button_up(x, y);
  tarn::user::pump_until_idle();
}

TEST_F(AppTest, TheFirstScreenLeavesTheMenuBarAndTheOutlineInSight) {
  ASSERT_TRUE(Start("sample.apt"));
  HITEM form = ItemFindByTypePath(0, 29, 1);
  ASSERT_TRUE(form && ItemWindow(form) && IsWindowVisible(ItemWindow(form)));
  ASSERT_TRUE(hwndToolBox && IsWindowVisible(hwndToolBox));
  for (POINT p : MenuAndOutlinePoints()) EXPECT_EQ(hwndOutlineFrame, TopAt(p.x, p.y)) << p.x << "," << p.y;
  // The design windows do not lie on one another.
  HITEM table = ItemFindByTypePath(0, 29, 2);
  ASSERT_TRUE(table && ItemWindow(table));
  EXPECT_NE(RectOf(ItemWindow(form)).left, RectOf(ItemWindow(table)).left);

  // A click on the caption brings the frame in front of the form.
  RECT f = RectOf(hwndOutlineFrame), w = RectOf(ItemWindow(form));
  POINT middle{w.left + 20, w.bottom - 20};  // clear of the tool windows
  ASSERT_NE(hwndOutlineFrame, TopAt(middle.x, middle.y));
  Click(f.left + 60, f.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2);
  EXPECT_EQ(hwndOutlineFrame, TopAt(middle.x, middle.y));
}

TEST_F(AppTest, TheToolPaletteComesBackWhereItWasPut) {
  ASSERT_TRUE(Start("sample.apt"));
  ASSERT_TRUE(hwndToolBox);
  // Dragged by its caption.
  RECT r = RectOf(hwndToolBox);
  int grabX = (r.left + r.right) / 2, grabY = r.top + GetSystemMetrics(SM_CYFRAME) + 4;
  tarn::user::inject_button_down(grabX, grabY);
  tarn::user::inject_mouse_move(grabX - 200, grabY + 250);
  tarn::user::inject_button_up(grabX - 200, grabY + 250);
  tarn::user::pump_until_idle();
  RECT moved = RectOf(hwndToolBox);
  ASSERT_EQ(r.left - 200, moved.left);
  // Closed and opened again, and in the saved application.
  SendMessage(hwndToolBox, WM_CLOSE, 0, 0);
  tarn::user::pump_until_idle();
  ASSERT_FALSE(IsWindow(hwndToolBox));
  SendMessage(hwndOutlineFrame, WM_COMMAND, 804, 0);
  tarn::user::pump_until_idle();
  ASSERT_TRUE(hwndToolBox);
  EXPECT_EQ(moved.left, RectOf(hwndToolBox).left);
  EXPECT_EQ(moved.top, RectOf(hwndToolBox).top);
  // And after User Mode, the Options Box too.
  RECT options = RectOf(hwndOptionsBox);
  SendMessage(hwndOutlineFrame, WM_COMMAND, 525, 0);
  tarn::user::pump_until_idle();
  if (RunState.running) MaiLeaveUserMode();
  tarn::user::pump_until_idle();
  ASSERT_TRUE(IsWindow(hwndToolBox) && IsWindow(hwndOptionsBox));
  EXPECT_EQ(moved.left, RectOf(hwndToolBox).left);
  EXPECT_EQ(moved.top, RectOf(hwndToolBox).top);
  EXPECT_EQ(options.left, RectOf(hwndOptionsBox).left);
  EXPECT_EQ(options.top, RectOf(hwndOptionsBox).top);
  ASSERT_TRUE(OedSaveApplication(FALSE));
  EXPECT_EQ(std::string::npos, apptest::ReadFile(Path("sample.apt")).find("Tool Palette Location\r\n.head 3 -  Visible? Yes\r\n.head 3 -  Left:   Default"));
}

}  // namespace
