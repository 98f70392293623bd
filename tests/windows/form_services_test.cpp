// Paging a form with the keyboard, scrolling a control into view, tiled
// children and the z-order of graphics.
#include <vector>

#include "tests/windows/app_fixture.h"
#include "windows/containers.h"
#include "windows/child_clipping.h"
#include "windows/form_services.h"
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

}  // namespace
}  // namespace wintest
