/*
 * Checks window geometry, show states, z-order and the messages that go with them. Tests create
 * windows through the fixture, act on them, then compare screen rectangles or the recorded
 * messages; the record is cleared just before the act so that creation does not count. Some tests
 * install a handler that alters one message and leaves handled false, which lets default
 * processing carry on with the changed data. Expected positions are written as sums, one term for
 * each window or border passed through.
 */
#include "user_fixture.h"

using namespace tarn::user;
using S = std::vector<std::string>;

static RECT rect_of(HWND h) {
  RECT r;
  GetWindowRect(h, &r);
  return r;
}

TEST_F(UserTest, ClientAreaFollowsTheFrameStyle) {
  // The rows agree with each other: a caption adds 19 above the frame (1 + 19 = 20, 4 + 19 = 23)
  // and a scroll bar adds 17 on its side (1 + 17 = 18).
  struct Case {
    DWORD style;
    int left, top, right, bottom;  // insets of the client area
  } cases[] = {
      {WS_POPUP, 0, 0, 0, 0},
      {WS_POPUP | WS_BORDER, 1, 1, 1, 1},
      {WS_POPUP | WS_DLGFRAME, 4, 4, 4, 4},
      {WS_POPUP | WS_CAPTION, 1, 20, 1, 1},
      {WS_OVERLAPPEDWINDOW, 4, 23, 4, 4},
      {WS_POPUP | WS_BORDER | WS_VSCROLL | WS_HSCROLL, 1, 1, 18, 18},
  };
  for (const Case& c : cases) {
    HWND h = CreateWindow("Rec", "", c.style, 100, 100, 200, 150, 0, 0, 0, nullptr);
    RECT cr;
    GetClientRect(h, &cr);
    POINT o{0, 0};
    ClientToScreen(h, &o);
    EXPECT_EQ(o.x - 100, c.left) << std::hex << c.style;
    EXPECT_EQ(o.y - 100, c.top) << std::hex << c.style;
    // What is left of the width after the client area and the left inset. For WS_OVERLAPPEDWINDOW
    // that is 200 - 192 - 4 = 4.
    EXPECT_EQ(200 - cr.right - c.left, c.right) << std::hex << c.style;
    EXPECT_EQ(150 - cr.bottom - c.top, c.bottom) << std::hex << c.style;
    RECT adj = cr;
    // Goes the other way, from the client size back to the 200 by 150 window. AdjustWindowRect
    // makes no allowance for scroll bars, so the row that has them is not compared.
    AdjustWindowRect(&adj, c.style & ~(WS_VSCROLL | WS_HSCROLL), FALSE);
    if (!(c.style & (WS_VSCROLL | WS_HSCROLL))) {
      EXPECT_EQ(adj.right - adj.left, 200);
      EXPECT_EQ(adj.bottom - adj.top, 150);
    }
    DestroyWindow(h);
  }
}

TEST_F(UserTest, CoordinatesMapThroughTheTree) {
  HWND p = top(100, 50, 300, 200, WS_POPUP | WS_VISIBLE);
  // The border moves this window's client area in by 1, which is the lone 1 in the sums below.
  HWND c = child(p, 1, 10, 20, 100, 100, WS_CHILD | WS_VISIBLE | WS_BORDER);
  HWND g = child(c, 2, 5, 5, 20, 20);
  POINT pt{0, 0};
  ClientToScreen(g, &pt);
  EXPECT_EQ(pt.x, 100 + 10 + 1 + 5);
  EXPECT_EQ(pt.y, 50 + 20 + 1 + 5);
  ScreenToClient(g, &pt);
  EXPECT_EQ(pt.x, 0);
  POINT pts[2] = {{0, 0}, {3, 4}};
  MapWindowPoints(g, p, pts, 2);
  // Mapping to p leaves out p's own screen position: 10 + 1 + 5 + 3 = 19.
  EXPECT_EQ(pts[1].x, 10 + 1 + 5 + 3);
  EXPECT_EQ(pts[1].y, 20 + 1 + 5 + 4);
  EXPECT_EQ(WindowFromPoint(POINT{100 + 10 + 1 + 6, 50 + 20 + 1 + 6}), g);
  EXPECT_EQ(WindowFromPoint(POINT{100 + 200, 50 + 150}), p);
  EXPECT_EQ(WindowFromPoint(POINT{1000, 700}), GetDesktopWindow());
  // Takes client coordinates of the parent. A point on no child gives the parent itself, and a
  // point outside the parent gives 0.
  EXPECT_EQ(ChildWindowFromPoint(p, POINT{15, 25}), c);
  EXPECT_EQ(ChildWindowFromPoint(p, POINT{250, 150}), p);
  EXPECT_EQ(ChildWindowFromPoint(p, POINT{-1, 0}), 0);
  EnableWindow(c, FALSE);
  // The point is on g, which is itself enabled, but disabling c rules out everything inside it.
  EXPECT_EQ(WindowFromPoint(POINT{100 + 10 + 1 + 6, 50 + 20 + 1 + 6}), p) << "a disabled child gives way to its parent";
}

TEST_F(UserTest, SetWindowPosMovesSizesAndTells) {
  HWND h = top(10, 10, 200, 150, WS_POPUP | WS_VISIBLE);
  HWND c = child(h, 1, 0, 0, 10, 10);
  clear_recorded();
  SetWindowPos(h, 0, 30, 40, 220, 160, SWP_NOZORDER | SWP_NOACTIVATE);
  // The order matters here: the new client area is worked out before WM_WINDOWPOSCHANGED, and
  // WM_MOVE and WM_SIZE come last.
  EXPECT_EQ(seq(h), (S{"WM_WINDOWPOSCHANGING", "WM_NCCALCSIZE", "WM_WINDOWPOSCHANGED", "WM_MOVE", "WM_SIZE"}));
  RECT r = rect_of(h);
  EXPECT_EQ(r.left, 30);
  EXPECT_EQ(r.bottom, 200);
  // The child went with its parent.
  RECT rc = rect_of(c);
  EXPECT_EQ(rc.left, 30);
  EXPECT_EQ(rc.top, 40);
  // Starts at a value other than SIZE_RESTORED, so a missing WM_SIZE fails the check.
  WPARAM size_type = 99;
  LPARAM move_lp = 0;
  for (auto& rec : recorded()) {
    if (rec.msg == WM_SIZE) size_type = rec.wp;
    if (rec.msg == WM_MOVE) move_lp = rec.lp;
  }
  EXPECT_EQ(size_type, SIZE_RESTORED);
  EXPECT_EQ(move_lp, MAKELPARAM(30, 40));

  clear_recorded();
  MoveWindow(h, 30, 40, 220, 160, TRUE);
  EXPECT_EQ(seq(h), (S{"WM_WINDOWPOSCHANGING", "WM_WINDOWPOSCHANGED"})) << "nothing moved: no WM_MOVE or WM_SIZE";

  // WM_WINDOWPOSCHANGING may change the outcome.
  set_handler(h, [](HWND, UINT m, WPARAM, LPARAM l, bool& handled) -> LRESULT {
    // Overwrites the requested x of 80 before the move is carried out, so the window ends up at 5.
    if (m == WM_WINDOWPOSCHANGING) reinterpret_cast<WINDOWPOS*>(l)->x = 5;
    handled = false;
    return 0;
  });
  MoveWindow(h, 80, 40, 220, 160, TRUE);
  EXPECT_EQ(rect_of(h).left, 5);
}

TEST_F(UserTest, ThickFrameWindowsKeepTheirTrackingLimits) {
  HWND h = top(0, 0, 300, 200);
  // Far below the minimum, so both sides are raised to the tracking size.
  SetWindowPos(h, 0, 0, 0, 10, 5, SWP_NOZORDER | SWP_NOMOVE);
  RECT r = rect_of(h);
  EXPECT_EQ(r.right - r.left, GetSystemMetrics(SM_CXMINTRACK));
  EXPECT_EQ(r.bottom - r.top, GetSystemMetrics(SM_CYMINTRACK));
  set_handler(h, [](HWND, UINT m, WPARAM, LPARAM l, bool& handled) -> LRESULT {
    // Lowers the upper limit, so the 900 by 900 asked for below is cut to 250 by 180.
    if (m == WM_GETMINMAXINFO) reinterpret_cast<MINMAXINFO*>(l)->ptMaxTrackSize = POINT{250, 180};
    handled = false;
    return 0;
  });
  SetWindowPos(h, 0, 0, 0, 900, 900, SWP_NOZORDER | SWP_NOMOVE);
  r = rect_of(h);
  EXPECT_EQ(r.right - r.left, 250);
  EXPECT_EQ(r.bottom - r.top, 180);
}

TEST_F(UserTest, ShowWindowCommands) {
  // Created without WS_VISIBLE, so the window made after it is the active one when the commands
  // start.
  HWND h = top(50, 60, 300, 200, WS_OVERLAPPEDWINDOW);
  HWND other = top(0, 0, 100, 100);
  EXPECT_EQ(GetActiveWindow(), other);
  clear_recorded();
  // ShowWindow returns whether the window was visible before the call, not whether it succeeded.
  EXPECT_FALSE(ShowWindow(h, SW_SHOWNOACTIVATE));
  EXPECT_TRUE(IsWindowVisible(h));
  EXPECT_EQ(GetActiveWindow(), other);
  EXPECT_EQ(recorded_sequence(h).front(), static_cast<UINT>(WM_SHOWWINDOW));

  EXPECT_TRUE(ShowWindow(h, SW_SHOWMAXIMIZED));
  EXPECT_TRUE(IsZoomed(h));
  EXPECT_EQ(GetActiveWindow(), h);
  RECT r = rect_of(h);
  // A maximised window hangs its frame over the screen's edges, so it starts at minus the frame
  // width and ends as far past 1024.
  EXPECT_EQ(r.left, -GetSystemMetrics(SM_CXFRAME));
  EXPECT_EQ(r.right, 1024 + GetSystemMetrics(SM_CXFRAME));

  clear_recorded();
  ShowWindow(h, SW_MINIMIZE);
  EXPECT_TRUE(IsIconic(h));
  EXPECT_FALSE(IsZoomed(h));
  EXPECT_EQ(GetActiveWindow(), other) << "SW_MINIMIZE hands the activation on";
  r = rect_of(h);
  EXPECT_EQ(r.right - r.left, GetSystemMetrics(SM_CXICON));
  RECT cr;
  GetClientRect(h, &cr);
  EXPECT_EQ(cr.right, GetSystemMetrics(SM_CXICON)) << "an icon has no frame";
  bool min_size = false;
  for (auto& rec : recorded())
    if (rec.hwnd == h && rec.msg == WM_SIZE && rec.wp == SIZE_MINIMIZED) min_size = true;
  EXPECT_TRUE(min_size);

  // Restoring an icon that was maximised maximises it again; then normal.
  set_handler(h, [](HWND, UINT m, WPARAM, LPARAM, bool& handled) -> LRESULT {
    if (m == WM_QUERYDRAGICON) return 0x1234;
    handled = false;
    return 0;
  });
  EXPECT_EQ(SendMessage(h, WM_QUERYDRAGICON, 0, 0), 0x1234);
  ShowWindow(h, SW_RESTORE);
  EXPECT_TRUE(IsZoomed(h));
  ShowWindow(h, SW_RESTORE);
  EXPECT_FALSE(IsZoomed(h));
  r = rect_of(h);
  EXPECT_EQ(r.left, 50);
  // Back to the rectangle from creation: 60 + 200 = 260. Maximising and minimising did not
  // overwrite it.
  EXPECT_EQ(r.bottom, 260);

  WINDOWPLACEMENT wp{};
  ASSERT_TRUE(GetWindowPlacement(h, &wp));
  EXPECT_EQ(wp.showCmd, SW_SHOWNORMAL);
  // Stored while the window becomes an icon and applied only by the later SW_SHOWNORMAL, which
  // puts the window at 5 to 205.
  wp.rcNormalPosition = RECT{5, 6, 205, 106};
  wp.showCmd = SW_SHOWMINIMIZED;
  SetWindowPlacement(h, &wp);
  EXPECT_TRUE(IsIconic(h));
  ShowWindow(h, SW_SHOWNORMAL);
  r = rect_of(h);
  EXPECT_EQ(r.left, 5);
  EXPECT_EQ(r.right, 205);

  // WM_QUERYOPEN can keep an icon an icon.
  ShowWindow(h, SW_MINIMIZE);
  set_handler(h, [](HWND, UINT m, WPARAM, LPARAM, bool& handled) -> LRESULT {
    if (m == WM_QUERYOPEN) return FALSE;
    handled = false;
    return 0;
  });
  ShowWindow(h, SW_RESTORE);
  EXPECT_TRUE(IsIconic(h));
  // An icon counts as visible, so the first hide returns TRUE and the second FALSE.
  EXPECT_TRUE(ShowWindow(h, SW_HIDE));
  EXPECT_FALSE(ShowWindow(h, SW_HIDE));
}

TEST_F(UserTest, IconsTakeFreeSlotsAlongTheBottom) {
  HWND a = top(0, 0, 100, 100);
  HWND b = top(0, 0, 100, 100);
  ShowWindow(a, SW_SHOWMINNOACTIVE);
  ShowWindow(b, SW_SHOWMINNOACTIVE);
  RECT ra = rect_of(a), rb = rect_of(b);
  EXPECT_EQ(ra.top, rb.top);
  EXPECT_EQ(rb.left - ra.left, GetSystemMetrics(SM_CXICONSPACING));
  // 768 is the screen's height, so the icons stand within one vertical spacing of the bottom.
  EXPECT_GT(ra.top, 768 - GetSystemMetrics(SM_CYICONSPACING));
}

TEST_F(UserTest, DeferredPositioningOfManyWindows) {
  HWND p = top(0, 0, 800, 600, WS_POPUP | WS_VISIBLE);
  std::vector<HWND> kids;
  for (int i = 0; i < 60; ++i) kids.push_back(child(p, i + 1, 0, 0, 10, 10));
  clear_recorded();
  HDWP d = BeginDeferWindowPos(2);  // a hint far below the real count
  ASSERT_TRUE(d);
  for (int i = 0; i < 60; ++i) {
    // The returned handle replaces the old one each time, because growing the list may give it a
    // new handle.
    d = DeferWindowPos(d, kids[i], 0, i * 12, i * 8, 11, 7, SWP_NOZORDER);
    ASSERT_TRUE(d) << i;
  }
  // A second entry for one window replaces the first.
  d = DeferWindowPos(d, kids[0], 0, 500, 500, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
  ASSERT_TRUE(EndDeferWindowPos(d));
  for (int i = 1; i < 60; ++i) {
    RECT r = rect_of(kids[i]);
    EXPECT_EQ(r.left, i * 12);
    EXPECT_EQ(r.top, i * 8);
    EXPECT_EQ(r.right - r.left, 11);
  }
  RECT r0 = rect_of(kids[0]);
  EXPECT_EQ(r0.left, 500);
  // The second entry has SWP_NOSIZE, yet the width is 11 and not the 10 from creation: the size
  // given by the first entry is kept and only the position is new.
  EXPECT_EQ(r0.right - r0.left, 11);
  int moves = 0;
  for (auto& rec : recorded())
    if (rec.msg == WM_MOVE) ++moves;
  // One move per child. A separate second move for kids[0] would make it 61.
  EXPECT_EQ(moves, 60);
  EXPECT_FALSE(EndDeferWindowPos(d)) << "the list is gone after use";

  HDWP bad = BeginDeferWindowPos(1);
  // The handle names no window, so the call returns 0 and the list goes with it.
  EXPECT_EQ(DeferWindowPos(bad, 0x7FFE, 0, 0, 0, 0, 0, 0), 0);
  EXPECT_FALSE(EndDeferWindowPos(bad)) << "a failed entry frees the list";
}

TEST_F(UserTest, ZOrderByInsertAfter) {
  HWND p = top(0, 0, 300, 300, WS_POPUP | WS_VISIBLE);
  HWND a = child(p, 1, 0, 0, 10, 10), b = child(p, 2, 0, 0, 10, 10), c = child(p, 3, 0, 0, 10, 10);
  SetWindowPos(a, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(GetWindow(p, GW_CHILD), b);
  // From the creation order a, b, c the first call gives b, c, a; placing b behind c gives c, b,
  // a.
  SetWindowPos(b, c, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  std::vector<HWND> order;
  for (HWND h = GetWindow(p, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) order.push_back(h);
  EXPECT_EQ(order, (std::vector<HWND>{c, b, a}));
}

TEST_F(UserTest, WindowScrollBarsChangeTheClientArea) {
  HWND h = top(0, 0, 200, 200, WS_POPUP | WS_VISIBLE);
  RECT cr;
  GetClientRect(h, &cr);
  EXPECT_EQ(cr.right, 200);
  SetScrollRange(h, SB_VERT, 0, 50, FALSE);
  GetClientRect(h, &cr);
  EXPECT_EQ(cr.right, 200 - GetSystemMetrics(SM_CXVSCROLL)) << "a range shows the bar";
  // Returns the previous position, 0, while the 80 asked for is cut to the top of the range.
  EXPECT_EQ(SetScrollPos(h, SB_VERT, 80, TRUE), 0);
  EXPECT_EQ(GetScrollPos(h, SB_VERT), 50) << "the position stays in the range";
  int mn = -1, mx = -1;
  GetScrollRange(h, SB_VERT, &mn, &mx);
  EXPECT_EQ(mn, 0);
  EXPECT_EQ(mx, 50);
  ShowScrollBar(h, SB_HORZ, TRUE);
  GetClientRect(h, &cr);
  EXPECT_EQ(cr.bottom, 200 - GetSystemMetrics(SM_CYHSCROLL));
  // Equal limits leave nothing to scroll, so the vertical bar goes and the client area gets its
  // full width back.
  SetScrollRange(h, SB_VERT, 0, 0, FALSE);
  GetClientRect(h, &cr);
  EXPECT_EQ(cr.right, 200) << "an empty range removes the bar";
}
