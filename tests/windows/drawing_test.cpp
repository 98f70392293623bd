/*
 * Exercises the drawing helpers on real windows and checks the outcome in pixels, brush origins,
 * metrics or regions. The cases cover revealing a bitmap, border and corner sizes, aligning a
 * pattern brush to a scrolled form, messages to an MDI client and the part of a form left to
 * paint. Each test makes its own windows through the shared fixture and releases the drawing
 * objects it created, so the tests do not depend on their order.
 */
#include "windows/drawing.h"

#include <gtest/gtest.h>

#include "tests/windows/library_fixture.h"
#include "windows/child_clipping.h"
#include "windows/geometry.h"
#include "windows/lib_startup.h"
#include "windows/window_identity.h"

namespace {

using Drawing = WindowLibraryTest;

TEST_F(Drawing, EveryRevealEffectEndsWithTheWholeBitmap) {
  HWND form = Form();
  tarn::user::pump_until_idle();
  HDC screen = GetDC(form);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 9, 5);
  HDC mem = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(mem, bitmap);
  RECT all{0, 0, 9, 5};
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  FillRect(mem, &all, red);
  // A bitmap can be selected into only one device context at a time, so it is taken out of this
  // one before WndRevealBitmap gets it.
  SelectObject(mem, old);
  DeleteDC(mem);
  RECT client;
  GetClientRect(form, &client);
  // The bitmap is expected in the centre of the client area: a client 200 wide puts its left edge
  // at (200 - 9) / 2 = 95.
  int x = (client.right - 9) / 2, y = (client.bottom - 5) / 2;
  for (int effect : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}) {
    SCOPED_TRACE(effect);
    // The white ground wipes out the previous effect, whose red pixels would otherwise let a
    // reveal that draws nothing pass.
    FillRect(screen, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EXPECT_TRUE(WndRevealBitmap(form, bitmap, effect, 0));
    // Effect 8 is the exception: it reports success as well, but the ground stays white.
    COLORREF want = effect == 8 ? RGB(255, 255, 255) : RGB(255, 0, 0);
    for (POINT p : {POINT{0, 0}, POINT{8, 4}, POINT{4, 2}, POINT{8, 0}, POINT{0, 4}})
      EXPECT_EQ(want, GetPixel(screen, x + p.x, y + p.y)) << p.x << "," << p.y;
  }
  EXPECT_FALSE(WndRevealBitmap(form, 0, 10, 0));
  ReleaseDC(form, screen);
  DeleteObject(bitmap);
  DeleteObject(red);
}

TEST_F(Drawing, BorderWidthsFollowFrameFlagsAndStyle) {
  int unit = GetSystemMetrics(SM_CXBORDER);
  struct Case {
    WORD frameFlags, style;
    int width;
  } cases[] = {
      {0, 3, 0}, {0, 0x203, 3 * unit}, {0, 0x403, 3 * unit}, {1, 3, 2 * unit}, {1, 0x203, 0}, {3, 1, 0},
  };
  for (const Case& c : cases) {
    WndBorderMetrics m;
    WndGetBorderMetrics(c.frameFlags, c.style, &m);
    EXPECT_EQ(c.width, m.width) << c.frameFlags << " " << c.style;
    EXPECT_EQ(1, m.count);
  }
  RECT r{0, 0, 40, 20};
  EXPECT_EQ(5, WndGetCornerSize(&r));
}

// The origin of a pattern follows the form's scrolled canvas, so that what
// is painted after a scroll meets what the scroll moved.
TEST_F(Drawing, APatternBrushKeepsToTheScrolledCanvas) {
  HWND form = Form();
  HWND list = Control(form, "ListBox", 14);
  // Scrolled as a form too small for its objects.
  SetWindowLong(form, GWL_STYLE, GetWindowLong(form, GWL_STYLE) | WS_HSCROLL | WS_VSCROLL);
  for (int bar : {SB_HORZ, SB_VERT}) SetScrollRange(form, bar, 0, 10, FALSE);
  SetScrollPos(form, SB_HORZ, 3, FALSE);
  SetScrollPos(form, SB_VERT, 2, FALSE);
  POINT units{};
  WndGetScrollUnits(form, &units);
  ASSERT_GT(units.x, 0);
  HBRUSH pattern = CreateHatchBrush(HS_DIAGCROSS, RGB(0, 0, 0));
  auto origin = [](HDC dc) {
    DWORD o = GetBrushOrg(dc);
    // The two halves of the DWORD are signed coordinates. Without the cast to short an origin of
    // -24 would read as 65512.
    return POINT{static_cast<short>(LOWORD(o)), static_cast<short>(HIWORD(o))};
  };
  HDC dc = GetDC(form);
  HGDIOBJ was = SelectObject(dc, GetStockObject(WHITE_BRUSH));
  // The result is the brush that was selected before, as with SelectObject, so a caller can put it
  // back.
  EXPECT_EQ(GetStockObject(WHITE_BRUSH), WndSelectPatternBrush(form, dc, pattern, TRUE));
  // The canvas begins to the left of and above the client area by the scrolled distance. Position
  // 3 with a unit of 8 gives -24, which is then turned into screen coordinates like the brush
  // origin.
  POINT want{-3 * units.x, -2 * units.y};
  ClientToScreen(form, &want);
  EXPECT_EQ(want.x, origin(dc).x);
  EXPECT_EQ(want.y, origin(dc).y);
  SetBrushOrg(dc, 5, 7);
  EXPECT_EQ(pattern, WndSelectPatternBrush(form, dc, pattern, FALSE));
  EXPECT_EQ(5, origin(dc).x) << "without align the origin stays";
  SelectObject(dc, was);
  ReleaseDC(form, dc);

  dc = GetDC(list);
  WndSelectPatternBrush(list, dc, pattern, TRUE);
  POINT own{0, 0};
  ClientToScreen(list, &own);
  EXPECT_EQ(own.x, origin(dc).x) << "a control's canvas does not scroll";
  EXPECT_EQ(own.y, origin(dc).y);
  // The pattern has to leave the device context before it is deleted at the end of the test.
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  ReleaseDC(list, dc);
  DeleteObject(pattern);
}

TEST_F(Drawing, AnMdiClientAsksTheHostFirst) {
  HWND mdi = Make("Tarn:MDIFrame", 19, WS_OVERLAPPED | WS_VISIBLE, 0, 0, WND_CREATE_USER, 0, 0, 300, 200);
  HWND client = WndCreateMdiClient(mdi);
  ASSERT_TRUE(client);
  EXPECT_EQ(WND_CLIENT_CHILD_ID, GetDlgCtrlID(client));
  EXPECT_TRUE(WndIsMdiClientClass(client));
  // The callback is a plain function pointer and cannot capture, so its counter is static. It is
  // cleared separately because a static is initialised only once.
  static int asked = 0;
  asked = 0;
  WndSetHostCallback(2, +[](LRESULT* result, HWND, UINT message, WPARAM, LPARAM) -> BOOL {
    // FALSE hands the message on to the client's own handling; TRUE makes *result the answer to
    // SendMessage.
    if (message != WM_USER + 77) return FALSE;
    ++asked;
    *result = 5;
    return TRUE;
  });
  EXPECT_EQ(5, SendMessage(client, WM_USER + 77, 0, 0));
  EXPECT_EQ(1, asked);
  // The host declines this message, so the client answers for itself: no child is active and the
  // result is 0.
  EXPECT_EQ(0, SendMessage(client, WM_MDIGETACTIVE, 0, 0));
}

}  // namespace

namespace {

TEST_F(Drawing, PaintingLeavesOutTheChildrenThatCoverTheForm) {
  HWND form = Form();
  HWND field = Make("Tarn:Text", 4, WS_CHILD | WS_VISIBLE, form, 1, WND_CREATE_USER, 10, 10, 50, 20);
  HWND group = Make("Tarn:Group", 9, WS_CHILD | WS_VISIBLE, form, 2, WND_CREATE_USER, 100, 10, 50, 50);
  HWND hidden = Make("Tarn:Push", 6, WS_CHILD, form, 3, WND_CREATE_USER, 200, 10, 50, 20);
  (void)field;
  (void)group;
  (void)hidden;
  // The caller owns the region and has to delete it. The test points lie inside one child's
  // rectangle each, except the last, which lies on bare form: the field spans 10 to 60 by 10 to 30
  // and so contains (20, 20).
  HRGN region = WndClientMinusChildren(form);
  EXPECT_FALSE(PtInRegion(region, 20, 20));   // the field covers it
  EXPECT_TRUE(PtInRegion(region, 120, 30));   // group boxes are never subtracted
  EXPECT_TRUE(PtInRegion(region, 210, 15));   // hidden in user mode
  EXPECT_TRUE(PtInRegion(region, 5, 5));
  DeleteObject(region);
}

}  // namespace
