// Paging a form with the keyboard, scrolling a control into view, tiled
// children and the z-order of graphics.
#include <vector>

#include "tests/windows/app_fixture.h"
#include "windows/containers.h"
#include "windows/design_hooks.h"
#include "windows/child_clipping.h"
#include "windows/form_services.h"
#include "windows/frame_windows.h"
#include "windows/host_callbacks.h"
#include "windows/scroll_ranges.h"
#include "windows/window_identity.h"

namespace wintest {
namespace {

using FormServices = AppWindowsTest;

TEST_F(FormServices, PageDownScrollsTheFormAndFocusBringsAControlBack) {
  Open("tests/windows/apps/create.apt");
  HWND form = Build(Find("Form Window:", "frmMain"), TRUE);
  ASSERT_TRUE(form);
  // The host reports a form far taller than its window.
  WndSetHostCallback(28, +[](HWND, WORD*, WORD* height) { *height = 2000; });
  FrmSetScrollRanges(form, TRUE);
  WndSetHostCallback(28, static_cast<WndHostProc>(nullptr));
  RECT client;
  GetClientRect(form, &client);
  SendMessage(form, WM_KEYDOWN, VK_NEXT, 0);
  int page = client.bottom / 16;
  EXPECT_EQ(page, GetScrollPos(form, SB_VERT));
  SendMessage(form, WM_KEYDOWN, VK_PRIOR, 0);
  EXPECT_EQ(0, GetScrollPos(form, SB_VERT));
  // Page Down in a control pages its form (the text above it is drawn).
  HWND field = GetWindow(form, GW_CHILD);
  SendMessage(field, WM_KEYDOWN, VK_NEXT, 0);
  EXPECT_EQ(page, GetScrollPos(form, SB_VERT));
  // The field at the top went out of view; taking the focus brings it back.
  SetFocus(GetWindow(field, GW_HWNDNEXT));
  SetFocus(field);
  EXPECT_EQ(0, GetScrollPos(form, SB_VERT));
}

std::vector<HWND> order;
HWND NextInOrder(HWND, HWND previous, UINT code, LPARAM) {
  if (code == GW_CHILD) return order.empty() ? 0 : order[0];
  for (size_t i = 0; i + 1 < order.size(); ++i)
    if (order[i] == previous) return order[i + 1];
  return 0;
}

TEST_F(FormServices, TiledGraphicsGoBeneathTheOthersInOutlineOrder) {
  HWND form = Form();
  HWND a = Control(form, "Tarn:DefaultCustControl", 22, WS_CHILD | WS_VISIBLE, 1);
  HWND b = Control(form, "Tarn:DefaultCustControl", 22, WS_CHILD | WS_VISIBLE, 2);
  HWND c = Control(form, "Tarn:DefaultCustControl", 22, WS_CHILD | WS_VISIBLE, 3);
  HWND d = Control(form, "Tarn:DefaultCustControl", 22, WS_CHILD | WS_VISIBLE, 4);
  WndSetCustomFlags(b, 4, TRUE);
  WndSetCustomFlags(d, 4, TRUE);
  EXPECT_EQ(22, WndGetTiledChildType(form, nullptr)) << "d, made last, lies at the bottom";
  order = {a, b, c, d};
  WndRestackGraphics(form, NextInOrder, 0);
  // From the bottom: the tiled b and d, then a and c.
  HWND bottom = GetWindow(GetWindow(form, GW_CHILD), GW_HWNDLAST);
  std::vector<HWND> up;
  for (HWND w = bottom; w; w = GetWindow(w, GW_HWNDPREV)) up.push_back(w);
  EXPECT_EQ((std::vector<HWND>{b, d, a, c}), up);
  EXPECT_EQ(22, WndGetTiledChildType(form, nullptr));
  WndSetCustomFlags(b, 4, FALSE);
  EXPECT_EQ(0, WndGetTiledChildType(form, nullptr));
  DestroyWindow(form);
}

// One graphic put back in its place among the others after its tiled
// state or outline place changed; the rest stay where they are.
TEST_F(FormServices, OneGraphicGoesBackToItsPlaceInTheOutlineOrder) {
  HWND form = Form();
  HWND field = Control(form, "Tarn:Text", 4, WS_CHILD | WS_VISIBLE, 1);
  HWND f1 = Control(form, "Tarn:Frame", 16, WS_CHILD | WS_VISIBLE, 2);
  HWND f2 = Control(form, "Tarn:Frame", 16, WS_CHILD | WS_VISIBLE, 3);
  HWND p1 = Control(form, "Tarn:Pict", 18, WS_CHILD | WS_VISIBLE, 4);
  HWND p2 = Control(form, "Tarn:Pict", 18, WS_CHILD | WS_VISIBLE, 5);
  auto tile = [](HWND w) { SendMessage(w, FRM_SETSTYLE, 0, SendMessage(w, FRM_GETSTYLE, 0, 0) | 0x40); };
  tile(p1);
  tile(p2);
  auto fromTop = [&] {
    std::vector<HWND> down;
    for (HWND w = GetWindow(form, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) down.push_back(w);
    return down;
  };
  struct Case {
    const char* name;
    std::vector<HWND> outline;  // the graphics in outline order
    HWND moved;
    std::vector<HWND> before, after;  // the z-order from the top
  };
  const std::vector<Case> cases = {
      // Later in the outline lies higher: a graphic goes just below the
      // next one of its kind.
      {"before the next untiled", {f1, f2, p1, p2}, f1, {f1, field, f2, p1, p2}, {field, f2, f1, p1, p2}},
      // Without a next one, below the lowest control.
      {"the last untiled", {f2, f1, p1, p2}, f1, {f1, field, f2, p1, p2}, {field, f1, f2, p1, p2}},
      {"before the next tiled", {f1, f2, p2, p1}, p2, {field, f1, f2, p2, p1}, {field, f1, f2, p1, p2}},
      // The last tiled one goes below the first untiled graphic.
      {"the last tiled", {f1, f2, p1, p2}, p2, {p2, field, f1, f2, p1}, {field, f1, p2, f2, p1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (auto it = c.before.rbegin(); it != c.before.rend(); ++it)
      SetWindowPos(*it, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ASSERT_EQ(c.before, fromTop());
    order = c.outline;
    WndRestackGraphic(form, c.moved, NextInOrder, 0);
    EXPECT_EQ(c.after, fromTop());
  }
  DestroyWindow(form);
}

std::vector<HWND> raised;
void RecordRaise(HWND window) { raised.push_back(window); }

// After a restack the designer puts a design form's grab handles back on
// top; a running form has none.
TEST_F(FormServices, ARestackedDesignFormGetsItsHandlesBackOnTop) {
  WndDesignerRoutines r{};
  r.raiseGrabHandles = RecordRaise;
  WndInstallDesignerRoutines(&r);
  raised.clear();
  for (WORD flags : {static_cast<WORD>(0), static_cast<WORD>(WND_CREATE_USER)}) {
    HWND form = Form(flags);
    HWND frame = Control(form, "Tarn:Frame", 16, WS_CHILD | WS_VISIBLE, 2);
    order = {frame};
    WndRestackGraphics(form, NextInOrder, 0);
    WndRestackGraphic(form, frame, NextInOrder, 0);
    EXPECT_EQ(flags ? 0u : 2u, raised.size()) << (flags ? "user mode" : "design mode");
    for (HWND w : raised) EXPECT_EQ(form, w);
    raised.clear();
    DestroyWindow(form);
  }
  WndInstallDesignerRoutines(nullptr);
}

// The designer's selection, scrolled out of a tall design form, comes back
// into view when the selection is shown; a running form is left alone.
TEST_F(FormServices, ShowingTheSelectionScrollsTheDesignFormToIt) {
  Open("tests/windows/apps/create.apt");
  for (BOOL run : {FALSE, TRUE}) {
    SCOPED_TRACE(run ? "user mode" : "design mode");
    HWND form = Build(Find("Form Window:", "frmMain"), run);
    ASSERT_TRUE(form);
    WndSetHostCallback(28, +[](HWND, WORD*, WORD* height) { *height = 2000; });
    FrmSetScrollRanges(form, TRUE);
    WndSetHostCallback(28, static_cast<WndHostProc>(nullptr));
    HWND field = GetWindow(form, GW_CHILD);
    ASSERT_TRUE(field);
    SendMessage(form, WM_KEYDOWN, VK_NEXT, 0);
    SendMessage(form, WM_KEYDOWN, VK_NEXT, 0);
    int scrolled = GetScrollPos(form, SB_VERT);
    ASSERT_GT(scrolled, 0);
    WndClearSelectionRect();
    WndAddToSelectionRect(field);
    EXPECT_TRUE(WndSelectionToHost(form));
    EXPECT_EQ(run ? scrolled : 0, GetScrollPos(form, SB_VERT));
    WndClearSelectionRect();
    DestroyWindow(form);
  }
  HWND plain = CreateWindow("STATIC", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
  EXPECT_FALSE(WndSelectionToHost(plain));
  DestroyWindow(plain);
}

}  // namespace
}  // namespace wintest
