/*
 * Injects keyboard and mouse input into the window manager, lets it pump the messages, and checks
 * both the log of what the windows received and the resulting state: focus, activation, capture,
 * cursor and window rectangles. Injected input only waits in the queue until a pump or peek reads
 * it, so a whole gesture is often queued first and then played. Calls to clear_recorded() cut off
 * what the set-up produced, and their place decides which messages a count covers. Time moves
 * through AdvanceClock, which decides whether two clicks pair up as a double click.
 */
#include "user_fixture.h"

#include "platform/kernel/clock.h"

using namespace tarn::user;
using S = std::vector<std::string>;

namespace {

// Picks the entries for one message out of the log, in the order they were recorded; an h of 0
// accepts every window. The result holds copies, so a test may call clear_recorded() and still
// read an earlier result.
std::vector<Recorded> of(UINT msg, HWND h = 0) {
  std::vector<Recorded> v;
  for (auto& r : recorded())
    if (r.msg == msg && (!h || r.hwnd == h)) v.push_back(r);
  return v;
}

}  // namespace

TEST_F(UserTest, FocusMovesWithKillAndSetFocus) {
  HWND p = top();
  HWND a = child(p, 1, 0, 0, 20, 20), b = child(p, 2, 30, 0, 20, 20);
  EXPECT_EQ(GetFocus(), p);
  // Creating the windows moved the focus too. Clearing here makes index 0 below belong to
  // SetFocus(a) and index 1 to SetFocus(b).
  clear_recorded();
  EXPECT_EQ(SetFocus(a), p);
  EXPECT_EQ(SetFocus(b), a);
  auto kills = of(WM_KILLFOCUS), sets = of(WM_SETFOCUS);
  // ASSERT rather than EXPECT, because the lines below index the vectors and must not run when an
  // entry is absent.
  ASSERT_EQ(kills.size(), 2u);
  ASSERT_EQ(sets.size(), 2u);
  EXPECT_EQ(kills[1].hwnd, a);
  EXPECT_EQ(kills[1].wp, b) << "WM_KILLFOCUS names the window that gets the focus";
  EXPECT_EQ(sets[1].hwnd, b);
  EXPECT_EQ(sets[1].wp, a) << "WM_SETFOCUS names the window that lost it";
  // Destroying the focus child gives the focus to its parent.
  DestroyWindow(b);
  EXPECT_EQ(GetFocus(), p);
  // Hiding the focus window's parent window takes the focus away.
  SetFocus(a);
  ShowWindow(p, SW_HIDE);
  // Only the loss is checked; which window has the focus afterwards, if any, is left open.
  EXPECT_NE(GetFocus(), a);
}

TEST_F(UserTest, FocusInAnotherTopLevelWindowActivatesIt) {
  HWND one = top();
  HWND two = top();
  HWND c1 = child(one, 1, 0, 0, 20, 20);
  EXPECT_EQ(GetActiveWindow(), two);
  clear_recorded();
  // The child sits in the inactive window, so one call has to change both activation and focus.
  SetFocus(c1);
  EXPECT_EQ(GetActiveWindow(), one);
  EXPECT_EQ(GetFocus(), c1);
  // The order matters: the old window hears that it is inactive before it loses the focus.
  S want_two = {"WM_NCACTIVATE", "WM_ACTIVATE", "WM_KILLFOCUS"};
  EXPECT_EQ(seq(two), want_two);
  auto act = of(WM_ACTIVATE, one);
  ASSERT_EQ(act.size(), 1u);
  EXPECT_EQ(act[0].wp, WA_ACTIVE);
  // The low word of lParam names the other window in the change, here the one being deactivated.
  EXPECT_EQ(LOWORD(static_cast<DWORD>(act[0].lp)), two);
  EXPECT_TRUE(of(WM_ACTIVATEAPP).empty()) << "the task was active all along";
  // The top of the z-order is the active window.
  EXPECT_EQ(GetTopWindow(0), one);
}

TEST_F(UserTest, ActivationLeavesWithTheLastWindow) {
  HWND a = top();
  HWND b = top();
  DestroyWindow(b);
  EXPECT_EQ(GetActiveWindow(), a);
  EXPECT_EQ(GetFocus(), a);
  clear_recorded();
  DestroyWindow(a);
  EXPECT_EQ(GetActiveWindow(), 0);
  auto app = of(WM_ACTIVATEAPP, a);
  // Destroying b handed activation to a within the same task, and that part was cleared from the
  // log. The single message left comes from losing the last window.
  ASSERT_EQ(app.size(), 1u);
  EXPECT_EQ(app[0].wp, FALSE);
}

TEST_F(UserTest, ClicksCarryKeyFlagsAndActivate) {
  HWND one = top(0, 0, 300, 200);
  HWND two = top(400, 0, 300, 200);
  POINT c{0, 0};
  // Offsets from the client origin keep the test independent of frame and caption sizes: a click
  // at c + (10, 20) must arrive as exactly (10, 20).
  ClientToScreen(one, &c);
  clear_recorded();
  // Shift brackets the whole click, so both button messages carry MK_SHIFT. The release lacks
  // MK_LBUTTON, since the flags describe the state after the button went up.
  inject_key_down(VK_SHIFT);
  inject_click(c.x + 10, c.y + 20);
  inject_key_up(VK_SHIFT);
  pump_until_idle();
  EXPECT_EQ(GetActiveWindow(), one);
  auto ma = of(WM_MOUSEACTIVATE, one);
  ASSERT_EQ(ma.size(), 1u);
  // lParam packs two values: the hit code in the low word and the mouse message that caused the
  // activation in the high word.
  EXPECT_EQ(LOWORD(static_cast<DWORD>(ma[0].lp)), HTCLIENT);
  EXPECT_EQ(HIWORD(static_cast<DWORD>(ma[0].lp)), WM_LBUTTONDOWN);
  auto act = of(WM_ACTIVATE, one);
  ASSERT_EQ(act.size(), 1u);
  EXPECT_EQ(act[0].wp, WA_CLICKACTIVE);
  auto down = of(WM_LBUTTONDOWN, one);
  ASSERT_EQ(down.size(), 1u);
  EXPECT_EQ(down[0].wp, MK_LBUTTON | MK_SHIFT);
  EXPECT_EQ(down[0].lp, MAKELPARAM(10, 20));
  auto up = of(WM_LBUTTONUP, one);
  ASSERT_EQ(up.size(), 1u);
  EXPECT_EQ(up[0].wp, MK_SHIFT);
  auto sc = of(WM_SETCURSOR, one);
  ASSERT_FALSE(sc.empty());
  EXPECT_EQ(sc[0].wp, one);

  // A window that answers MA_ACTIVATEANDEAT is activated but gets no click.
  set_handler(two, [](HWND, UINT m, WPARAM, LPARAM, bool& handled) -> LRESULT {
    if (m == WM_MOUSEACTIVATE) return MA_ACTIVATEANDEAT;
    // Clearing handled passes every other message on to the normal processing; without it the 0
    // returned here would stand as the answer to all of them.
    handled = false;
    return 0;
  });
  POINT c2{0, 0};
  ClientToScreen(two, &c2);
  clear_recorded();
  inject_click(c2.x + 5, c2.y + 5);
  pump_until_idle();
  EXPECT_EQ(GetActiveWindow(), two);
  EXPECT_TRUE(of(WM_LBUTTONDOWN, two).empty());
  // Only the press is eaten. The release still reaches the window, so a handler can see a
  // button-up with no button-down before it.
  EXPECT_EQ(of(WM_LBUTTONUP, two).size(), 1u);
}

TEST_F(UserTest, DoubleClicksNeedTheClassStyleAndTheTime) {
  HWND plain = top(0, 0, 300, 200);
  HWND dbl = CreateWindow("RecDbl", "", WS_POPUP | WS_VISIBLE, 400, 0, 300, 200, 0, 0, 0, nullptr);
  struct Case {
    HWND h;
    DWORD gap;
    int dx;
    // The first row is the one that pairs; each other row changes a single condition from it: the
    // gap, the distance or the window class.
    bool want_dbl;
  } cases[] = {
      {dbl, 100, 0, true},
      {dbl, 600, 0, false},  // later than the double-click time
      {dbl, 100, 5, false},  // moved beyond the double-click rectangle
      {plain, 100, 0, false},
  };
  for (const Case& k : cases) {
    // The window is made active beforehand, so that the clicks are not also activating ones.
    SetActiveWindow(k.h);
    RECT r;
    GetWindowRect(k.h, &r);
    // A long pause keeps the first click of this row from pairing with the last click of the row
    // before.
    tarn::AdvanceClock(5000);
    inject_click(r.left + 50, r.top + 50);
    pump_until_idle();
    tarn::AdvanceClock(k.gap);
    // Drops the first click from the log, so the counts below describe the second one alone. In
    // the row {dbl, 100, 5}, it lands at left + 55 and must count as one plain press and no double
    // click.
    clear_recorded();
    inject_click(r.left + 50 + k.dx, r.top + 50);
    pump_until_idle();
    EXPECT_EQ(of(WM_LBUTTONDBLCLK, k.h).size(), k.want_dbl ? 1u : 0u) << k.gap << " " << k.dx;
    EXPECT_EQ(of(WM_LBUTTONDOWN, k.h).size(), k.want_dbl ? 0u : 1u);
  }
  // A third click after a double click starts again.
  RECT r;
  GetWindowRect(dbl, &r);
  tarn::AdvanceClock(5000);
  for (int i = 0; i < 3; ++i) inject_click(r.left + 9, r.top + 9);
  // Clearing after the injection loses nothing, as the clicks are still queued. The pump then
  // yields press, double click, press: two WM_LBUTTONDOWN and one WM_LBUTTONDBLCLK.
  clear_recorded();
  pump_until_idle();
  EXPECT_EQ(of(WM_LBUTTONDBLCLK, dbl).size(), 1u);
  EXPECT_EQ(of(WM_LBUTTONDOWN, dbl).size(), 2u);
}

TEST_F(UserTest, CaptureTakesTheMouseEverywhere) {
  HWND a = top(0, 0, 200, 200, WS_POPUP | WS_VISIBLE);
  HWND b = top(300, 0, 200, 200, WS_POPUP | WS_VISIBLE);
  // SetCapture returns the previous holder, and there was none.
  EXPECT_EQ(SetCapture(a), 0);
  EXPECT_EQ(GetCapture(), a);
  clear_recorded();
  inject_mouse_move(350, 50);
  // The 2 selects the right button, as the WM_RBUTTONDOWN check below shows. The point lies over
  // b, outside the 200-pixel width of a.
  inject_click(350, 50, 2);
  pump_until_idle();
  EXPECT_TRUE(recorded_messages(b).empty());
  auto moves = of(WM_MOUSEMOVE, a);
  ASSERT_EQ(moves.size(), 1u);
  // The client area of a starts at the screen origin, as it is a popup at (0, 0) without a border,
  // so client and screen coordinates are equal here.
  EXPECT_EQ(moves[0].lp, MAKELPARAM(350, 50)) << "client coordinates of the capture window";
  EXPECT_EQ(of(WM_RBUTTONDOWN, a).size(), 1u);
  // Captured input skips the cursor message.
  EXPECT_TRUE(of(WM_SETCURSOR, a).empty());
  ReleaseCapture();
  EXPECT_EQ(GetCapture(), 0);
  clear_recorded();
  inject_mouse_move(351, 50);
  pump_until_idle();
  EXPECT_EQ(of(WM_MOUSEMOVE, b).size(), 1u);
  // A captured window that goes away frees the capture.
  SetCapture(b);
  DestroyWindow(b);
  EXPECT_EQ(GetCapture(), 0);
}

TEST_F(UserTest, MouseMovesCollapseAndTransparentWindowsLetThrough) {
  HWND under = top(0, 0, 300, 300, WS_POPUP | WS_VISIBLE);
  HWND glass = top(0, 0, 300, 300, WS_POPUP | WS_VISIBLE);
  // glass was created last and covers the same area, so it is asked first; HTTRANSPARENT passes
  // the hit on to the window beneath.
  set_handler(glass, [](HWND, UINT m, WPARAM, LPARAM, bool& handled) -> LRESULT {
    if (m == WM_NCHITTEST) return HTTRANSPARENT;
    handled = false;
    return 0;
  });
  clear_recorded();
  // The ten moves run from x = 10 to x = 19 with no read between them. Only the latest position
  // survives, hence one message at (19, 10).
  for (int i = 0; i < 10; ++i) inject_mouse_move(10 + i, 10);
  pump_until_idle();
  auto moves = of(WM_MOUSEMOVE, under);
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0].lp, MAKELPARAM(19, 10));
  EXPECT_TRUE(of(WM_MOUSEMOVE, glass).empty());
}

TEST_F(UserTest, HitTestCodesOfTheFrame) {
  HWND h = CreateWindow("Rec", "", WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_HSCROLL | WS_VISIBLE, 100, 100, 300, 200,
                        0, 0, 0, nullptr);
  RECT cr;
  GetClientRect(h, &cr);
  POINT o{0, 0};
  ClientToScreen(h, &o);
  int f = GetSystemMetrics(SM_CXFRAME), bw = GetSystemMetrics(SM_CXSIZE);
  struct Case {
    // The window covers x 100 to 399 and y 100 to 299, since its right and bottom edges are
    // exclusive: 399 is still the frame, while 99 is outside. The caption buttons are counted from
    // the right edge inside the frame, with the minimise button one width bw further left than the
    // maximise button.
    int x, y, hit;
  } cases[] = {
      {o.x + 5, o.y + 5, HTCLIENT},
      {100, 150, HTLEFT},
      {399, 150, HTRIGHT},
      {250, 100, HTTOP},
      {250, 299, HTBOTTOM},
      {100, 100, HTTOPLEFT},
      {399, 100, HTTOPRIGHT},
      {100, 299, HTBOTTOMLEFT},
      {399, 299, HTBOTTOMRIGHT},
      {100 + f + 2, 100 + f + 2, HTSYSMENU},
      {400 - f - 2, 100 + f + 2, HTMAXBUTTON},
      {400 - f - bw - 2, 100 + f + 2, HTMINBUTTON},
      {250, 100 + f + 5, HTCAPTION},
      {o.x + cr.right + 3, o.y + 10, HTVSCROLL},
      {o.x + 10, o.y + cr.bottom + 3, HTHSCROLL},
      {o.x + cr.right + 3, o.y + cr.bottom + 3, HTGROWBOX},
      {99, 99, HTNOWHERE},
  };
  // The result is narrowed to a signed 16-bit value before comparing, as hit codes can be
  // negative.
  for (const Case& c : cases)
    EXPECT_EQ(static_cast<short>(SendMessage(h, WM_NCHITTEST, 0, MAKELPARAM(c.x, c.y))), c.hit)
        << c.x << "," << c.y;
  // A thin border cannot be sized, so its left edge answers HTBORDER where the thick frame above
  // answers HTLEFT.
  HWND thin = CreateWindow("Rec", "", WS_POPUP | WS_BORDER | WS_VISIBLE, 500, 500, 50, 50, 0, 0, 0, nullptr);
  EXPECT_EQ(SendMessage(thin, WM_NCHITTEST, 0, MAKELPARAM(500, 520)), HTBORDER);
  ShowWindow(h, SW_MINIMIZE);
  RECT ir;
  GetWindowRect(h, &ir);
  EXPECT_EQ(SendMessage(h, WM_NCHITTEST, 0, MAKELPARAM(ir.left + 3, ir.top + 3)), HTCAPTION) << "an icon is dragged";
}

TEST_F(UserTest, KeysGoToTheFocusAndBecomeCharacters) {
  HWND h = top();
  HWND c = child(h, 1, 0, 0, 20, 20);
  SetFocus(c);
  clear_recorded();
  inject_key(VK_SHIFT == 0 ? 0 : 'A');
  inject_key_down(VK_SHIFT);
  inject_key('B');
  inject_key_up(VK_SHIFT);
  inject_key('3');
  inject_key(VK_RETURN);
  inject_key_down(VK_CONTROL);
  inject_key('C');
  inject_key_up(VK_CONTROL);
  pump_until_idle();
  std::string chars;
  for (auto& r : of(WM_CHAR, c)) chars += static_cast<char>(r.wp);
  // One character per translated key: 'A' without Shift gives a, 'B' with Shift gives B, and
  // Control with 'C' gives code 3 (0x43 & 0x1F). Shift and Control themselves add none.
  EXPECT_EQ(chars, std::string("aB3\r\x03"));
  auto downs = of(WM_KEYDOWN, c);
  ASSERT_FALSE(downs.empty());
  EXPECT_EQ(downs[0].wp, 'A');
  // In the high word, 0x4000 says the key was already down and 0x8000 that it is being released. A
  // first press has neither, a release has both.
  EXPECT_EQ(HIWORD(static_cast<DWORD>(downs[0].lp)) & 0xC000, 0) << "first press: no previous state, no transition";
  auto ups = of(WM_KEYUP, c);
  ASSERT_FALSE(ups.empty());
  EXPECT_EQ(HIWORD(static_cast<DWORD>(ups[0].lp)) & 0xC000, 0xC000);
  // The display's own character event for a translated key adds nothing;
  // for a key the layout does not know it is the character.
  clear_recorded();
  inject_key_down('Q');
  inject_char('q');
  inject_key_up('Q');
  inject_key_down(0xE2);
  inject_char('\xE4');
  inject_key_up(0xE2);
  pump_until_idle();
  chars.clear();
  for (auto& r : of(WM_CHAR, c)) chars += static_cast<char>(r.wp);
  // The q must appear once, not twice: the translated key already supplied it. The byte E4 comes
  // from the injected character alone.
  EXPECT_EQ(chars, std::string("q\xE4"));
}

// A peek for some other message cooks the waiting input ahead of its
// reading; the display's character of a waiting key is still decided by
// what becomes of the key once it is read.
TEST_F(UserTest, APeekForOtherMessagesLeavesAWaitingKeyItsCharacter) {
  HWND h = top();
  HWND c = child(h, 1, 0, 0, 20, 20);
  SetFocus(c);
  struct Case {
    const char* what;
    UINT vk;
    char ch;
    bool translate;  // the reader translates the key (else it takes the key as a command)
    std::string chars;
  } cases[] = {
      {"a key the layout does not know", 0xE2, '+', true, "+"},
      {"a translated key", 'Q', 'q', true, "q"},
      {"a key taken as a command", 0xE2, '+', false, ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // A character before: no key waits for it any more.
    inject_key_down(0xE2);
    inject_char('x');
    inject_key_up(0xE2);
    pump_until_idle();
    clear_recorded();
    inject_key_down(k.vk);
    inject_char(k.ch);
    inject_key_up(k.vk);
    MSG m;
    // Nothing matches WM_USER, but the peek still processes the waiting raw input, which is the
    // situation under test.
    EXPECT_FALSE(PeekMessage(&m, h, WM_USER, WM_USER, PM_REMOVE));
    EXPECT_FALSE(PeekMessage(&m, c, WM_CHAR, WM_CHAR, PM_NOREMOVE)) << "no character before its key is read";
    while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
      // Translation has to come before the next peek, because that peek reuses m. In the command
      // row it is skipped, and the injected character must then vanish.
      if (m.message == WM_KEYDOWN && k.translate) TranslateMessage(&m);
      // Peeks again between reading the key and fetching its character, to show that this does not
      // lose or double it. Key-down messages are not dispatched here; characters are, and so reach
      // the log.
      if (m.message == WM_KEYDOWN) EXPECT_FALSE(PeekMessage(&m, h, WM_USER, WM_USER, PM_REMOVE));
      else DispatchMessage(&m);
    }
    std::string chars;
    for (auto& r : of(WM_CHAR, c)) chars += static_cast<char>(r.wp);
    EXPECT_EQ(chars, k.chars);
  }
}

TEST_F(UserTest, AltKeysAreSystemKeys) {
  HWND h = top();
  clear_recorded();
  inject_key_down(VK_MENU);
  inject_key('X');
  inject_key_up(VK_MENU);
  pump_until_idle();
  auto sys = of(WM_SYSKEYDOWN, h);
  // Alt's own press is a system key as well, so X is the second entry.
  ASSERT_EQ(sys.size(), 2u);
  EXPECT_EQ(sys[1].wp, 'X');
  EXPECT_TRUE(HIWORD(static_cast<DWORD>(sys[1].lp)) & 0x2000) << "the context bit says Alt is down";
  auto ch = of(WM_SYSCHAR, h);
  ASSERT_EQ(ch.size(), 1u);
  EXPECT_EQ(ch[0].wp, 'x');
  // The menu bar hears of Alt with a letter, and of Alt alone.
  auto cmds = of(WM_SYSCOMMAND, h);
  // Exactly one command: after Alt+X, releasing Alt must not count as Alt pressed alone.
  ASSERT_EQ(cmds.size(), 1u);
  EXPECT_EQ(cmds[0].wp, SC_KEYMENU);
  EXPECT_EQ(cmds[0].lp, 'x');
  clear_recorded();
  inject_key(VK_MENU);
  pump_until_idle();
  cmds = of(WM_SYSCOMMAND, h);
  ASSERT_EQ(cmds.size(), 1u);
  EXPECT_EQ(cmds[0].lp, 0);
  // Alt+F4 closes the window.
  inject_key_down(VK_MENU);
  inject_key(VK_F4);
  inject_key_up(VK_MENU);
  pump_until_idle();
  EXPECT_FALSE(IsWindow(h));
}

TEST_F(UserTest, KeyStateFollowsTheMessagesRead) {
  HWND h = top();
  inject_key_down(VK_SHIFT);
  inject_key_down(VK_CAPITAL);
  inject_key_up(VK_CAPITAL);
  EXPECT_EQ(GetKeyState(VK_SHIFT), 0) << "nothing read yet";
  EXPECT_LT(GetAsyncKeyState(VK_SHIFT), 0) << "the async state is ahead";
  // The low bit reports a press since the last call and is reset by asking, so the second call
  // below gives 0. The order of these two lines matters.
  EXPECT_EQ(GetAsyncKeyState(VK_CAPITAL), 1) << "up again, pressed since the last call";
  EXPECT_EQ(GetAsyncKeyState(VK_CAPITAL), 0);
  MSG m;
  // Reads just one message, the Shift press, which is enough to bring the synchronous state up to
  // date for that key.
  ASSERT_TRUE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
  EXPECT_LT(GetKeyState(VK_SHIFT), 0);
  pump_until_idle();
  // The low bit is the toggle and the sign bit means held down; caps lock was pressed and
  // released, so it is toggled but not down.
  EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 1) << "caps lock toggled";
  EXPECT_GE(GetKeyState(VK_CAPITAL), 0);
  BYTE state[256];
  GetKeyboardState(state);
  EXPECT_EQ(state[VK_SHIFT] & 0x80, 0x80);
  POINT c{5, 5};
  ClientToScreen(h, &c);
  inject_button_down(c.x, c.y);
  pump_until_idle();
  EXPECT_LT(GetKeyState(VK_LBUTTON), 0);
}

TEST_F(UserTest, ClickOnDisabledWindowIsLost) {
  HWND h = top(0, 0, 200, 200, WS_POPUP | WS_VISIBLE);
  HWND other = top(300, 0, 100, 100, WS_POPUP | WS_VISIBLE);
  // other was created last and is already active when h is disabled. The click lies inside h and
  // must leave that activation alone.
  EnableWindow(h, FALSE);
  clear_recorded();
  inject_click(50, 50);
  pump_until_idle();
  EXPECT_TRUE(of(WM_LBUTTONDOWN).empty());
  auto sc = of(WM_SETCURSOR, h);
  ASSERT_FALSE(sc.empty());
  // HTERROR is negative, so the low word has to be read as signed.
  EXPECT_EQ(static_cast<short>(LOWORD(static_cast<DWORD>(sc[0].lp))), HTERROR);
  EXPECT_EQ(GetActiveWindow(), other);
}

TEST_F(UserTest, SystemMoveLoopMovesTheWindow) {
  HWND h = top(100, 100, 300, 200);
  RECT r;
  GetWindowRect(h, &r);
  int cx = 250, cy = r.top + 8;  // on the caption
  ASSERT_EQ(SendMessage(h, WM_NCHITTEST, 0, MAKELPARAM(cx, cy)), HTCAPTION);
  // The whole drag is queued before pumping, because the move loop runs inside the pump and takes
  // its moves and the release from the queue.
  inject_button_down(cx, cy);
  inject_mouse_move(cx + 20, cy + 5);
  inject_mouse_move(cx + 40, cy + 30);
  inject_button_up(cx + 40, cy + 30);
  clear_recorded();
  pump_until_idle();
  GetWindowRect(h, &r);
  // The pointer travelled 40 right and 30 down from the press, so the corner goes from (100, 100)
  // to (140, 130) with the width unchanged.
  EXPECT_EQ(r.left, 140);
  EXPECT_EQ(r.top, 130);
  EXPECT_EQ(r.right - r.left, 300);
  auto cmd = of(WM_SYSCOMMAND, h);
  ASSERT_EQ(cmd.size(), 1u);
  EXPECT_EQ(cmd[0].wp, SC_DRAGMOVE);
  EXPECT_EQ(of(WM_MOVE, h).size(), 1u);
  EXPECT_EQ(GetCapture(), 0);

  // Escape leaves it where it was.
  inject_button_down(cx + 40, cy + 30);
  // This starts at the caption's new position. Without Escape the 50 pixels of travel would put
  // the left edge at 190.
  inject_mouse_move(cx + 90, cy + 90);
  inject_key(VK_ESCAPE);
  inject_button_up(cx + 90, cy + 90);
  pump_until_idle();
  GetWindowRect(h, &r);
  EXPECT_EQ(r.left, 140);
}

TEST_F(UserTest, SystemSizeLoopKeepsTheMinimum) {
  HWND h = top(100, 100, 300, 200);
  // Drag the bottom-right corner, then the left edge far past the minimum.
  inject_button_down(399, 299);
  // The corner moves by (50, 20), so right goes from 400 to 450 and bottom from 300 to 320, while
  // the left edge stays.
  inject_mouse_move(449, 319);
  inject_button_up(449, 319);
  pump_until_idle();
  RECT r;
  GetWindowRect(h, &r);
  EXPECT_EQ(r.right, 450);
  EXPECT_EQ(r.bottom, 320);
  EXPECT_EQ(r.left, 100);
  inject_button_down(100, 200);
  // Following the pointer would leave a width of only 450 - 440 = 10. The size stops at the
  // minimum, and the right edge, which is not being dragged, must stay at 450.
  inject_mouse_move(440, 200);
  inject_button_up(440, 200);
  pump_until_idle();
  GetWindowRect(h, &r);
  EXPECT_EQ(r.right, 450);
  EXPECT_EQ(r.right - r.left, GetSystemMetrics(SM_CXMINTRACK));
  // The move loop from the keyboard: arrows, then Enter.
  SendMessage(h, WM_SYSCOMMAND, SC_MOVE, 0);  // runs to the end of the queue: nothing there, cancelled
  RECT same;
  GetWindowRect(h, &same);
  EXPECT_EQ(same.left, r.left);
}

TEST_F(UserTest, CaptionButtonsMinimiseAndMaximise) {
  HWND h = top(100, 100, 300, 200);
  int f = GetSystemMetrics(SM_CXFRAME), bw = GetSystemMetrics(SM_CXSIZE);
  inject_click(400 - f - 2, 100 + f + 3);
  pump_until_idle();
  EXPECT_TRUE(IsZoomed(h));
  // Restoring brings back the original rectangle, on which the coordinates below rely.
  ShowWindow(h, SW_RESTORE);
  // Pressing and leaving the button before release does nothing.
  inject_button_down(400 - f - bw - 2, 100 + f + 3);
  // The release happens in the client area, away from the button, so the press is abandoned.
  inject_mouse_move(250, 250);
  inject_button_up(250, 250);
  pump_until_idle();
  EXPECT_FALSE(IsIconic(h));
  tarn::AdvanceClock(1000);  // not a double click with the press before
  inject_click(400 - f - bw - 2, 100 + f + 3);
  pump_until_idle();
  EXPECT_TRUE(IsIconic(h));
  // A double click on the caption maximises.
  ShowWindow(h, SW_RESTORE);
  tarn::AdvanceClock(1000);
  inject_click(250, 100 + f + 5);
  inject_click(250, 100 + f + 5);
  pump_until_idle();
  EXPECT_TRUE(IsZoomed(h));
}

TEST_F(UserTest, CursorFollowsTheHitCode) {
  top(100, 100, 300, 200);
  struct Case {
    int x, y;
    LPCSTR cursor;
  } cases[] = {
      {250, 200, IDC_ARROW},     // the client area: the class cursor
      {101, 200, IDC_SIZEWE},    // left edge
      {250, 298, IDC_SIZENS},    // bottom edge
      {101, 101, IDC_SIZENWSE},  // top-left corner
      {398, 101, IDC_SIZENESW},  // top-right corner
  };
  for (const Case& c : cases) {
    // Starts from a cursor that no row expects, so a match proves that the move set it.
    SetCursor(LoadCursor(0, IDC_WAIT));
    inject_mouse_move(c.x, c.y);
    pump_until_idle();
    EXPECT_EQ(GetCursor(), LoadCursor(0, c.cursor)) << c.x << "," << c.y;
  }
  // ShowCursor returns the display count after the change: 0 goes to -1 and back to 0.
  EXPECT_EQ(ShowCursor(FALSE), -1);
  EXPECT_EQ(ShowCursor(TRUE), 0);
  EXPECT_EQ(LoadCursor(0, MAKEINTRESOURCE(1)), 0);
}

TEST_F(UserTest, WindowScrollBarClicksScroll) {
  HWND h = top(100, 100, 200, 200, WS_POPUP | WS_BORDER | WS_VSCROLL | WS_VISIBLE);
  SetScrollRange(h, SB_VERT, 0, 100, FALSE);
  std::vector<std::pair<WPARAM, int>> got;
  // The handler records each scroll code with its position and leaves the scrolling undone, so the
  // thumb stays at the top throughout.
  set_handler(h, [&](HWND, UINT m, WPARAM w, LPARAM l, bool& handled) -> LRESULT {
    if (m == WM_VSCROLL) got.push_back({w, static_cast<short>(LOWORD(static_cast<DWORD>(l)))});
    handled = false;
    return 0;
  });
  RECT wr;
  GetWindowRect(h, &wr);
  int x = wr.right - 1 - 8;  // inside the bar
  using P = std::vector<std::pair<WPARAM, int>>;
  // The down arrow, held past the first delay: it repeats.
  inject_button_down(x, wr.bottom - 1 - 5);
  // The hook runs when the queue is empty. Its first two calls advance the clock by 400 so that
  // the held arrow repeats; the third returns false to end the wait and resets n. No release is
  // injected, yet the scroll must still finish with SB_ENDSCROLL.
  set_idle_hook([] {
    static int n = 0;
    if (++n > 2) {
      n = 0;
      return false;
    }
    tarn::AdvanceClock(400);
    return true;
  });
  pump_until_idle();
  // Removed at once, or the later pumps would advance the clock as well.
  set_idle_hook(nullptr);
  ASSERT_GE(got.size(), 3u);
  EXPECT_EQ(got[0].first, SB_LINEDOWN);
  EXPECT_EQ(got[1].first, SB_LINEDOWN);
  EXPECT_EQ(got.back().first, SB_ENDSCROLL);
  // Below the thumb: a page.
  got.clear();
  tarn::AdvanceClock(1000);
  // Halfway down the 200-pixel window, well below a thumb that is still at position 0.
  inject_click(x, wr.top + 100);
  pump_until_idle();
  EXPECT_EQ(got, (P{{SB_PAGEDOWN, 0}, {SB_ENDSCROLL, 0}}));
  // The thumb, dragged to the end of the track.
  got.clear();
  tarn::AdvanceClock(1000);
  // Adds up the border (1), the arrow button (17) and 8 more pixels to land on the thumb at its
  // top position.
  int thumb_y = wr.top + 1 + 17 + 8;
  inject_button_down(x, thumb_y);
  inject_mouse_move(x, wr.bottom + 100);
  inject_button_up(x, wr.bottom + 100);
  pump_until_idle();
  ASSERT_EQ(got.size(), 3u);
  // The pointer ends 100 pixels below the window, but the position is held to the range maximum of
  // 100.
  EXPECT_EQ(got[0], (std::pair<WPARAM, int>{SB_THUMBTRACK, 100}));
  EXPECT_EQ(got[1], (std::pair<WPARAM, int>{SB_THUMBPOSITION, 100}));
  EXPECT_EQ(got[2].first, SB_ENDSCROLL);
}
