// Frame, picture and line windows: geometry, hit tests, clicks and
// painting through the object messages.
#include "windows/frame_windows.h"

#include <gtest/gtest.h>

#include "platform/user/test_support.h"
#include "tests/support/screen_compare.h"
#include "tests/support/source_tree.h"
#include "tests/windows/app_fixture.h"
#include "windows/colours.h"
#include "windows/frame_drag_state.h"
#include "windows/pic_content.h"
#include "windows/prop_block.h"

namespace {

using FrameWindows = WindowLibraryTest;

// The window's rectangle in client coordinates of its parent. Each corner is converted by itself,
// using the fact that left, top and right, bottom lie in a RECT like two POINTs.
RECT InParent(HWND w) {
  RECT r;
  GetWindowRect(w, &r);
  ScreenToClient(GetParent(w), reinterpret_cast<POINT*>(&r.left));
  ScreenToClient(GetParent(w), reinterpret_cast<POINT*>(&r.right));
  return r;
}

// Hit tests take screen coordinates packed into an LPARAM; this lets the tests write them relative
// to the parent's client area.
LPARAM Screen(HWND parent, int x, int y) {
  POINT p{x, y};
  ClientToScreen(parent, &p);
  return MAKELPARAM(p.x, p.y);
}

TEST_F(FrameWindows, DesignFramesKeepAMarginForTheirMarks) {
  for (WORD flags : {WORD{0}, WORD{WND_CREATE_USER}}) {
    SCOPED_TRACE(flags);
    HWND form = Form(flags);
    HWND frame = Control(form, "Tarn:Frame", 16);
    ASSERT_TRUE(frame);
    RECT object{20, 30, 120, 80};
    SendMessage(frame, FRM_SETOBJRECT, 0, reinterpret_cast<LPARAM>(&object));
    // In design mode the window is 4 pixels larger than the object on each side, so {20, 30, 120,
    // 80} gives a window at {16, 26, 124, 84}. In user mode both are the same.
    int m = flags ? 0 : 4;
    EXPECT_EQ((RECT{20 - m, 30 - m, 120 + m, 80 + m}), InParent(frame));
    RECT back{};
    // The object's rectangle comes back without the margin, whatever the mode.
    ASSERT_TRUE(SendMessage(frame, FRM_GETOBJRECT, 0, reinterpret_cast<LPARAM>(&back)));
    EXPECT_EQ(object, back);
    SendMessage(frame, FRM_SETSTYLE, 0, 0x0213);
    EXPECT_EQ(0x0213, SendMessage(frame, FRM_GETSTYLE, 0, 0));
    EXPECT_EQ(FRM_MOVE_CURSOR, SendMessage(frame, FRM_GETCURSOR, 0, Screen(form, 0, 0)));
    EXPECT_EQ(HTTRANSPARENT, SendMessage(frame, WM_NCHITTEST, 0, Screen(form, 50, 50)));
    DestroyWindow(form);
  }
}

TEST_F(FrameWindows, LinesOrderTheirEndsAndHitAlongTheLine) {
  HWND form = Form();
  HWND line = Control(form, "Tarn:Line", 17);
  ASSERT_TRUE(line);
  SendMessage(line, FRM_SETSTYLE, 0, 0x0201);
  // The ends are given from right to left and are returned with the left one first.
  RECT ends{150, 40, 50, 40};
  SendMessage(line, FRM_SETENDS, 0, reinterpret_cast<LPARAM>(&ends));
  RECT back{};
  ASSERT_TRUE(SendMessage(line, FRM_GETENDS, 0, reinterpret_cast<LPARAM>(&back)));
  EXPECT_EQ((RECT{50, 40, 150, 40}), back);
  EXPECT_EQ((RECT{47, 37, 153, 43}), InParent(line));  // end marks of half size 3
  // Two pixels off the line still hit, but y = 44 lies below the window, which ends at 43. The
  // point (152, 42) is past the end of the line at 150 but within its end mark.
  struct Case {
    int x, y;
    LRESULT hit;
  } cases[] = {{100, 40, 1}, {100, 42, 1}, {100, 44, -1}, {152, 42, 1}, {30, 40, -1}};
  for (const Case& c : cases)
    EXPECT_EQ(c.hit, SendMessage(line, FRM_HITTEST, 0, Screen(form, c.x, c.y))) << c.x << "," << c.y;
}

TEST_F(FrameWindows, GraphicsAboveHideWhatTheyCover) {
  HWND form = Form();
  HWND below = Control(form, "Tarn:Frame", 16, WS_CHILD | WS_VISIBLE, 100);
  HWND above = Control(form, "Tarn:Frame", 16, WS_CHILD | WS_VISIBLE, 101);
  RECT big{10, 10, 200, 150}, small{50, 50, 90, 90};
  SendMessage(below, FRM_SETOBJRECT, 0, reinterpret_cast<LPARAM>(&big));
  SendMessage(above, FRM_SETOBJRECT, 0, reinterpret_cast<LPARAM>(&small));
  // The z-order is set explicitly, so the result does not depend on where new children are
  // inserted.
  SetWindowPos(above, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(1, SendMessage(below, FRM_HITTEST, 0, Screen(form, 20, 20)));
  // The point lies inside both frames; the lower one reports a miss because the upper one covers
  // it.
  EXPECT_EQ(-1, SendMessage(below, FRM_HITTEST, 0, Screen(form, 70, 70)));
  EXPECT_EQ(1, SendMessage(above, FRM_HITTEST, 0, Screen(form, 70, 70)));
  // Only the outer ring counts with wParam set.
  EXPECT_EQ(-1, SendMessage(below, FRM_HITTEST, 1, Screen(form, 120, 120)));
  // One pixel inside the left edge at 10, and so on the ring.
  EXPECT_EQ(1, SendMessage(below, FRM_HITTEST, 1, Screen(form, 11, 100)));
}

// A parent window that remembers the latest WM_COMMAND. The members are static because a window
// procedure has no object to work on, so their values outlive the window.
struct Seen {
  static LRESULT Proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_COMMAND) last = lp, id = wp;
    return DefWindowProc(w, m, wp, lp);
  }
  static inline LPARAM last = 0;
  static inline WPARAM id = 0;
};

TEST_F(FrameWindows, PictureClicksReachTheParent) {
  WNDCLASS wc{};
  wc.lpfnWndProc = Seen::Proc;
  wc.lpszClassName = "FrameTestParent";
  ASSERT_TRUE(RegisterClass(&wc));
  HWND parent = CreateWindow("FrameTestParent", "", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 300, 200, 0, 0, 0, nullptr);
  HWND picture = Make("Tarn:Pict", 18, WS_CHILD | WS_VISIBLE, parent, 77, WND_CREATE_USER, 10, 10, 100, 60);
  ASSERT_TRUE(picture);
  SendMessage(picture, FRM_SETSTYLE, 0, 0x0282);  // solid border of 2, takes the focus
  SendMessage(picture, WM_LBUTTONDOWN, 0, MAKELPARAM(30, 20));
  int b = 2 * GetSystemMetrics(SM_CXBORDER);
  // The click is reported relative to the inside of the border: with a 1-pixel unit, (30, 20)
  // becomes (28, 18).
  EXPECT_EQ(MAKELONG(30 - b, 20 - b), static_cast<DWORD>(SendMessage(picture, FRM_GETCLICK, 0, 0)));
  EXPECT_EQ(77u, Seen::id);
  // The notification packs the picture's handle in the low word and the code in the high word:
  // 1025 for a click, 1026 for a double click.
  EXPECT_EQ(MAKELPARAM(picture, 1025), Seen::last);
  EXPECT_EQ(picture, GetFocus());
  SendMessage(picture, WM_LBUTTONDBLCLK, 0, MAKELPARAM(30, 20));
  EXPECT_EQ(1026, HIWORD(Seen::last));
  // The user-mode picture hit test: border, inside, outside.
  EXPECT_EQ(HTNOWHERE, SendMessage(picture, WM_NCHITTEST, 0, Screen(parent, 10, 30)));
  EXPECT_EQ(HTCLIENT, SendMessage(picture, WM_NCHITTEST, 0, Screen(parent, 50, 30)));
  EXPECT_EQ(HTTRANSPARENT, SendMessage(picture, WM_NCHITTEST, 0, Screen(parent, 150, 30)));
  DestroyWindow(parent);
}

TEST_F(FrameWindows, AFrameWindowIsPaintedOntoItsParent) {
  // Forms clip their children: the frame still shows.
  HWND form = Form(WND_CREATE_USER, WS_OVERLAPPED | WS_VISIBLE | WS_CLIPCHILDREN);
  HWND frame = Control(form, "Tarn:Frame", 16);
  ASSERT_TRUE(FrmSetObjectColors(frame, RGB(255, 0, 0), RGB(0, 0, 255), FALSE));
  SendMessage(frame, FRM_SETSTYLE, 0, 0x0202);
  RECT object{20, 20, 80, 60};
  SendMessage(frame, FRM_SETOBJRECT, 0, reinterpret_cast<LPARAM>(&object));
  InvalidateRect(frame, nullptr, TRUE);
  UpdateWindow(frame);
  // Read through the frame: the form's own context leaves its children out.
  HDC dc = GetDC(frame);
  // Coordinates here count from the frame's own corner. A user-mode frame has no margin, so x = 0
  // is already its border.
  EXPECT_EQ(RGB(255, 0, 0), GetPixel(dc, 0, 20));
  EXPECT_EQ(RGB(0, 0, 255), GetPixel(dc, 30, 20));
  ReleaseDC(frame, dc);
}

// The flag must change before FRM_DRAWMARKS is sent, since that message carries no state of its
// own. The other object flags are kept, and pumping lets any queued painting finish before pixels
// are read.
void Select(HWND w, bool on) {
  WORD f = WndGetPropWord(w, WND_FIX_OBJECT_FLAGS);
  WndSetPropWord(w, WND_FIX_OBJECT_FLAGS, on ? (f | WND_OF_SELECTED) : (f & ~WND_OF_SELECTED));
  SendMessage(w, FRM_DRAWMARKS, 0, 0);
  tarn::user::pump_until_idle();
}

// The mask leaves only the three colour bytes. A failed read, CLR_INVALID, therefore turns into
// white and cannot pass for a black mark.
COLORREF PixelOf(HWND w, int x, int y) {
  HDC dc = GetDC(w);
  COLORREF c = GetPixel(dc, x, y) & 0xFFFFFF;
  ReleaseDC(w, dc);
  return c;
}

TEST_F(FrameWindows, SelectedDesignObjectsShowTheirMarksUntilDeselected) {
  const COLORREF black = RGB(0, 0, 0);
  HWND form = Form(0);
  HWND frame = Control(form, "Tarn:Frame", 16);
  HWND line = Control(form, "Tarn:Line", 17, WS_CHILD | WS_VISIBLE, 101);
  RECT object{20, 20, 80, 60}, ends{100, 100, 200, 100};
  SendMessage(frame, FRM_SETOBJRECT, 0, reinterpret_cast<LPARAM>(&object));
  SendMessage(line, FRM_SETSTYLE, 0, 0x0201);
  SendMessage(line, FRM_SETENDS, 0, reinterpret_cast<LPARAM>(&ends));
  tarn::user::pump_until_idle();
  // Handles at the corners and edge middles of the frame's margin, squares
  // on the line's ends; sending the message again changes nothing.
  struct At {
    // Points count from the window's own corner. With its margin of 4 the frame's window is 68 by
    // 48, so (67, 3) falls in the upper right handle and (34, 0) in the one at the middle of the
    // top. The point (20, 2) is margin between two handles.
    HWND w;
    int x, y;
    bool mark;
  } points[] = {{frame, 0, 0, true},   {frame, 67, 3, true},  {frame, 34, 0, true}, {frame, 3, 24, true},
                {frame, 20, 20, false}, {frame, 20, 2, false}, {line, 1, 1, true},   {line, 105, 5, true},
                {line, 50, 0, false}};
  // The second round selects objects that are already selected. Marks drawn by inverting the
  // screen would vanish here.
  for (int round = 0; round < 2; ++round) {
    Select(frame, true);
    Select(line, true);
    for (const At& p : points) EXPECT_EQ(p.mark, PixelOf(p.w, p.x, p.y) == black) << round << ": " << p.x << "," << p.y;
  }
  Select(frame, false);
  Select(line, false);
  for (const At& p : points) {
    if (p.w == frame) {
      EXPECT_NE(black, PixelOf(p.w, p.x, p.y)) << p.x << "," << p.y;
    }
  }
  EXPECT_NE(black, PixelOf(line, 1, 1));
  // A repaint keeps the marks of a selected object.
  Select(frame, true);
  // Only the form is invalidated, so the marks must survive a repaint that the frame did not ask
  // for.
  InvalidateRect(form, nullptr, TRUE);
  tarn::user::pump_until_idle();
  EXPECT_EQ(black, PixelOf(frame, 0, 0));
  // User-mode objects have no marks.
  HWND running = Form();
  HWND userFrame = Control(running, "Tarn:Frame", 16);
  SendMessage(userFrame, FRM_SETOBJRECT, 0, reinterpret_cast<LPARAM>(&object));
  Select(userFrame, true);
  // The selected flag is set here too, but the object's mode keeps the marks away.
  EXPECT_NE(black, PixelOf(userFrame, 0, 0));
}

// A white memory canvas standing in for a printer page.
struct Page {
  // The screen context is held for the life of the page. The bitmap is made compatible with it
  // because a new memory context holds a monochrome bitmap and would give a canvas without
  // colours.
  HDC screen, dc;
  HBITMAP bits;
  HGDIOBJ old;
  Page() {
    screen = GetDC(0);
    dc = CreateCompatibleDC(screen);
    bits = CreateCompatibleBitmap(screen, 240, 120);
    old = SelectObject(dc, bits);
    RECT all{0, 0, 240, 120};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  }
  // The old bitmap goes back first: a bitmap still selected into a context cannot be deleted.
  ~Page() {
    SelectObject(dc, old);
    DeleteObject(bits);
    DeleteDC(dc);
    ReleaseDC(0, screen);
  }
  bool Black(int x, int y) { return (GetPixel(dc, x, y) & 0xFFFFFF) == 0; }
};

TEST_F(FrameWindows, FramesPicturesAndLinesPrintInPrinterPens) {
  HWND form = Form();
  HWND frame = Control(form, "Tarn:Frame", 16);
  SendMessage(frame, FRM_SETSTYLE, 0, 0x0202);  // solid, two border units
  {
    Page page;
    FrmPrintRecord r{page.dc, 0, 10, 10, 110, 70};
    SendMessage(frame, FRM_PRINT, 0, reinterpret_cast<LPARAM>(&r));
    // With the default pen, one pixel wide, a border of two units fills columns 10 and 11 and
    // leaves 12 white.
    EXPECT_TRUE(page.Black(10, 40));
    EXPECT_TRUE(page.Black(11, 40));
    EXPECT_FALSE(page.Black(12, 40));
    EXPECT_FALSE(page.Black(60, 40));
    // A printer pen three pixels wide makes the border six pixels.
    HPEN wide = CreatePen(PS_SOLID, 3, RGB(0, 0, 0));
    HGDIOBJ old = SelectObject(page.dc, wide);
    FrmPrintRecord r2{page.dc, 0, 120, 10, 220, 70};
    SendMessage(frame, FRM_PRINT, 0, reinterpret_cast<LPARAM>(&r2));
    SelectObject(page.dc, old);
    DeleteObject(wide);
    // Two units of a 3-pixel pen cover columns 120 to 125.
    EXPECT_TRUE(page.Black(125, 40));
    EXPECT_FALSE(page.Black(126, 40));
  }
  // A line's end points are scaled into the printer rectangle.
  HWND line = Control(form, "Tarn:Line", 17, WS_CHILD | WS_VISIBLE, 101);
  SendMessage(line, FRM_SETSTYLE, 0, 0x0201);
  RECT ends{20, 30, 120, 30};
  SendMessage(line, FRM_SETENDS, 0, reinterpret_cast<LPARAM>(&ends));
  Page page;
  // The line's window is 106 by 6 with its end marks, and the target is 212 by 12, so all is
  // doubled. The ends, 3 pixels in from the window's edges, land at (6, 6) and (206, 6). That is
  // why (3, 6) stays white.
  FrmPrintRecord r{page.dc, 0, 0, 0, 212, 12};
  SendMessage(line, FRM_PRINT, 0, reinterpret_cast<LPARAM>(&r));
  EXPECT_TRUE(page.Black(100, 6));
  EXPECT_FALSE(page.Black(100, 3));
  EXPECT_FALSE(page.Black(3, 6));
}

TEST_F(FrameWindows, APictureIsTransparentWhileTheDesignerDrags) {
  HWND form = Form();
  HWND picture = Control(form, "Tarn:Pict", 18);
  RECT object{10, 10, 90, 60};
  SendMessage(picture, FRM_SETOBJRECT, 0, reinterpret_cast<LPARAM>(&object));
  EXPECT_EQ(HTCLIENT, SendMessage(picture, WM_NCHITTEST, 0, Screen(form, 50, 30)));
  fedDragState.trackingMove = TRUE;
  EXPECT_EQ(HTTRANSPARENT, SendMessage(picture, WM_NCHITTEST, 0, Screen(form, 50, 30)));
  // The drag state is global, so leaving it set would change the hit tests of later tests.
  fedDragState.trackingMove = FALSE;
}

// A design form with a selected frame, line and picture and one frame
// that is not selected, as the screen shows them.
TEST_F(FrameWindows, SelectionMarksOnTheScreen) {
  HWND form = Form(0);
  // A fixed position and size keep the client area the same as in the reference picture.
  SetWindowPos(form, 0, 20, 20, 260, 160, SWP_NOZORDER);
  HWND frame = Control(form, "Tarn:Frame", 16, WS_CHILD | WS_VISIBLE, 100);
  HWND other = Control(form, "Tarn:Frame", 16, WS_CHILD | WS_VISIBLE, 101);
  HWND line = Control(form, "Tarn:Line", 17, WS_CHILD | WS_VISIBLE, 102);
  HWND picture = Control(form, "Tarn:Pict", 18, WS_CHILD | WS_VISIBLE, 103);
  ASSERT_TRUE(FrmSetObjectColors(frame, RGB(0, 0, 128), RGB(255, 255, 0), FALSE));
  SendMessage(frame, FRM_SETSTYLE, 0, 0x0202);
  // This frame is left out of the selection below, so the picture also shows an object without
  // marks.
  SendMessage(other, FRM_SETSTYLE, 0, 0x0201);
  SendMessage(picture, FRM_SETSTYLE, 0, 0x0401);
  SendMessage(line, FRM_SETSTYLE, 0, 0x0202);
  RECT a{20, 20, 100, 70}, b{130, 20, 200, 70}, c{30, 90, 100, 130}, ends{130, 110, 220, 90};
  SendMessage(frame, FRM_SETOBJRECT, 0, reinterpret_cast<LPARAM>(&a));
  SendMessage(other, FRM_SETOBJRECT, 0, reinterpret_cast<LPARAM>(&b));
  SendMessage(picture, FRM_SETOBJRECT, 0, reinterpret_cast<LPARAM>(&c));
  SendMessage(line, FRM_SETENDS, 0, reinterpret_cast<LPARAM>(&ends));
  for (HWND w : {frame, line, picture}) Select(w, true);
  // Everything painted afresh: the form first, then its objects with marks.
  InvalidateRect(form, nullptr, TRUE);
  // Each object is invalidated by itself, so that it paints its marks even where the form's
  // repaint would leave its children out.
  for (HWND w : {frame, other, line, picture}) InvalidateRect(w, nullptr, TRUE);
  tarn::user::pump_until_idle();
  RECT client;
  GetClientRect(form, &client);
  // The comparison works on the screen, so the client area's origin is converted; caption and
  // border stay outside the picture.
  POINT origin{0, 0};
  ClientToScreen(form, &origin);
  testsupport::ExpectScreenLooksLike(origin.x, origin.y, client.right, client.bottom,
                                     testsupport::SourcePath("tests/windows/refs/selection_marks.png"),
                                     "selection_marks.png");
}

}  // namespace
