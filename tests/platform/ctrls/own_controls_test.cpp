// The meter, the scrolling text and the link control.
#include "ctrls_fixture.h"

#include "platform/gdi/gdi.h"
#include "platform/kernel/clock.h"

// Checks three controls that have no system counterpart here, through their messages, their pixels
// and the notifications the parent receives. Each test carries one control through a chain of
// states, so most checks depend on the messages before them. The scrolling text moves on a timer,
// and the tests advance the clock themselves and pump, so its steps are exact.
TEST_F(CtrlsTest, MeterKeepsItsPositionInsideItsRange) {
  HWND m = make("KPMeter21", "", 0, 10, 10, 200, 20);
  EXPECT_EQ(SendMessage(m, KPMM_GETRANGE, 0, 0), MAKELONG(0, 100));
  struct Case {
    int pos, expect;
  } cases[] = {{50, 50}, {-5, 0}, {150, 100}};
  for (const Case& c : cases) {
    SendMessage(m, KPMM_SETPOS, static_cast<WPARAM>(c.pos), 0);
    EXPECT_EQ(SendMessage(m, KPMM_GETPOS, 0, 0), c.expect) << c.pos;
  }
  // A range that runs backwards is refused. The position is still 100 from the last case, so the
  // valid range 0 to 10 has to pull it down to 10.
  EXPECT_FALSE(SendMessage(m, KPMM_SETRANGE, 0, MAKELONG(10, 5)));
  EXPECT_TRUE(SendMessage(m, KPMM_SETRANGE, 0, MAKELONG(0, 10)));
  EXPECT_EQ(SendMessage(m, KPMM_GETPOS, 0, 0), 10);  // clamped into the new range
  // 5 in the range 0 to 10 fills half of the 200 pixels, so x = 20 is inside the bar and x = 180
  // is beyond it.
  SendMessage(m, KPMM_SETPOS, 5, 0);
  SendMessage(m, KPMM_SETCOLOR, 0, RGB(0, 0, 255));
  tarn::user::pump_until_idle();
  HDC dc = GetDC(m);
  EXPECT_EQ(GetPixel(dc, 20, 3), RGB(0, 0, 255));   // the filled half
  EXPECT_NE(GetPixel(dc, 180, 3), RGB(0, 0, 255));  // the empty half
  ReleaseDC(m, dc);
}

TEST_F(CtrlsTest, MarqueeScrollsLeftOnItsTimerAndStartsAgain) {
  HWND q = make("Vostrel:Marquis21", "ab", 0, 10, 10, 40, 20);
  // The text starts just outside the right edge, so the first offset equals the control's width of
  // 40. Each timer step takes 2 from it.
  EXPECT_EQ(SendMessage(q, KPQM_GETOFFSET, 0, 0), 40);
  tarn::AdvanceClock(60);  // the default pace
  tarn::user::pump_until_idle();
  EXPECT_EQ(SendMessage(q, KPQM_GETOFFSET, 0, 0), 38);
  SendMessage(q, KPQM_SETSPEED, 10, 0);
  int last = 38;
  bool wrapped = false;
  // The offset falls by 2 a step until the text has gone, then jumps back to 40; a rise is the
  // sign of that. The limit of 100 steps ends the loop if it never comes.
  for (int i = 0; i < 100 && !wrapped; ++i) {
    tarn::AdvanceClock(10);
    tarn::user::pump_until_idle();
    int now = static_cast<int>(SendMessage(q, KPQM_GETOFFSET, 0, 0));
    if (now > last) wrapped = true;
    else EXPECT_EQ(now, last - 2);
    last = now;
  }
  EXPECT_TRUE(wrapped);
  EXPECT_EQ(last, 40);
  // Speed 0 stops it; new text starts again at the right.
  SendMessage(q, KPQM_SETSPEED, 0, 0);
  tarn::AdvanceClock(500);
  tarn::user::pump_until_idle();
  EXPECT_EQ(SendMessage(q, KPQM_GETOFFSET, 0, 0), 40);
  // The text is moved off 40 first; otherwise the check after the new text would hold even without
  // a restart.
  SendMessage(q, KPQM_SETSPEED, 10, 0);
  tarn::AdvanceClock(10);
  tarn::user::pump_until_idle();
  SetWindowText(q, "new");
  EXPECT_EQ(SendMessage(q, KPQM_GETOFFSET, 0, 0), 40);
}

TEST_F(CtrlsTest, LinkControlKeepsEndsAndOperators) {
  HWND l = make("LinkCtl21", "", 0, 100, 10, 90, 160, 6603);
  EXPECT_EQ(SendMessage(l, KPLM_GETEND, 1, 0), -1);
  EXPECT_EQ(SendMessage(l, KPLM_ADDOPERATOR, 0, reinterpret_cast<LPARAM>("=")), 0);
  EXPECT_EQ(SendMessage(l, KPLM_ADDOPERATOR, 0, reinterpret_cast<LPARAM>("<>")), 1);
  EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), -1);
  EXPECT_EQ(SendMessage(l, LB_SETCURSEL, 1, 0), 1);
  // There are two operators, 0 and 1, so 5 is refused. Operator 0 is then selected, so that the
  // click in the middle has to lead to 1.
  EXPECT_EQ(SendMessage(l, LB_SETCURSEL, 5, 0), LB_ERR);
  SendMessage(l, LB_SETCURSEL, 0, 0);
  // End 1 is the left one, put on row 3, and end 2 the right one, on row 0. Each click below must
  // move its end to another row to be seen. There is no end 3, which answers -1 like an end not
  // set.
  SendMessage(l, KPLM_SETEND, 1, 3);
  SendMessage(l, KPLM_SETEND, 2, 0);
  EXPECT_EQ(SendMessage(l, KPLM_GETEND, 1, 0), 3);
  EXPECT_EQ(SendMessage(l, KPLM_GETEND, 2, 0), 0);
  EXPECT_EQ(SendMessage(l, KPLM_GETEND, 3, 0), -1);
  tarn::user::clear_recorded();
  // The control is 90 wide, so each third is 30: x = 45 is in the middle, 5 on the left and 85 on
  // the right. For the outer thirds the height of the click picks the row.
  click(l, 45, 5);   // the middle: next operator
  click(l, 5, 5);    // the left third: the left end moves to row 0
  click(l, 85, 40);  // the right third
  EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(SendMessage(l, KPLM_GETEND, 1, 0), 0);
  EXPECT_GT(SendMessage(l, KPLM_GETEND, 2, 0), 0);
  EXPECT_EQ(notes(6603), (std::vector<int>{KPLN_OPERATOR, KPLN_LEFTEND, KPLN_RIGHTEND}));
  SendMessage(l, KPLM_RESET, 0, 0);
  EXPECT_EQ(SendMessage(l, KPLM_GETEND, 1, 0), -1);
  EXPECT_EQ(SendMessage(l, KPLM_GETEND, 2, 0), -1);
  // With no ends the dialog is asked to select each list's top row first.
  tarn::user::clear_recorded();
  click(l, 5, 40);
  click(l, 85, 40);
  EXPECT_EQ(notes(6603), (std::vector<int>{KPLN_LEFTTOP, KPLN_RIGHTTOP}));
  // Asking for the top row does not set the end; it stays at -1 after the notification.
  EXPECT_EQ(SendMessage(l, KPLM_GETEND, 1, 0), -1);
}
