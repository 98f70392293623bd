/*
 * Checks painting by reading pixels back from the framebuffer and by noting the rectangles that
 * WM_PAINT handlers receive. Many tests create a window, whose first painting is done when top()
 * returns, then install a handler, invalidate or uncover something and pump until idle. The plain
 * WS_POPUP windows have no frame, so client and screen coordinates differ only by the window's
 * position, which is why expected pixels are written as 100 plus an offset. A pixel still in
 * COLOR_WINDOW was not reached by the handler's colour. Caret, caption and text drawing are
 * checked the same way.
 */
#include "user_fixture.h"

#include "platform/display/display.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/clock.h"

using namespace tarn::user;

namespace {

// Takes screen coordinates and converts the raw framebuffer value, so results compare directly
// with RGB() and GetSysColor().
COLORREF pixel(int x, int y) {
  return tarn::display::colorref_from_pixel(tarn::display::screen().framebuffer().at(x, y));
}

// A handler that paints the whole client area in one colour, clipped to
// what is invalid, and notes the paint rectangles.
struct Painter {
  COLORREF color = RGB(255, 0, 0);
  std::vector<RECT> painted;
  int erases = 0;
  Handler handler() {
    // Captures this, so a colour set between two paints applies to the next one without installing
    // the handler again.
    return [this](HWND h, UINT m, WPARAM, LPARAM, bool& handled) -> LRESULT {
      if (m == WM_ERASEBKGND) ++erases;
      if (m != WM_PAINT) {
        // WM_ERASEBKGND is only counted above and still passes on as unhandled, like every message
        // but WM_PAINT.
        handled = false;
        return 0;
      }
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      painted.push_back(ps.rcPaint);
      RECT all;
      GetClientRect(h, &all);
      HBRUSH b = CreateSolidBrush(color);
      // Fills the whole client area on purpose: the DC from BeginPaint clips to the update region,
      // so a pixel coloured outside it would reveal wrong clipping.
      FillRect(dc, &all, b);
      DeleteObject(b);
      EndPaint(h, &ps);
      return 0;
    };
  }
};

bool same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

TEST_F(UserTest, WindowsPaintTheirBackgroundAndTheDesktopItsOwn) {
  EXPECT_EQ(pixel(5, 5), GetSysColor(COLOR_BACKGROUND));
  HWND h = top(100, 100, 200, 100, WS_POPUP | WS_VISIBLE);
  (void)h;
  EXPECT_EQ(pixel(150, 150), GetSysColor(COLOR_WINDOW));
  // The window starts at x = 100, so 99 is the last desktop column beside it.
  EXPECT_EQ(pixel(99, 150), GetSysColor(COLOR_BACKGROUND));
}

TEST_F(UserTest, PaintingOnlyWhatWasInvalidated) {
  HWND h = top(100, 100, 200, 100, WS_POPUP | WS_VISIBLE);
  Painter p;
  set_handler(h, p.handler());
  // Right and bottom are exclusive: columns 10 to 49 and rows 10 to 29 are painted. The pixels at
  // 9, 49 and 50 below test those edges.
  RECT r{10, 10, 50, 30};
  InvalidateRect(h, &r, FALSE);
  clear_recorded();
  pump_until_idle();
  ASSERT_EQ(p.painted.size(), 1u);
  EXPECT_TRUE(same(p.painted[0], r));
  EXPECT_EQ(p.erases, 0) << "no erase asked for";
  EXPECT_EQ(pixel(100 + 20, 100 + 20), RGB(255, 0, 0));
  EXPECT_EQ(pixel(100 + 60, 100 + 60), GetSysColor(COLOR_WINDOW)) << "outside the invalid part: untouched";
  EXPECT_EQ(pixel(100 + 9, 100 + 10), GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(pixel(100 + 49, 100 + 29), RGB(255, 0, 0));
  EXPECT_EQ(pixel(100 + 50, 100 + 29), GetSysColor(COLOR_WINDOW));

  // Two parts make one update region; validating one leaves the other.
  p.painted.clear();
  p.color = RGB(0, 255, 0);
  RECT a{0, 0, 10, 10}, b{100, 50, 120, 60};
  InvalidateRect(h, &a, TRUE);
  InvalidateRect(h, &b, TRUE);
  // With both parts invalid the bounding rectangle would be {0, 0, 120, 60}; taking a out leaves
  // exactly b as rcPaint.
  ValidateRect(h, &a);
  pump_until_idle();
  ASSERT_EQ(p.painted.size(), 1u);
  EXPECT_TRUE(same(p.painted[0], b));
  // The count runs on from the first paint, which added none. The two TRUE invalidations together
  // cause a single erase.
  EXPECT_EQ(p.erases, 1);
  EXPECT_EQ(pixel(100 + 5, 100 + 5), GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(pixel(100 + 110, 100 + 55), RGB(0, 255, 0));

  // Nothing invalid: no WM_PAINT at all; UpdateWindow paints at once.
  MSG m;
  EXPECT_FALSE(PeekMessage(&m, 0, WM_PAINT, WM_PAINT, PM_NOREMOVE));
  p.painted.clear();
  InvalidateRect(h, nullptr, FALSE);
  // No pump follows, so the one recorded paint must have been made inside UpdateWindow itself.
  UpdateWindow(h);
  EXPECT_EQ(p.painted.size(), 1u);
  EXPECT_FALSE(PeekMessage(&m, 0, WM_PAINT, WM_PAINT, PM_NOREMOVE));
}

TEST_F(UserTest, PaintingStaysBelowWindowsAbove) {
  HWND low = top(100, 100, 200, 200, WS_POPUP | WS_VISIBLE);
  HWND high = top(150, 150, 100, 100, WS_POPUP | WS_VISIBLE);
  Painter p;
  set_handler(low, p.handler());
  InvalidateRect(low, nullptr, FALSE);
  pump_until_idle();
  EXPECT_EQ(pixel(120, 120), RGB(255, 0, 0));
  // (200, 200) lies inside the upper window, which covers 150 to 249 both ways, while (120, 120)
  // belongs to the lower one alone.
  EXPECT_EQ(pixel(200, 200), GetSysColor(COLOR_WINDOW)) << "the window above is not painted over";
  // Moving the upper window away uncovers the lower one, which repaints.
  p.color = RGB(0, 0, 255);
  // The colour changed just before, so blue marks what this move caused to be painted and red what
  // was left from the earlier paint.
  MoveWindow(high, 600, 400, 100, 100, TRUE);
  pump_until_idle();
  EXPECT_EQ(pixel(200, 200), RGB(0, 0, 255));
  EXPECT_EQ(pixel(650, 450), GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(pixel(120, 120), RGB(255, 0, 0)) << "only what was uncovered is painted again";
  // And a window hidden shows the desktop again.
  ShowWindow(high, SW_HIDE);
  pump_until_idle();
  EXPECT_EQ(pixel(650, 450), GetSysColor(COLOR_BACKGROUND));
}

TEST_F(UserTest, ChildWindowsClipTheParentWithClipChildren) {
  HWND p = top(100, 100, 200, 200, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN);
  HWND c = child(p, 1, 50, 50, 40, 40);
  (void)c;
  Painter pp;
  set_handler(p, pp.handler());
  InvalidateRect(p, nullptr, FALSE);
  pump_until_idle();
  EXPECT_EQ(pixel(110, 110), RGB(255, 0, 0));
  // The child covers 150 to 189 on the screen. The parent's fill spans its whole client area, so
  // only WS_CLIPCHILDREN keeps (160, 160) in the child's colour.
  EXPECT_EQ(pixel(160, 160), GetSysColor(COLOR_WINDOW));
}

TEST_F(UserTest, ScrollWindowMovesPixelsAndChildren) {
  HWND h = top(100, 100, 200, 200, WS_POPUP | WS_VISIBLE);
  HWND c = child(h, 1, 20, 20, 30, 30);
  // A mark at (100, 100) of the client area.
  HDC dc = GetDC(h);
  HBRUSH b = CreateSolidBrush(RGB(0, 0, 0));
  RECT mark{100, 100, 110, 110};
  FillRect(dc, &mark, b);
  DeleteObject(b);
  ReleaseDC(h, dc);
  Painter p;
  // Installed after the mark is drawn and before the scroll, so the list holds only paints that
  // the scroll causes.
  set_handler(h, p.handler());
  clear_recorded();
  ScrollWindow(h, 0, -40, nullptr, nullptr);
  auto moves = recorded();
  int child_moves = 0;
  for (auto& r : moves)
    if (r.hwnd == c && r.msg == WM_MOVE) {
      ++child_moves;
      // WM_MOVE carries the position within the parent's client area: y goes from 20 to 20 - 40 =
      // -20, which is packed as a 16-bit word.
      EXPECT_EQ(r.lp, MAKELPARAM(20, static_cast<WORD>(-20)));
    }
  EXPECT_EQ(child_moves, 1);
  RECT cr;
  GetWindowRect(c, &cr);
  EXPECT_EQ(cr.top, 100 + 20 - 40);
  // Checked before pumping, so the pixels were moved by ScrollWindow and not drawn again by a
  // WM_PAINT. The mark's rows 100 to 109 are now 60 to 69.
  EXPECT_EQ(pixel(100 + 105, 100 + 65), RGB(0, 0, 0)) << "the mark moved up by 40";
  pump_until_idle();
  // Only the strip uncovered at the bottom was painted.
  ASSERT_EQ(p.painted.size(), 1u);
  // The client area is 200 high, so moving it up by 40 leaves rows 160 to 199 without content.
  EXPECT_TRUE(same(p.painted[0], RECT{0, 160, 200, 200}));
  EXPECT_EQ(pixel(100 + 105, 100 + 65), RGB(0, 0, 0));
  EXPECT_EQ(pixel(100 + 5, 100 + 180), RGB(255, 0, 0));
}

TEST_F(UserTest, FrameInTheWindowsLook) {
  top(100, 100, 300, 200, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  int f = GetSystemMetrics(SM_CXFRAME);
  // Caption of the active window, its frame line, the frame itself.
  EXPECT_EQ(pixel(250, 100 + f + 5), GetSysColor(COLOR_ACTIVECAPTION));
  EXPECT_EQ(pixel(100, 150), GetSysColor(COLOR_WINDOWFRAME));
  EXPECT_EQ(pixel(101, 150), GetSysColor(COLOR_ACTIVEBORDER));
  // The system menu box and the maximise box are button-face grey.
  EXPECT_EQ(pixel(100 + f + 2, 100 + f + 2), GetSysColor(COLOR_BTNFACE));
  // 400 is the window's right edge, 100 + 300, so this point lies just inside the frame at the
  // right end of the caption.
  EXPECT_EQ(pixel(400 - f - 4, 100 + f + 4), GetSysColor(COLOR_BTNFACE));
  // Creating a second visible window takes the activation away from the first, whose caption must
  // then change colour.
  HWND other = top(500, 400, 100, 100);
  (void)other;
  pump_until_idle();
  EXPECT_EQ(pixel(250, 100 + f + 5), GetSysColor(COLOR_INACTIVECAPTION)) << "inactive now";
}

TEST_F(UserTest, CaretBlinksByItsTimer) {
  HWND h = top(100, 100, 200, 200, WS_POPUP | WS_VISIBLE);
  // A bitmap of 0 gives a solid block, here 2 wide and 16 high. At client (10, 10) its first pixel
  // is screen (110, 110).
  CreateCaret(h, 0, 2, 16);
  SetCaretPos(10, 10);
  EXPECT_FALSE(caret_state().on) << "a new caret is hidden";
  ShowCaret(h);
  EXPECT_TRUE(caret_state().on);
  EXPECT_EQ(pixel(110, 110), RGB(0, 0, 0)) << "white inverted";
  // Moves the clock on by one blink period instead of waiting; the pump then lets the due timer
  // switch the caret.
  tarn::AdvanceClock(GetCaretBlinkTime());
  pump_until_idle();
  EXPECT_FALSE(caret_state().on);
  EXPECT_EQ(pixel(110, 110), GetSysColor(COLOR_WINDOW));
  tarn::AdvanceClock(GetCaretBlinkTime());
  pump_until_idle();
  EXPECT_TRUE(caret_state().on);
  // Hiding is counted: after two HideCaret calls the first ShowCaret leaves one outstanding, and
  // only the second brings the caret back.
  HideCaret(h);
  HideCaret(h);
  ShowCaret(h);
  EXPECT_FALSE(caret_state().on) << "hidden twice, shown once";
  ShowCaret(h);
  EXPECT_TRUE(caret_state().on);
  DestroyWindow(h);
  EXPECT_EQ(caret_state().owner, 0) << "the caret goes with its window";
}

TEST_F(UserTest, DrawTextLaysOutLines) {
  HWND h = top(0, 0, 400, 300, WS_POPUP | WS_VISIBLE);
  HDC dc = GetDC(h);
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  // Measured in the DC's current font, so the expected sizes below hold for whatever font that is.
  int word = LOWORD(GetTextExtent(dc, "word", 4));
  int space = LOWORD(GetTextExtent(dc, " ", 1));
  ASSERT_GT(word, 0);
  // Word breaks: three words that fit two to a line.
  RECT r{0, 0, 2 * word + space + 1, 0};
  int height = DrawText(dc, "word word word", -1, &r, DT_WORDBREAK | DT_CALCRECT);
  EXPECT_EQ(height, 2 * tm.tmHeight);
  EXPECT_EQ(r.bottom, 2 * tm.tmHeight);
  EXPECT_EQ(r.right, 2 * word + space);
  // Line ends, not in a single line.
  RECT r2{0, 0, 1000, 0};
  // The pair \r\n counts as one line end and a lone \n as another, which makes three lines.
  EXPECT_EQ(DrawText(dc, "a\r\nb\nc", -1, &r2, DT_CALCRECT), 3 * tm.tmHeight);
  RECT r3{0, 0, 1000, 0};
  EXPECT_EQ(DrawText(dc, "a\r\nb\nc", -1, &r3, DT_CALCRECT | DT_SINGLELINE), tm.tmHeight);
  // The prefix takes no room; a double one is one ampersand.
  RECT r4{0, 0, 1000, 0};
  DrawText(dc, "&word", -1, &r4, DT_CALCRECT);
  EXPECT_EQ(r4.right, word);
  RECT r5{0, 0, 1000, 0};
  DrawText(dc, "&word", -1, &r5, DT_CALCRECT | DT_NOPREFIX);
  EXPECT_GT(r5.right, word);
  // Centred and right-aligned text: ink only where it belongs.
  SetBkMode(dc, TRANSPARENT);
  RECT box{0, 0, 400, 100};
  DrawText(dc, "word", -1, &box, DT_RIGHT | DT_SINGLELINE | DT_VCENTER);
  bool ink_left = false, ink_right = false;
  for (int x = 0; x < 400; ++x)
    for (int y = 0; y < 100; ++y) {
      // Right-aligned text starts at 400 - word; one more column is allowed for a glyph that
      // reaches slightly left. The conditional picks which of the two flags is set.
      if (pixel(x, y) != GetSysColor(COLOR_WINDOW)) (x < 400 - word - 1 ? ink_left : ink_right) = true;
    }
  EXPECT_FALSE(ink_left);
  EXPECT_TRUE(ink_right);
  ReleaseDC(h, dc);
}

TEST_F(UserTest, FlashWindowSwapsTheCaption) {
  HWND h = top(100, 100, 300, 200, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  int f = GetSystemMetrics(SM_CXFRAME);
  // The return value tells whether the window looked active before the call: TRUE at first, then
  // FALSE because this call has just swapped the caption.
  EXPECT_TRUE(FlashWindow(h, TRUE));
  EXPECT_EQ(pixel(250, 100 + f + 5), GetSysColor(COLOR_INACTIVECAPTION));
  EXPECT_FALSE(FlashWindow(h, FALSE));
  EXPECT_EQ(pixel(250, 100 + f + 5), GetSysColor(COLOR_ACTIVECAPTION));
}

TEST_F(UserTest, RedrawingTheFrameLeavesTheClientArea) {
  HWND h = top(100, 100, 200, 150, WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_VISIBLE);
  SetScrollRange(h, SB_VERT, 0, 10, FALSE);
  HDC dc = GetDC(h);
  RECT r{0, 0, 40, 40};
  HBRUSH b = CreateSolidBrush(RGB(255, 0, 0));
  // Drawn straight into the client area and not by a paint handler, so a repaint of that area
  // would wipe the red out and show up in the last check.
  FillRect(dc, &r, b);
  DeleteObject(b);
  ReleaseDC(h, dc);
  POINT o{10, 10};
  ClientToScreen(h, &o);
  ASSERT_EQ(pixel(o.x, o.y), RGB(255, 0, 0));
  SetScrollPos(h, SB_VERT, 3, TRUE);  // redraws the frame with its scroll bar
  EXPECT_EQ(pixel(o.x, o.y), RGB(255, 0, 0));
}

namespace {

TEST_F(UserTest, InvalidatedAgainWhilePaintingPaintsAgain) {
  // What becomes invalid after BeginPaint, even during the window's own
  // WM_PAINT, is painted by the next WM_PAINT.
  HWND h = top(100, 100, 200, 100, WS_POPUP | WS_VISIBLE);
  HWND c = child(h, 1, 10, 10, 50, 30);
  // Every pairing of parent and child is tried, as the window that paints and as the one
  // invalidated meanwhile.
  struct Case {
    HWND painting, invalidated;
  } cases[] = {{h, h}, {h, c}, {c, c}, {c, h}};
  for (const Case& k : cases) {
    std::vector<HWND> painted;
    bool once = false;
    Handler handler = [&](HWND w, UINT m, WPARAM, LPARAM, bool& handled) -> LRESULT {
      if (m != WM_PAINT) {
        handled = false;
        return 0;
      }
      PAINTSTRUCT ps;
      BeginPaint(w, &ps);
      painted.push_back(w);
      // Only the first paint invalidates again. Without the flag a window that invalidates itself
      // would stay invalid after every paint and the pump would not become idle.
      if (w == k.painting && !once) {
        once = true;
        InvalidateRect(k.invalidated, nullptr, FALSE);
      }
      EndPaint(w, &ps);
      return 0;
    };
    set_handler(h, handler);
    set_handler(c, handler);
    InvalidateRect(k.painting, nullptr, FALSE);
    pump_until_idle();
    // A window that invalidates itself is painted for the original request and once more for the
    // new one. A different window was valid before, so it is painted once.
    EXPECT_EQ(std::count(painted.begin(), painted.end(), k.invalidated), k.painting == k.invalidated ? 2 : 1)
        << "painting " << (k.painting == h ? "parent" : "child") << ", invalidated "
        << (k.invalidated == h ? "parent" : "child");
    EXPECT_EQ(GetUpdateRect(k.invalidated, nullptr, FALSE), FALSE);
  }
}

}  // namespace

namespace {

TEST_F(UserTest, OwnedWindowsRaisedWithTheirOwnerPaintWhatWasCovered) {
  HWND owner = top(0, 0, 100, 100, WS_POPUP | WS_VISIBLE);
  HWND owned = CreateWindow("Rec", "owned", WS_POPUP | WS_VISIBLE, 200, 200, 100, 100, owner, 0, 0, nullptr);
  pump_until_idle();
  HWND other = top(250, 250, 100, 100, WS_POPUP | WS_VISIBLE);  // above part of the owned window
  Painter p;
  p.color = RGB(0, 0, 255);
  set_handler(owned, p.handler());
  // The desktop's first child is the topmost window, so this confirms that the owned window starts
  // out partly covered.
  ASSERT_EQ(GetWindow(GetDesktopWindow(), GW_CHILD), other);
  SetWindowPos(owner, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  pump_until_idle();
  EXPECT_EQ(GetWindow(GetDesktopWindow(), GW_CHILD), owned) << "owned windows above their owner";
  EXPECT_EQ(pixel(280, 280), RGB(0, 0, 255)) << "the part the other window covered is painted";
  ASSERT_EQ(p.painted.size(), 1u);
  // The owned window spans 200 to 299 and the other starts at 250, so the covered part is 250 to
  // 299 on the screen, or 50 to 99 in client coordinates.
  EXPECT_TRUE(same(p.painted[0], RECT{50, 50, 100, 100})) << "and only that part";
}

}  // namespace
