/*
 * Works scroll bar controls by mouse, keyboard and messages and checks the codes they send to the
 * parent. The parent's handler records the codes and never sets a position, so a bar's position
 * changes only through the tests' own calls. Tests clear the recorded codes before a step and
 * compare the whole sequence after it, including the closing SB_ENDSCROLL.
 */
#include "ctl_fixture.h"

#include "platform/kernel/clock.h"

using namespace tarn::user;

namespace {

class ScrollBarTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    // The parent moves the thumb as Windows programs do.
    set_handler(parent_, [this](HWND, UINT msg, WPARAM wp, LPARAM lp, bool& handled) -> LRESULT {
      if (msg != WM_VSCROLL && msg != WM_HSCROLL) {
        handled = false;
        return 0;
      }
      // The high word of lParam is the bar's handle and the low word the thumb position. The
      // position is recorded just for the two thumb codes.
      HWND bar = static_cast<HWND>(HIWORD(static_cast<DWORD>(lp)));
      codes_.push_back(static_cast<int>(wp));
      if (wp == SB_THUMBTRACK || wp == SB_THUMBPOSITION) positions_.push_back(LOWORD(static_cast<DWORD>(lp)));
      bars_.push_back(bar);
      return 0;
    });
  }
  // A bar 17 wide and 200 high, so the arrows take up about 17 pixels at each end, and the mouse
  // tests pick their y values from that.
  HWND vbar() {
    HWND b = make("ScrollBar", "", SBS_VERT, 100, 20, 17, 200);
    SendMessage(b, SBM_SETRANGE, 0, 100);
    return b;
  }
  // The three lists don't run in step: positions_ grows on thumb codes alone, and clearing codes_
  // leaves the other two as they were.
  std::vector<int> codes_;
  std::vector<int> positions_;
  std::vector<HWND> bars_;
};

TEST_F(ScrollBarTest, ArrowsAndPagesSendTheirCodesAndRepeat) {
  HWND b = vbar();
  struct Case {
    int y;
    int code;
  };
  // Position 50 puts the thumb near the middle, which leaves y 30 and y 170 on the shaft above and
  // below it.
  SendMessage(b, SBM_SETPOS, 50, TRUE);
  const Case cases[] = {{5, SB_LINEUP}, {195, SB_LINEDOWN}, {30, SB_PAGEUP}, {170, SB_PAGEDOWN}};
  for (const Case& c : cases) {
    codes_.clear();
    click(b, 8, c.y);
    EXPECT_EQ(codes_, (std::vector<int>{c.code, SB_ENDSCROLL})) << "at y " << c.y;
  }
  EXPECT_EQ(bars_.front(), b) << "the bar's handle comes with the code";
  // Held: the code comes again from the timer, and stops on leaving the part.
  codes_.clear();
  POINT p = screen(b, 8, 195);
  inject_mouse_move(p.x, p.y);
  inject_button_down(p.x, p.y);
  pump_until_idle();
  EXPECT_EQ(codes_, std::vector<int>{SB_LINEDOWN});
  // The first repeat waits longer than the later ones: one comes after 400, the next after 50
  // more. Each step is pumped by itself so that its timer message is handled before the clock
  // moves on.
  tarn::AdvanceClock(400);
  pump_until_idle();
  tarn::AdvanceClock(50);
  pump_until_idle();
  EXPECT_EQ(codes_, (std::vector<int>{SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN}));
  // Still inside the bar and with the button down, but off the arrow, so the timer must send
  // nothing.
  POINT away = screen(b, 8, 100);
  inject_mouse_move(away.x, away.y);
  pump_until_idle();
  tarn::AdvanceClock(50);
  pump_until_idle();
  EXPECT_EQ(codes_.size(), 3u) << "no repeats off the arrow";
  inject_button_up(away.x, away.y);
  pump_until_idle();
  EXPECT_EQ(codes_.back(), SB_ENDSCROLL);
  EXPECT_EQ(GetCapture(), 0);
}

TEST_F(ScrollBarTest, ThumbTracksAndEndsWithItsPosition) {
  HWND b = vbar();
  SendMessage(b, SBM_SETPOS, 0, TRUE);
  // The thumb sits just below the top arrow; drag it to the bottom.
  POINT grab = screen(b, 8, 17 + 8), mid = screen(b, 8, 100), end = screen(b, 8, 400);
  for (POINT p : {grab, mid, end}) {
    if (p.y == grab.y) inject_button_down(p.x, p.y);
    else inject_mouse_move(p.x, p.y);
    pump_until_idle();
  }
  inject_button_up(end.x, end.y);
  pump_until_idle();
  // Two moves give two SB_THUMBTRACK codes, then the release adds SB_THUMBPOSITION and
  // SB_ENDSCROLL. The press alone sends nothing, which is why the first position belongs to the
  // move to the middle.
  ASSERT_GE(codes_.size(), 4u) << "a track for each move, the position, the end";
  EXPECT_EQ(codes_[0], SB_THUMBTRACK);
  EXPECT_EQ(codes_[codes_.size() - 2], SB_THUMBPOSITION);
  EXPECT_EQ(codes_.back(), SB_ENDSCROLL);
  ASSERT_GE(positions_.size(), 3u);
  EXPECT_GT(positions_[0], 30);
  EXPECT_LT(positions_[0], 70) << "half way down is about half the range";
  EXPECT_EQ(positions_.back(), 100) << "dragged past the end: the maximum";
  EXPECT_EQ(SendMessage(b, SBM_GETPOS, 0, 0), 0) << "the parent moves the thumb, not the bar";
}

TEST_F(ScrollBarTest, KeysPositionRangeAndStyles) {
  HWND b = make("ScrollBar", "", SBS_HORZ | WS_TABSTOP, 10, 10, 200, 17);
  SetFocus(b);
  struct Case {
    UINT vk;
    int code;
  };
  const Case cases[] = {{VK_LEFT, SB_LINEUP},   {VK_UP, SB_LINEUP},       {VK_RIGHT, SB_LINEDOWN},
                        {VK_DOWN, SB_LINEDOWN}, {VK_PRIOR, SB_PAGEUP},    {VK_NEXT, SB_PAGEDOWN},
                        {VK_HOME, SB_TOP},      {VK_END, SB_BOTTOM}};
  for (const Case& c : cases) {
    codes_.clear();
    key(c.vk);
    EXPECT_EQ(codes_, (std::vector<int>{c.code, SB_ENDSCROLL})) << "key " << c.vk;
  }
  EXPECT_EQ(SendMessage(b, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS);

  // The new range pulls the position up from 0 to 10. SBM_SETPOS then returns the old position,
  // 10, and cuts 99 down to 20.
  SendMessage(b, SBM_SETRANGE, 10, 20);
  EXPECT_EQ(static_cast<DWORD>(SendMessage(b, SBM_GETRANGE, 0, 0)), static_cast<DWORD>(MAKELONG(10, 20)));
  EXPECT_EQ(SendMessage(b, SBM_GETPOS, 0, 0), 10) << "the position stays inside the range";
  EXPECT_EQ(SendMessage(b, SBM_SETPOS, 99, FALSE), 10);
  EXPECT_EQ(SendMessage(b, SBM_GETPOS, 0, 0), 20);

  // Arrows turned off take no clicks.
  SendMessage(b, SBM_ENABLE_ARROWS, 1, 0);
  codes_.clear();
  click(b, 3, 8);
  EXPECT_TRUE(codes_.empty());
  click(b, 197, 8);
  EXPECT_EQ(codes_.front(), SB_LINEDOWN);
  EnableWindow(b, FALSE);
  codes_.clear();
  click(b, 197, 8);
  EXPECT_TRUE(codes_.empty());

  struct Align {
    DWORD style;
    RECT want;  // in the parent's client area
  };
  // Each bar is asked for at 10, 50 with size 200 by 100, so its right edge is 210 and its bottom
  // 150. The align styles cut it to 17 pixels against one side: 50 + 17 = 67 at the top, 150 - 17
  // = 133 at the bottom, 210 - 17 = 193 at the right.
  const Align aligns[] = {
      {SBS_HORZ | SBS_TOPALIGN, {10, 50, 210, 67}},
      {SBS_HORZ | SBS_BOTTOMALIGN, {10, 133, 210, 150}},
      {SBS_VERT | SBS_LEFTALIGN, {10, 50, 27, 150}},
      {SBS_VERT | SBS_RIGHTALIGN, {193, 50, 210, 150}},
      {SBS_SIZEBOX | SBS_SIZEBOXBOTTOMRIGHTALIGN, {193, 133, 210, 150}},
  };
  for (const Align& a : aligns) {
    HWND h = make("ScrollBar", "", a.style, 10, 50, 200, 100, 7);
    RECT r;
    GetWindowRect(h, &r);
    // GetWindowRect answers in screen coordinates, so both corners are converted before comparing.
    POINT tl{r.left, r.top}, br{r.right, r.bottom};
    ScreenToClient(parent_, &tl);
    ScreenToClient(parent_, &br);
    RECT got{tl.x, tl.y, br.x, br.y};
    EXPECT_TRUE(EqualRect(&got, &a.want)) << "style " << a.style << ": " << got.left << "," << got.top << ","
                                          << got.right << "," << got.bottom;
    DestroyWindow(h);
  }
}

}  // namespace

TEST_F(ScrollBarTest, WindowScrollCallsWithSbCtlReachTheControl) {
  HWND b = vbar();
  SetScrollRange(b, SB_CTL, -10, 50, TRUE);
  int lo = 0, hi = 0;
  GetScrollRange(b, SB_CTL, &lo, &hi);
  EXPECT_EQ(-10, lo);
  EXPECT_EQ(50, hi);
  // The result is the position before the call, still 0 because it lies within -10 to 50.
  EXPECT_EQ(0, SetScrollPos(b, SB_CTL, 70, TRUE));  // clamped to the range
  EXPECT_EQ(50, GetScrollPos(b, SB_CTL));
  EXPECT_EQ(50, static_cast<int>(SendMessage(b, SBM_GETPOS, 0, 0)));
  // The control keeps its style: SB_CTL never touches a frame bar.
  EXPECT_EQ(0, GetWindowLong(b, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL));
}
